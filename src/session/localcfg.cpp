/*
 * Reads and writes per-workstation settings in the local store's LocalCfg table, and looks up
 * authorised shops in the shared G_Cfg_ShopList table. Every setting read goes through
 * ReadLocalCfg, which tells a missing row apart from an empty value. SetLocalCfg relies on that to
 * choose between update and insert, and the numeric readers parse the stored text with
 * std::from_chars. The shop lookups put the shop type into the SQL as a number and order by
 * sessiondate, newest first.
 */
#include "session/localcfg.h"

#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <algorithm>
#include <charconv>

namespace orva {

namespace {

// The row of a key: its value, or nothing when there is no row.
bool ReadLocalCfg(const std::string &key, std::string &value)
{
    LocalQueryGuard query = OpenLocal("select CfgValue from LocalCfg where CfgKey = " + LocalQuotedStr(key));
    Dataset &data = query.dataset();
    if (data.IsEmpty())
        return false;
    value = data.FieldByName("CfgValue").AsString();
    return true;
}

bool EndsWith(const std::string &text, const std::string &suffix)
{
    // The size check comes first so the compare offset cannot underflow. For example, "Grid_Left"
    // (9 characters) against "_Left" (5) compares from offset 4.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsPanelSizeKey(const std::string &key)
{
    return EndsWith(key, "_Left") || EndsWith(key, "_Right") || EndsWith(key, "_Btm") || EndsWith(key, "_Bottom");
}

std::string FirstShopId(const std::string &sql, const std::string &fallback)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();
    // An empty result gives the caller's fallback; otherwise only the first row's ShopID is used.
    return data.IsEmpty() ? fallback : data.FieldByName("ShopID").AsString();
}

} // namespace

std::string GetLocalCfg(const std::string &key)
{
    std::string value;
    ReadLocalCfg(key, value);
    return value;
}

void SetLocalCfg(const std::string &key, const std::string &value)
{
    std::string existing;
    // A row that holds "" still counts as existing, so it is updated rather than inserted a second
    // time.
    if (ReadLocalCfg(key, existing))
        ExecLocal("update LocalCfg set CfgValue = " + LocalQuotedStr(value) + " where CfgKey = " + LocalQuotedStr(key));
    else
        ExecLocal("insert into LocalCfg(CfgValue, CfgKey) values(" + LocalQuotedStr(value) + ", " + LocalQuotedStr(key) + ")");
}

int GetPositiveLocalCfg(const std::string &key, int fallback)
{
    const std::string text = GetLocalCfg(key);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse and be above zero. "12" gives 12, while "", "12a", "0", "-3" or a
    // number too big for int (result_out_of_range) all give the fallback.
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

std::string GetPanelSize(const std::string &key)
{
    std::string value = GetLocalCfg(key);
    if (!IsPanelSizeKey(key))
        return value;
    // Only keys listed in the session's registeredLocalKeys get the minimum; an unregistered panel
    // key reads as stored.
    const auto &registered = HostSession().registeredLocalKeys;
    if (std::find(registered.begin(), registered.end(), key) == registered.end())
        return value;
    long long size = 0;
    const char *begin = value.data();
    const char *end = begin + value.size();
    const auto [next, error] = std::from_chars(begin, end, size);
    // Only a text that is entirely a number below 40 is raised: "25" and "-5" read "40", while ""
    // and "25px" come back unchanged.
    if (error == std::errc() && next == end && size < 40)
        return "40";
    return value;
}

std::string FindApiShop(std::int32_t shopType, bool onlyUnexpired)
{
    std::string sql = "SELECT ShopID FROM G_Cfg_ShopList WHERE shoptype = " + std::to_string(shopType);
    if (onlyUnexpired)
        sql += " AND expiredate > NOW()";
    sql += " AND setapi = 1 and AuthStatus = 0";
    sql += " Order by sessiondate desc LIMIT 1";
    return FirstShopId(sql, std::string());
}

std::vector<std::string> ListApiShops(std::int32_t shopType)
{
    QueryGuard query = OpenSQL("SELECT ShopID FROM G_Cfg_ShopList WHERE shoptype = " + std::to_string(shopType)
                               + " AND setapi = 1 and AuthStatus = 0 Order by sessiondate desc");
    Dataset &data = query.dataset();
    std::vector<std::string> shops;
    // Every matching row is kept, newest sessiondate first.
    for (data.First(); !data.Eof(); data.Next())
        shops.push_back(data.FieldByName("ShopID").AsString());
    return shops;
}

std::string FindSessionShop(std::int32_t shopType)
{
    // Unlike FindApiShop, this also needs a non-empty SessionKey, and ifnull makes a NULL key
    // count as empty.
    return FirstShopId("select ShopID from g_cfg_shoplist where ShopType = " + std::to_string(shopType)
                           + " and ifnull(SessionKey,'') <> '' and SetAPI = 1 and AuthStatus = 0 order by SessionDate desc limit 1",
                       "0");
}

} // namespace orva
