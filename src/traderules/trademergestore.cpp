/*
 * Reads, validates, summarises and writes the order merge rules. Load reads each switch key
 * through ReadCfgSys ("1" is on), the two caps, and the excluded shop ids from
 * g_cfg_businessidinfo. Check tests only the extra inputs of switches that are on. SaveSql turns
 * the settings back into one batch: an upsert of every key and a delete-and-reinsert of the shop
 * rows. Save runs that batch and then refreshes the host's cached G_Cfg_Sys. The Switches table
 * drives Load, SaveSql and the form alike, so a row added there becomes a stored key everywhere.
 */
#include "traderules/trademergestore.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/tablecache.h"

#include <cmath>
#include <cstdlib>

namespace orva {

namespace {

// The three switches that own an extra input (two caps and the shop list). Check keys its tests on
// these names, so they must match their rows in Switches.
constexpr const char *kMaxNumberSwitch = "bMaxTradeMergeNumber";
constexpr const char *kMaxWeightSwitch = "bMaxTradeMergeWeight";
constexpr const char *kExcludeShopSwitch = "bMergeTradeExcludeShop";

// Strips space, tab, CR and LF from both ends. For example " 12\n" gives "12", and all-blank text
// gives an empty string.
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A plain decimal number ("12", "0.5"); false for anything else, signs and exponents included.
bool ParseNumber(const std::string &typed, double &value)
{
    // Only digits with at most one dot get through. "12", "0.5", ".5" and "5." pass; "", ".",
    // "1.2.3", "-1" and "1e3" fail.
    const std::string text = Trimmed(typed);
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos
        || text.find('.') != text.rfind('.') || text == ".")
        return false;
    value = std::strtod(text.c_str(), nullptr);
    // A very long digit string overflows strtod to infinity, and that is rejected here.
    return std::isfinite(value);
}

// A cap as stored: the typed number when it is one, "0" otherwise.
std::string StoredCap(const std::string &typed)
{
    double value = 0;
    // The trimmed text is stored, not the parsed double, so "0.50" stays "0.50". Anything
    // unparseable, including an empty box, is written as "0".
    return ParseNumber(typed, value) ? Trimmed(typed) : std::string("0");
}

// Gives the first failing message together with the control to focus; an empty problem means the
// cap passed. For example "abc" fails with notNumber, and "0" parses but fails with notPositive.
TradeMergeProblem CheckCap(const std::string &typed, const char *notNumber, const char *notPositive,
                           const char *control)
{
    double value = 0;
    if (!ParseNumber(typed, value))
        return {notNumber, control};
    if (value <= 0)
        return {notPositive, control};
    return {};
}

} // namespace

// A key missing from the map counts as off.
bool TradeMergeSettings::On(const std::string &key) const
{
    const auto found = switches.find(key);
    return found != switches.end() && found->second;
}

const std::vector<TradeMergeSwitch> &TradeMergeStore::Switches()
{
    // A function-local static, built once on first use. Its order is the form's order and also the
    // order of the keys in SaveSql's VALUES list.
    static const std::vector<TradeMergeSwitch> switches = {
        {"MergeTrade", "店铺不同时订单不合并", "chkMergeTrade"},
        {"bWarnSameNickName", "订单仅网名相同即提示合并", "chkWarnSameNickName"},
        {"bAutoMergeTel", "电话不同的同名订单不允许合并", "chkAutoMergeTel"},
        {"bWarnSameSndto", "仅收件人信息相同的订单允许合并", "chkWarnSameSndto"},
        {"MergeForInvoiceTitle", "发票抬头不同的同名订单允许合并", "chkMergeForInvoiceTitle"},
        {"bMergeTradeNotLarge", "含大件货品属性的订单不允许合并", "chkMergeTradeNotLarge"},
        {"bNoSplitMerge", "仅未拆分的订单合并", "chkNoSplitMerge"},
        {kMaxNumberSwitch, "合并后的订单货品数量小于等于", "chkMaxTradeMergeNumber"},
        {kMaxWeightSwitch, "合并后的订单货品重量小于等于", "chkMaxTradeMergeWeight"},
        {kExcludeShopSwitch, "指定店铺订单不允许合并", "chkMergeTradeExcludeShop"},
        {"bMergeSameChargeType", "不同结算方式的订单不允许手动合并", "chkMergeSameChargeType"},
        {"bMergeSameWarehouse", "不同仓库的订单不允许手动合并", "chkMergeSameWarehouse"},
        {"bMergeStockNoEnough", "库存不足货品不允许自动合并", "chkMergeStockNoEnough"},
    };
    return switches;
}

std::string TradeMergeStore::Summary(const TradeMergeSettings &settings)
{
    // Shops that must agree lead the list in place of the nickname; invoice titles must agree
    // unless the box lets different titles merge.
    std::string fields = settings.On("MergeTrade") ? "店铺," : "网名,";
    // Trace with only MergeTrade and bAutoMergeTel on: the result is
    // "订单已设置自动合并条件:店铺,电话,收件人,地址,结算方式,币种,仓库,发票抬头相同".
    if (settings.On("bAutoMergeTel"))
        fields += "电话,";
    fields += "收件人,地址,结算方式,币种,仓库";
    if (!settings.On("MergeForInvoiceTitle"))
        fields += ",发票抬头";
    fields += "相同";
    if (settings.On("bMergeTradeNotLarge"))
        fields += ",不含大件货品";
    if (settings.On("bNoSplitMerge"))
        fields += ",订单未拆分";
    return "订单已设置自动合并条件:" + fields;
}

TradeMergeProblem TradeMergeStore::Check(const TradeMergeSettings &settings)
{
    // The checks run in order: number cap, weight cap, shop list. Only the first problem is
    // returned. A cap whose switch is off is never checked, so SaveSql quietly stores "0" for it
    // if it is not a number.
    if (settings.On(kMaxNumberSwitch)) {
        TradeMergeProblem problem = CheckCap(settings.maxNumber, "订单数量上限必须为数字！",
                                             "订单数量上限必须为大于0的数字！", "edtMaxTradeMergeNumber");
        if (!problem.message.empty())
            return problem;
    }
    if (settings.On(kMaxWeightSwitch)) {
        TradeMergeProblem problem = CheckCap(settings.maxWeight, "订单重量上限必须为数字！",
                                             "订单重量上限必须为大于0的数字！", "edtMaxTradeMergeWeight");
        if (!problem.message.empty())
            return problem;
    }
    if (settings.On(kExcludeShopSwitch) && settings.excludedShops.empty())
        return {"请选择指定店铺！", "cbbExcludeShop"};
    return {};
}

TradeMergeSettings TradeMergeStore::Load()
{
    TradeMergeSettings settings;
    for (const TradeMergeSwitch &item : Switches())
        settings.switches[item.key] = ReadCfgSys(item.key) == "1";
    const std::string number = ReadCfgSys("nMaxTradeMergeNumber");
    const std::string weight = ReadCfgSys("nMaxTradeMergeWeight");
    // A stored "-1" shows as an empty box; any other stored text is kept unchecked.
    settings.maxNumber = number == "-1" ? std::string() : number;
    settings.maxWeight = weight == "-1" ? std::string() : weight;
    // The literals -1000 and 1 equal kExcludeShopMainID and kExcludeShopUseType, so change them
    // together.
    QueryGuard query = OpenSQL("SELECT ID AS ExcludeShopID FROM g_cfg_businessidinfo WHERE MainID = -1000 AND UseType = 1");
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        settings.excludedShops.push_back(ds.FieldByName("ExcludeShopID").AsInteger());
    return settings;
}

std::string TradeMergeStore::SaveSql(const TradeMergeSettings &settings)
{
    std::string values;
    auto add = [&values](const std::string &key, const std::string &value) {
        // Each call appends one quoted tuple. Two calls give
        // ('MergeTrade','1'),('bWarnSameNickName','0').
        values += (values.empty() ? "(" : ",(") + QuotedStr(key) + "," + QuotedStr(value) + ")";
    };
    for (const TradeMergeSwitch &item : Switches())
        add(item.key, settings.On(item.key) ? "1" : "0");
    add("nMaxTradeMergeNumber", StoredCap(settings.maxNumber));
    add("nMaxTradeMergeWeight", StoredCap(settings.maxWeight));
    // The statements are joined by ";" so that ExecSQL gets them as one batch. ON DUPLICATE KEY
    // UPDATE overwrites keys that exist and inserts missing ones. The DELETE always runs, so an
    // empty list clears every excluded shop.
    std::string sql = "INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES " + values
                      + " ON DUPLICATE KEY UPDATE CfgValue = VALUES(CfgValue);"
                        "DELETE FROM g_cfg_businessidinfo WHERE MainID = -1000 AND UseType = 1";
    // An empty list writes no row at all.
    if (!settings.excludedShops.empty()) {
        std::string rows;
        for (long long shop : settings.excludedShops)
            rows += (rows.empty() ? "" : ",") + std::string("(-1000,1,") + std::to_string(shop) + ")";
        sql += ";INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID) VALUES " + rows;
    }
    return sql;
}

void TradeMergeStore::Save(const TradeMergeSettings &settings)
{
    ExecSQL(SaveSql(settings));
    // The refresh comes after the batch, so later ReadCfgSys calls, including Load, see the values
    // just written.
    HostCache().Refresh("G_Cfg_Sys");
}

} // namespace orva
