/*
 * Describes the three kinds of order status-check strategy as tables of settings. It reads their
 * G_Cfg_Sys rows and groups them by kind and platform, builds their list texts, and writes or
 * deletes them with one log row per platform or strategy. Every stored key is a decimal platform
 * key followed by a setting name. Settings therefore drives LoadSql, Group, SaveSql and DeleteSql
 * alike, and Group parses the prefix back off. Platform names come from the tb_status_chk
 * dictionary (Reserved1 is the key, DictKey the name), and flags come from G_Cfg_RecordFlag. Save
 * and Delete each run one batch, then refresh the cached G_Cfg_Sys.
 */
#include "traderules/tradestatuschkstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <algorithm>
#include <string_view>

namespace orva {

namespace {

using Role = StatusChkSetting::Role;

// The six check nodes are the same steps for every kind, only their setting names differ.
constexpr const char *kNodeInputs[6] = {"订单审核：审核完成", "出库验货：扫描单号",
                                        "单据打印：直接发货；发货确认：扫描单号", "委外发货：订单递交",
                                        "代销发货：结算完成", "波次管理：直接发货；后置打单：扫描条码"};
// Indexed like kNodeInputs: entry i is node i's name in the list texts and in the editor's box
// names.
constexpr const char *kNodeShown[6] = {"订单审核", "出库验货", "单据打印,发货确认", "委外发货", "代销发货",
                                       "波次管理,后置打单"};
constexpr const char *kNodeControls[6] = {"chkNode1", "chkNode2", "chkNode3", "chkNode4", "chkNode5", "chkNode6"};

// Node name i is paired with entry i of the three node arrays, so nodeNames may hold at most six
// names; each kind passes exactly six. The handling settings are appended after the nodes, giving
// the node-first order Settings returns.
std::vector<StatusChkSetting> WithNodes(const std::vector<const char *> &nodeNames,
                                        std::vector<StatusChkSetting> handling)
{
    std::vector<StatusChkSetting> settings;
    for (std::size_t i = 0; i < nodeNames.size(); ++i)
        settings.push_back({nodeNames[i], kNodeInputs[i], kNodeShown[i], Role::Node, kNodeControls[i]});
    settings.insert(settings.end(), handling.begin(), handling.end());
    return settings;
}

bool IsDigits(const std::string &text)
{
    // Empty text and signed text both fail.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A stored flag id as a number; 0 (no flag) for anything else.
long long FlagId(const std::string &value)
{
    // Eighteen digits always fit in a long long, while nineteen may not, so longer text counts as
    // no flag. For example "12" gives 12, and "-3" or "x" gives 0.
    if (!IsDigits(value) || value.size() > 18)
        return 0;
    return std::stoll(value);
}

std::string PlatformName(long long key, const std::vector<StatusChkPlatform> &platforms)
{
    for (const StatusChkPlatform &platform : platforms)
        if (platform.key == key)
            return platform.name;
    // A key missing from the list shows as its digits, e.g. 7 gives "7"; key 0 shows as "默认".
    return key == 0 ? "默认" : std::to_string(key);
}

std::string KindLogName(StatusChkKind kind)
{
    switch (kind) {
    case StatusChkKind::AddressChange: return "地址变更检测策略";
    case StatusChkKind::Refund: return "退款状态检测策略";
    case StatusChkKind::Shipped: return "发货状态检测策略";
    }
    return {};
}

// Gives the quoted keys of all the kind's settings for one platform. For Refund on platform 3 that
// is 11 keys, from '3bTBStatusCHK1' to '3bTradeGoodsRefundMark'.
std::string KeyList(StatusChkKind kind, long long platformKey)
{
    std::string list;
    for (const StatusChkSetting &setting : TradeStatusChkStore::Settings(kind))
        list += (list.empty() ? "" : ",") + QuotedStr(std::to_string(platformKey) + setting.name);
    return list;
}

std::vector<StatusChkPlatform> ReadPlatforms(const std::string &condition)
{
    // "默认" with key 0 always comes first, even with an empty dictionary. Rows whose Reserved1 is
    // not a positive number of at most nine digits are skipped, so key 0 never repeats. The CAST
    // sorts "10" after "9".
    std::vector<StatusChkPlatform> platforms{{0, "默认"}};
    QueryGuard query = OpenSQL("select DictKey,Reserved1 from g_cfg_dict where DictType='tb_status_chk'" + condition
                               + " order by CAST(Reserved1 AS SIGNED) asc");
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const std::string key = ds.FieldByName("Reserved1").AsString();
        if (IsDigits(key) && key.size() < 10 && std::stoll(key) > 0)
            platforms.push_back({std::stoll(key), ds.FieldByName("DictKey").AsString()});
    }
    return platforms;
}

} // namespace

const std::vector<StatusChkSetting> &TradeStatusChkStore::Settings(StatusChkKind kind)
{
    // Each table is a function-local static built once. The setting pointers that Group keeps
    // therefore stay valid, and LoadSql sees 30 settings: Refund 11, Shipped 10, AddressChange 9.
    static const std::vector<StatusChkSetting> refund = WithNodes(
        {"bTBStatusCHK1", "bTBStatusCHK2", "bTBStatusCHK3", "bTBStatusCHK4", "bTBStatusCHK5", "bTBStatusCHK6"},
        {{"bTradeCheckRefundFreeze", "自动冻结订单", "自动冻结", Role::Switch, "chkFreeze"},
         {"bRefundOnlyCheckAPITrade", "仅检测订单来源为API的订单", "仅检测API订单", Role::Switch, "chkOnlyAPITrade"},
         {"RefTradeFlag", "订单自动标记：", "自动标记", Role::Flag, "cbbTradeFlag"},
         {"bProRefundHint", "退款已处理提示退款", "退款已处理提示", Role::Switch, "chkProRefundHint"},
         {"bTradeGoodsRefundMark", "检测到退款货品自动标记", "货品自动标记退款", Role::Switch, "chkGoodsRefundMark"}});
    static const std::vector<StatusChkSetting> shipped = WithNodes(
        {"bShippedOrderCheck", "bShippedOutStockCheck", "bShippedSendCheck", "bShippedWmsCheck", "bShippedAgentSndCheck",
         "bShippedWaveSndCheck"},
        {{"bShippedFreeze", "自动冻结订单", "自动冻结", Role::Switch, "chkFreeze"},
         {"bShippedOnlyCheckAPITrade", "仅检测订单来源为API的订单", "仅检测API订单", Role::Switch, "chkOnlyAPITrade"},
         {"ShippedTradeFlag", "订单自动标记：", "自动标记", Role::Flag, "cbbTradeFlag"},
         {"bIgnorePartShip", "忽略部分发货订单", "忽略部分发货订单", Role::Switch, "chkIgnorePartShip"}});
    static const std::vector<StatusChkSetting> address = WithNodes(
        {"bTBAddrChgTradeChk", "bTBAddrChgTradeStockOut", "bTBAddrChgSnd", "bTBAddrChgDepositSnd", "bAddrChgAgentSnd",
         "bAddrChgWaveSnd"},
        {{"bTradeCheckAddrChgFreeze", "自动冻结订单", "自动冻结", Role::Switch, "chkFreeze"},
         {"bAddrChgOnlyCheckAPITrade", "仅检测订单来源为API的订单", "仅检测API订单", Role::Switch, "chkOnlyAPITrade"},
         {"AdrChgTradeFlag", "订单自动标记：", "自动标记", Role::Flag, "cbbTradeFlag"}});
    switch (kind) {
    case StatusChkKind::AddressChange: return address;
    case StatusChkKind::Refund: return refund;
    case StatusChkKind::Shipped: return shipped;
    }
    // Reached only for a kind value outside the enumerators, such as one cast from an unchecked
    // number.
    return refund;
}

const char *TradeStatusChkStore::KindName(StatusChkKind kind)
{
    switch (kind) {
    case StatusChkKind::AddressChange: return "地址变更检测";
    case StatusChkKind::Refund: return "退款状态检测";
    case StatusChkKind::Shipped: return "发货状态检测";
    }
    return "";
}

StatusChkKind TradeStatusChkStore::KindFromNumber(int number)
{
    // Checked before the cast, because static_cast would turn any int into a StatusChkKind.
    if (number < 0 || number >= kStatusChkKindCount)
        throw OrvaError("未知的检测条件：" + std::to_string(number));
    return static_cast<StatusChkKind>(number);
}

std::string TradeStatusChkStore::PlatformCondition(StatusChkKind kind)
{
    switch (kind) {
    case StatusChkKind::AddressChange: return " and ReserVed6 = '1'";
    case StatusChkKind::Refund: return " and Reserved2 <> '3'";
    case StatusChkKind::Shipped: return " and (Reserved2 = '1' or Reserved2 = '2' or Reserved2 = '3')";
    }
    return {};
}

std::vector<StatusChkPlatform> TradeStatusChkStore::Platforms(StatusChkKind kind)
{
    return ReadPlatforms(PlatformCondition(kind));
}

std::vector<StatusChkPlatform> TradeStatusChkStore::AllPlatforms()
{
    return ReadPlatforms(std::string());
}

std::map<long long, std::string> TradeStatusChkStore::TradeFlags()
{
    std::map<long long, std::string> flags;
    QueryGuard query = OpenSQL("select FlagID,FlagName from G_Cfg_RecordFlag where FlagType = 2 And FlagName <> '' "
                               "and bBlockUp = 0 order by OrderPos,FlagID");
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        flags[ds.FieldByName("FlagID").AsInteger()] = ds.FieldByName("FlagName").AsString();
    return flags;
}

bool TradeStatusChkStore::HasNode(StatusChkKind kind, const StatusChkValues &values)
{
    for (const StatusChkSetting &setting : Settings(kind)) {
        const auto found = values.find(setting.name);
        // A node counts only when its stored value is exactly "1". Missing, "0" and "" all do not.
        if (setting.role == Role::Node && found != values.end() && found->second == "1")
            return true;
    }
    return false;
}

std::string TradeStatusChkStore::NodeText(StatusChkKind kind, const StatusChkValues &values)
{
    // Each chosen node adds a leading comma. With nodes 1 and 3 of any kind the result is "
    // 检测节点(,订单审核,单据打印,发货确认)".
    std::string text = " 检测节点(";
    for (const StatusChkSetting &setting : Settings(kind)) {
        const auto found = values.find(setting.name);
        if (setting.role == Role::Node && found != values.end() && found->second == "1")
            text += std::string(",") + setting.shown;
    }
    return text + ")";
}

std::string TradeStatusChkStore::HandlingText(StatusChkKind kind, const StatusChkValues &values,
                                              const std::map<long long, std::string> &flags)
{
    std::string text = " 处理方式(";
    for (const StatusChkSetting &setting : Settings(kind)) {
        const auto found = values.find(setting.name);
        if (setting.role == Role::Node || found == values.end())
            continue;
        if (setting.role == Role::Switch && found->second == "1") {
            text += std::string(",") + setting.shown;
        } else if (setting.role == Role::Flag && !found->second.empty() && found->second != "0") {
            const auto flag = flags.find(FlagId(found->second));
            text += ",自动标记(" + (flag == flags.end() ? std::string("无效标记") : flag->second) + ")";
        }
    }
    return text + ")";
}

std::string TradeStatusChkStore::LoadSql()
{
    // One "CfgKey like '%<name>'" term is added per setting of every kind, 30 in all. This fetches
    // the name under any prefix, and Group then decides which rows really belong.
    std::string sql = "select CfgKey,CfgValue from G_cfg_sys where ";
    bool first = true;
    for (int number = 0; number < kStatusChkKindCount; ++number)
        for (const StatusChkSetting &setting : Settings(static_cast<StatusChkKind>(number))) {
            sql += std::string(first ? "" : " or ") + "CfgKey like " + QuotedStr(std::string("%") + setting.name);
            first = false;
        }
    return sql;
}

std::vector<StatusChkStrategy> TradeStatusChkStore::Group(const std::vector<std::pair<std::string, std::string>> &rows,
                                                          const std::vector<StatusChkPlatform> &platforms)
{
    // Longer names first, so a name that ends another one never takes its rows.
    std::vector<std::pair<StatusChkKind, const StatusChkSetting *>> names;
    for (int number = 0; number < kStatusChkKindCount; ++number)
        for (const StatusChkSetting &setting : Settings(static_cast<StatusChkKind>(number)))
            names.emplace_back(static_cast<StatusChkKind>(number), &setting);
    // stable_sort keeps the kind order among names of equal length, so the first match for any key
    // is always the same.
    std::stable_sort(names.begin(), names.end(), [](const auto &a, const auto &b) {
        return std::string_view(a.second->name).size() > std::string_view(b.second->name).size();
    });

    std::map<std::pair<int, long long>, StatusChkValues> prefixed;
    std::map<int, StatusChkValues> bare;
    for (const auto &[key, value] : rows) {
        // The first name, longest first, that ends the key wins, and the loop breaks even when the
        // prefix is then rejected. "12bShippedFreeze" goes to Shipped on platform 12,
        // "bShippedFreeze" is bare, and "x1bShippedFreeze" is dropped. A prefix of "007" reads as
        // platform 7.
        for (const auto &[kind, setting] : names) {
            const std::string_view name(setting->name);
            if (key.size() < name.size() || key.compare(key.size() - name.size(), name.size(), name) != 0)
                continue;
            const std::string prefix = key.substr(0, key.size() - name.size());
            if (prefix.empty())
                bare[static_cast<int>(kind)][setting->name] = value;
            else if (IsDigits(prefix) && prefix.size() < 10)
                prefixed[{static_cast<int>(kind), std::stoll(prefix)}][setting->name] = value;
            break;
        }
    }
    // A bare key serves the default strategy where the "0" key of the same setting is missing.
    for (const auto &[kind, values] : bare) {
        // emplace keeps a value already stored under "0", so bare keys only fill gaps. Touching
        // prefixed[{kind, 0}] makes a default strategy appear even when a kind has only bare keys.
        StatusChkValues &defaults = prefixed[{kind, 0}];
        for (const auto &[name, value] : values)
            defaults.emplace(name, value);
    }

    std::vector<StatusChkStrategy> strategies;
    // The map order yields strategies by kind number, then by ascending platform key.
    for (const auto &[id, values] : prefixed)
        strategies.push_back({static_cast<StatusChkKind>(id.first), id.second, PlatformName(id.second, platforms), values});
    return strategies;
}

std::vector<StatusChkStrategy> TradeStatusChkStore::Load()
{
    std::vector<std::pair<std::string, std::string>> rows;
    {
        // The guard is destroyed at the end of this block, before grouping starts.
        QueryGuard query = OpenSQL(LoadSql());
        Dataset &ds = query.dataset();
        for (ds.First(); !ds.Eof(); ds.Next())
            rows.emplace_back(ds.FieldByName("CfgKey").AsString(), ds.FieldByName("CfgValue").AsString());
    }
    // AllPlatforms rather than one kind's list, so a strategy stored for a platform outside its
    // kind's condition still gets its name.
    return Group(rows, AllPlatforms());
}

std::string TradeStatusChkStore::SaveSql(StatusChkKind kind, const std::vector<StatusChkPlatform> &platforms,
                                         const StatusChkValues &values, const std::map<long long, std::string> &flags)
{
    // Built once and shared by every platform; each log row prefixes it with that platform's name.
    const std::string logText = "：编辑" + KindLogName(kind) + " " + NodeText(kind, values)
                                + HandlingText(kind, values, flags);
    std::string sql;
    for (const StatusChkPlatform &platform : platforms) {
        const std::string prefix = std::to_string(platform.key);
        // Every key of the kind is deleted and then rewritten for this platform, and settings
        // missing from `values` become 0. With values {bTBStatusCHK1:"1", RefTradeFlag:"5"} on
        // platform 0, '0bTBStatusCHK1' gets 1, '0RefTradeFlag' gets 5 and the other nine get 0.
        sql += "Delete from G_cfg_sys where cfgKey in (" + KeyList(kind, platform.key) + ");";
        std::string rows;
        for (const StatusChkSetting &setting : Settings(kind)) {
            const auto found = values.find(setting.name);
            const std::string value = found == values.end() ? std::string() : found->second;
            // Values go in as numbers: a switch is 1 or 0, a flag its id.
            const std::string number = setting.role == Role::Flag ? std::to_string(FlagId(value))
                                                                   : std::string(value == "1" ? "1" : "0");
            rows += (rows.empty() ? "" : ",") + std::string("(") + QuotedStr(prefix + setting.name) + "," + number + ")";
        }
        sql += "insert into G_Cfg_Sys(CfgKey,CfgValue) values " + rows + ";";
        sql += "insert into g_cfg_Statuschklog(Operator,LogDetail,LogTime)values ("
               + QuotedStr(HostSession().operatorName) + "," + QuotedStr(platform.name + logText) + ",NOW());";
    }
    return sql;
}

void TradeStatusChkStore::Save(StatusChkKind kind, const std::vector<StatusChkPlatform> &platforms,
                               const StatusChkValues &values)
{
    if (platforms.empty())
        return;
    // The flags are read at save time so that the log text names each flag as it stands now.
    ExecSQL(SaveSql(kind, platforms, values, TradeFlags()));
    RefreshCache();
}

std::string TradeStatusChkStore::DeleteSql(const std::vector<StatusChkStrategy> &strategies)
{
    std::string sql;
    for (const StatusChkStrategy &strategy : strategies) {
        // Only the strategy's own kind keys are deleted, so other kinds on the same platform keep
        // their rows.
        sql += "Delete from G_cfg_sys where cfgKey in (" + KeyList(strategy.kind, strategy.platformKey) + ");";
        sql += "insert into g_cfg_Statuschklog(Operator,LogDetail,LogTime)values ("
               + QuotedStr(HostSession().operatorName) + ","
               + QuotedStr(strategy.platformName + "：删除" + KindLogName(strategy.kind)) + ",NOW());";
    }
    return sql;
}

void TradeStatusChkStore::Delete(const std::vector<StatusChkStrategy> &strategies)
{
    if (strategies.empty())
        return;
    ExecSQL(DeleteSql(strategies));
    RefreshCache();
}

std::string TradeStatusChkStore::LogSql()
{
    // Returns at most 300 rows, newest first; RecID orders rows that share a LogTime.
    return "select DATE_FORMAT(LogTime,'%Y-%m-%d %H:%i:%s') as LogTime,LogDetail,Operator from g_cfg_Statuschklog "
           "order by g_cfg_Statuschklog.LogTime desc,RecID desc LIMIT 300";
}

void TradeStatusChkStore::RefreshCache()
{
    // Save and Delete both refresh through here, and only after their batch has run.
    HostCache().Refresh("G_Cfg_Sys");
}

} // namespace orva
