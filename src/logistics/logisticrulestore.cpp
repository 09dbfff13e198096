/*
 * Builds the SQL for the two company-matching rule kinds from a LogisticRuleKind, which supplies
 * the table, key, priority and log names, the scope use type, and whether a rule carries service
 * texts or recommended-courier keywords. Reads run one query through OpenSQL and map fields onto a
 * LogisticRule, and Check tests a rule in a fixed order and stops at the first problem. Save and
 * Delete each send a single multi-statement batch holding the rule row, its scope rows in
 * g_cfg_businessidinfo tagged 'Shop' or 'Warehouse', and its log rows; an edit deletes and
 * re-inserts every scope row. ParseIds and JoinIds bring comma-separated key lists into one form
 * for storing and comparing.
 */
#include "logistics/logisticrulestore.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "logistics/uniquekeyerror.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <cctype>

namespace orva {

namespace {

// Strips leading and trailing whitespace as std::isspace sees it; the cast to unsigned char keeps
// bytes above 127, such as UTF-8 Chinese text, out of the negative range. Text that is all blanks
// becomes empty.
std::string Trim(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Decimal text of a key, used wherever a number is written into SQL.
std::string Id(long long id)
{
    return std::to_string(id);
}

// The names of a rule's scope rows of one kind ('Shop' or 'Warehouse'). The scope rows of a rule
// are found by its key through the (MainID, UseType, StrValue, ID) index alone.
std::string ScopeNames(const LogisticRuleKind &kind, const char *tag)
{
    // Any tag other than "Shop" reads warehouse names. The subquery refers to the outer alias a,
    // so it only fits inside RulesQuery; group_concat folds the names of all scope rows into one
    // comma-joined value.
    const bool shop = std::string(tag) == "Shop";
    return std::string("(select group_concat(") + (shop ? "ShopName" : "WarehouseName") + ") from "
           + (shop ? "G_cfg_shopList where ShopID" : "G_Cfg_WareHouseList where WarehouseID")
           + " in (select ID from g_cfg_businessidinfo where UseType=" + std::to_string(kind.useType)
           + " and MainID=a." + kind.keyField + " and StrValue='" + tag + "'))";
}

// Builds one multi-row insert, shop rows first and then warehouse rows, where mainId is SQL text:
// a number for an edit or the @orva_rule variable for a new rule. Example: shopIds "3, 5" and an
// empty warehouse list give (mainId,useType,3,'Shop'),(mainId,useType,5,'Shop'). With no ids at
// all it returns an empty string, so no empty insert reaches the batch.
std::string ScopeRowsSql(const LogisticRuleKind &kind, const std::string &mainId, const LogisticRule &rule)
{
    std::string values;
    const auto add = [&](const std::string &ids, const char *tag) {
        // ParseIds raises on a malformed list, so the error occurs while the batch is being built
        // and before any SQL is sent.
        for (long long id : LogisticRuleStore::ParseIds(ids))
            values += (values.empty() ? "" : ",") + std::string("(") + mainId + "," + std::to_string(kind.useType) + ","
                      + Id(id) + ",'" + tag + "')";
    };
    add(rule.shopIds, "Shop");
    add(rule.warehouseIds, "Warehouse");
    if (values.empty())
        return {};
    return "insert into g_cfg_businessidinfo(MainID,UseType,ID,StrValue) values " + values + ";";
}

// One row per text, all with the same operator and NOW(); an empty list gives an empty string, so
// an edit that changes nothing writes no log rows.
std::string LogRowsSql(const LogisticRuleKind &kind, const std::string &mainId, const std::vector<std::string> &texts)
{
    if (texts.empty())
        return {};
    // The operator name is quoted once and reused in every row.
    const std::string op = QuotedStr(HostSession().operatorName);
    std::string sql = std::string("insert into ") + kind.logTable + "(" + kind.logKeyField
                      + ",Operator,LogDetail,LogTime) values ";
    for (std::size_t i = 0; i < texts.size(); ++i)
        sql += (i ? "," : "") + std::string("(") + mainId + "," + op + "," + QuotedStr(texts[i]) + ",NOW())";
    return sql + ";";
}

// Example: Change("修改优先级：", "1", "5") gives "修改优先级：<1>改为<5>".
std::string Change(const char *what, const std::string &before, const std::string &after)
{
    return std::string(what) + "<" + before + ">改为<" + after + ">";
}

} // namespace

std::vector<std::pair<std::string, std::string>> LogisticRuleStore::SearchModes(const LogisticRuleKind &kind)
{
    // The order is significant because the list form stores the index in a local setting. The
    // services kind has four modes and the courier kind three, and in both the last one, "显示全部",
    // has no column.
    if (kind.services)
        return {{"按策略名称查询", "a.RuleName"},
                {"按物流服务查询", "a.LogisticService"},
                {"按物流服务项目查询", "a.LogisticServiceItems"},
                {"显示全部", ""}};
    return {{"按策略名称查询", "a.RuleName"}, {"按推荐快递查询", "a.KeyWords"}, {"显示全部", ""}};
}

std::string LogisticRuleStore::ListQuery(const LogisticRuleKind &kind, int searchMode, const std::string &text)
{
    const auto modes = SearchModes(kind);
    std::string where = "1=1";
    const std::string keyword = Trim(text);
    // An out-of-range mode, the show-all mode or blank text all leave "1=1" and list every rule.
    // Example: mode 0 with text " 夜间 " filters on a.RuleName with the trimmed "夜间" passed through
    // QuotedLikeContaining.
    if (searchMode >= 0 && searchMode < static_cast<int>(modes.size()) && !modes[searchMode].second.empty()
        && !keyword.empty())
        where = modes[searchMode].second + " Like " + QuotedLikeContaining(keyword);
    return RulesQuery(kind, where);
}

std::string LogisticRuleStore::RulesQuery(const LogisticRuleKind &kind, const std::string &where)
{
    // The left join keeps a rule in the list even when its company row is missing (Name is then
    // null). bBlockUp comes out only as the '√' mark, which Read turns back into a flag, and
    // sorting by key descending puts the highest keys first.
    const std::string key = kind.keyField;
    const std::string texts = kind.services ? "a.LogisticService,a.LogisticServiceItems" : "a.KeyWords";
    return "select a." + key + ",a.RuleName,b.Name, if ( a.bBlockUp = 1, '√','' ) as BlockUp, " + ScopeNames(kind, "Shop")
           + " as ShopName, " + ScopeNames(kind, "Warehouse") + " as WarehouseName, a.ShopIDs,a.WarehouseIDs," + texts
           + ",a.LogisticID,a.Remark,a." + kind.priField + " from " + kind.table
           + " a left join G_Cfg_LogisticList b on a.LogisticID = b.LogisticID where " + where + " order by a." + key
           + " DESC";
}

std::string LogisticRuleStore::LogQuery(const LogisticRuleKind &kind, long long id)
{
    // RecID breaks ties between log rows that share a LogTime, such as the rows of one save, which
    // all take the same NOW().
    return std::string("select LogTime,Operator,LogDetail from ") + kind.logTable + " where " + kind.logKeyField + " = "
           + Id(id) + " order by LogTime desc, RecID desc";
}

std::optional<LogisticRule> LogisticRuleStore::Read(const LogisticRuleKind &kind, long long id)
{
    // Reuses RulesQuery with a key condition, so the shop and warehouse names come from the same
    // subqueries as the list; no row, for example a rule deleted meanwhile, gives nullopt.
    QueryGuard query = OpenSQL(RulesQuery(kind, std::string("a.") + kind.keyField + " = " + Id(id)));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return std::nullopt;
    LogisticRule rule;
    rule.id = id;
    rule.ruleName = ds.FieldByName("RuleName").AsString();
    if (kind.services) {
        rule.service = ds.FieldByName("LogisticService").AsString();
        rule.serviceItems = ds.FieldByName("LogisticServiceItems").AsString();
    } else {
        rule.keyWords = ds.FieldByName("KeyWords").AsString();
    }
    rule.logisticId = ds.FieldByName("LogisticID").AsInteger();
    rule.logisticName = ds.FieldByName("Name").AsString();
    rule.shopIds = ds.FieldByName("ShopIDs").AsString();
    rule.shopNames = ds.FieldByName("ShopName").AsString();
    rule.warehouseIds = ds.FieldByName("WarehouseIDs").AsString();
    rule.warehouseNames = ds.FieldByName("WarehouseName").AsString();
    rule.remark = ds.FieldByName("Remark").AsString();
    // The query returns only the display mark, so the flag is true exactly when the mark is '√'.
    rule.blockUp = ds.FieldByName("BlockUp").AsString() == "√";
    rule.pri = ds.FieldByName(kind.priField).AsInteger();
    return rule;
}

std::optional<LogisticRuleProblem> LogisticRuleStore::Check(const LogisticRuleKind &kind, const LogisticRule &rule)
{
    // The name is trimmed before the empty test and the uniqueness test, matching the trimmed name
    // Save writes. The uniqueness count leaves out the rule's own key, so an edit may keep its
    // name.
    const std::string name = Trim(rule.ruleName);
    if (name.empty())
        return LogisticRuleProblem{"策略名称不能为空！", "edtRuleName"};
    {
        // The query sits in its own block so its guard is released before the later checks.
        QueryGuard query = OpenSQL(std::string("select Count(*) as Count from ") + kind.table + " where " + kind.keyField
                                   + " <> " + Id(rule.id) + " and RuleName = " + QuotedStr(name));
        if (query.dataset().FieldByName("Count").AsInteger() > 0)
            return LogisticRuleProblem{"策略名称已存在！", "edtRuleName"};
    }
    if (kind.services) {
        // A services rule needs at least one of the two texts; the problem focuses the service
        // box.
        if (Trim(rule.service).empty() && Trim(rule.serviceItems).empty())
            return LogisticRuleProblem{"物流服务和物流服务项目不能都为空！", "cbbLogisticService"};
    } else if (Trim(rule.keyWords).empty()) {
        return LogisticRuleProblem{"推荐快递不能为空！", "edtKeyWords"};
    }
    // A logisticId of zero or less means no company was chosen.
    if (rule.logisticId <= 0)
        return LogisticRuleProblem{"改用物流不能为空！", "cbbLogistic"};
    return std::nullopt;
}

std::vector<std::string> LogisticRuleStore::ChangeLog(const LogisticRuleKind &kind, const LogisticRule &before,
                                                      const LogisticRule &after)
{
    std::vector<std::string> texts;
    // Only differing texts are logged. The new name and keywords are compared trimmed because Save
    // stores them trimmed, while the old values come from the database as stored.
    const auto compare = [&](const char *what, const std::string &old, const std::string &now) {
        if (old != now)
            texts.push_back(Change(what, old, now));
    };
    compare("修改策略名称：", before.ruleName, Trim(after.ruleName));
    if (kind.services) {
        compare("修改物流服务：", before.service, after.service);
        compare("修改物流服务项目：", before.serviceItems, after.serviceItems);
    } else {
        compare("修改推荐快递：", before.keyWords, Trim(after.keyWords));
    }
    // Both lists are normalised through ParseIds and JoinIds, so " 1, 2" against "1,2" is not a
    // change, although "2,1" against "1,2" is. The log uses the names the operator saw, not the
    // keys.
    if (JoinIds(ParseIds(before.warehouseIds)) != JoinIds(ParseIds(after.warehouseIds)))
        texts.push_back(Change("修改仓库：", before.warehouseNames, after.warehouseNames));
    if (JoinIds(ParseIds(before.shopIds)) != JoinIds(ParseIds(after.shopIds)))
        texts.push_back(Change("修改店铺：", before.shopNames, after.shopNames));
    if (before.logisticId != after.logisticId)
        texts.push_back(Change("修改改用物流：", before.logisticName, after.logisticName));
    if (before.pri != after.pri)
        texts.push_back(Change("修改优先级：", Id(before.pri), Id(after.pri)));
    compare("修改备注：", before.remark, after.remark);
    // The block flag logs one word for the new state instead of a before/after pair.
    if (before.blockUp != after.blockUp)
        texts.push_back(after.blockUp ? "停用" : "启用");
    return texts;
}

long long LogisticRuleStore::Save(const LogisticRuleKind &kind, const LogisticRule &rule,
                                  const std::optional<LogisticRule> &before)
{
    // Values are normalised as in Check and ChangeLog: trimmed name and keywords, and scope lists
    // rebuilt by JoinIds; the remark and service texts are stored as given.
    const std::string name = QuotedStr(Trim(rule.ruleName));
    const std::string shops = QuotedStr(JoinIds(ParseIds(rule.shopIds)));
    const std::string warehouses = QuotedStr(JoinIds(ParseIds(rule.warehouseIds)));
    const std::string logistic = Id(rule.logisticId);
    const std::string remark = QuotedStr(rule.remark);
    const std::string blockUp = rule.blockUp ? "1" : "0";
    const std::string pri = Id(rule.pri);
    // No earlier rule means an insert; its key is only known inside the batch, through
    // LAST_INSERT_ID.
    if (!before) {
        const std::string texts = kind.services ? "LogisticService,LogisticServiceItems" : "KeyWords";
        const std::string textValues = kind.services ? QuotedStr(rule.service) + "," + QuotedStr(rule.serviceItems)
                                                     : QuotedStr(Trim(rule.keyWords));
        // One batch: the new key travels in a user variable to the scope rows and the log, so
        // that a failure anywhere leaves no rule without its rows.
        const std::string batch = std::string("INSERT INTO ") + kind.table + "(RuleName,ShopIDs,WarehouseIDs," + texts
                                  + ",Logisticid,Remark,bBlockup," + kind.priField + ") VALUES( " + name + "," + shops + ","
                                  + warehouses + "," + textValues + "," + logistic + "," + remark + "," + blockUp + ","
                                  + pri + " );set @orva_rule := LAST_INSERT_ID();"
                                  + ScopeRowsSql(kind, "@orva_rule", rule)
                                  + LogRowsSql(kind, "@orva_rule", {"新建策略"}) + "select @orva_rule as " + kind.keyField
                                  + ";";
        long long id = 0;
        try {
            // The final select of the batch returns the new key under the kind's key field name;
            // an empty result leaves id at 0.
            QueryGuard query = OpenSQL(batch);
            if (!query.dataset().IsEmpty())
                id = query.dataset().FieldByName(kind.keyField).AsInteger();
        } catch (const std::exception &error) {
            // The error goes to RethrowDuplicateAs with the kind's name key and the same message
            // Check gives, which covers a name taken between Check and Save.
            RethrowDuplicateAs(error, kind.nameKey, "策略名称已存在！");
        }
        // Raised when no positive key came back, so callers never get 0 as a saved key.
        if (id <= 0)
            throw OrvaError("策略ID获取失败！");
        return id;
    }
    // The key comes from the earlier rule, not from rule.id.
    const std::string id = Id(before->id);
    const std::string textSet = kind.services ? "LogisticService=" + QuotedStr(rule.service)
                                                    + ",LogisticServiceItems=" + QuotedStr(rule.serviceItems)
                                              : "KeyWords=" + QuotedStr(Trim(rule.keyWords));
    // The rule row is updated first, then every scope row of this key and use type is deleted and
    // rebuilt from the rule, then the change log is appended; empty scope or log parts add nothing
    // to the batch.
    const std::string batch = std::string("Update ") + kind.table + " set RuleName=" + name + ",ShopIDs=" + shops
                              + ",WarehouseIDs=" + warehouses + "," + textSet + ",Logisticid=" + logistic
                              + ",Remark=" + remark + ",bBlockup=" + blockUp + "," + kind.priField + "=" + pri
                              + " where " + kind.keyField + "=" + id + ";delete from g_cfg_businessidinfo where MainID="
                              + id + " and UseType=" + std::to_string(kind.useType) + ";" + ScopeRowsSql(kind, id, rule)
                              + LogRowsSql(kind, id, ChangeLog(kind, *before, rule));
    try {
        // The update returns no rows, so ExecSQL is enough and the earlier key is returned.
        ExecSQL(batch);
    } catch (const std::exception &error) {
        RethrowDuplicateAs(error, kind.nameKey, "策略名称已存在！");
    }
    return before->id;
}

// An empty list does nothing. Otherwise one batch deletes the rules, their scope rows of this use
// type and writes one handle-log row, whose text is kind.deleteEvent followed by the joined keys,
// for example "…3,8".
void LogisticRuleStore::Delete(const LogisticRuleKind &kind, const std::vector<long long> &ids)
{
    if (ids.empty())
        return;
    const std::string list = JoinIds(ids);
    ExecSQL(std::string("delete from ") + kind.table + " where " + kind.keyField + " in (" + list
            + ");delete from g_cfg_businessidinfo where MainID in (" + list + ") and UseType = "
            + std::to_string(kind.useType) + ";" + HandleLogSql(kind.deleteEvent + list) + ";");
}

// Splits on commas, trims each part and skips empty ones. Example: " 4, ,12," gives {4, 12}. A
// part must convert completely: "12a" stops after two of three characters and raises "无效的编号：12a",
// and a value too large for long long makes stoll throw, which the catch turns into the same
// error.
std::vector<long long> LogisticRuleStore::ParseIds(const std::string &text)
{
    std::vector<long long> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no further comma the part runs to the end; start then becomes size()+1, which ends
        // the loop. Running while start <= size() is what handles the part after the last comma.
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = Trim(text.substr(start, comma - start));
        if (!part.empty()) {
            std::size_t used = 0;
            long long id = 0;
            try {
                id = std::stoll(part, &used);
            } catch (const std::exception &) {
                used = 0;
            }
            if (used != part.size())
                throw OrvaError("无效的编号：" + part);
            ids.push_back(id);
        }
        start = comma + 1;
    }
    return ids;
}

// Joins with bare commas and no spaces, so equal key lists produce equal text; an empty list gives
// "".
std::string LogisticRuleStore::JoinIds(const std::vector<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + Id(id);
    return text;
}

} // namespace orva
