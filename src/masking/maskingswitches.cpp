/*
 * Reads the masking switches from system rules, the dictionary table and the session, then picks
 * the profile for a row's shop with Select. Read must run first. A default-built TMaskingSwitches
 * has every switch off and no security shops, so Select then gives None for every shop.
 */
#include "masking/maskingswitches.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <algorithm>

namespace orva {

namespace {

bool On(const std::string &key)
{
    return ReadCfgSys(key) == "1";
}

// An empty list entry never matches, so a blank entry cannot name a shop whose id, name or type is
// empty.
bool Names(const std::vector<std::string> &list, const TMaskingSwitches::Shop &shop)
{
    return std::any_of(list.begin(), list.end(), [&shop](const std::string &entry) {
        return !entry.empty() && (entry == shop.id || entry == shop.name || entry == shop.type);
    });
}

// Both the key and the value of each dictionary row are collected, so a shop can be entered either
// way; empty cells are skipped.
std::vector<std::string> DictionaryShops(const std::string &dictType)
{
    std::vector<std::string> shops;
    QueryGuard query = OpenSQL("select DictKey,DictValue from g_cfg_dict where DictType=" + QuotedStr(dictType));
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        for (const char *field : {"DictKey", "DictValue"}) {
            const std::string value = rows.FieldByName(field).AsString();
            if (!value.empty())
                shops.push_back(value);
        }
    return shops;
}

} // namespace

// Empty pieces are dropped: "a,,b," gives "a" and "b". A value of only commas gives an empty list,
// not `unset`. The condition start <= size lets the last piece be read when no comma follows it.
std::vector<std::string> ShopListOfRule(const std::string &ruleValue, const std::vector<std::string> &unset)
{
    if (ruleValue.empty() || ruleValue == "-1")
        return unset;
    std::vector<std::string> shops;
    std::size_t start = 0;
    while (start <= ruleValue.size()) {
        std::size_t end = ruleValue.find(',', start);
        if (end == std::string::npos)
            end = ruleValue.size();
        if (end > start)
            shops.push_back(ruleValue.substr(start, end - start));
        start = end + 1;
    }
    return shops;
}

TMaskingSwitches TMaskingSwitches::Read()
{
    TMaskingSwitches s;
    // A session whose rightsLimited is 0 counts as administrator.
    s.administrator = HostSession().rightsLimited == 0;
    s.tradeInfo = ReadTradeInfoSwitch() == "1";
    s.strictTradeInfo = On("bStrictTradeInfo");
    s.adminFuzzyTradeInfo = On("bAdminFuzzyTradeInfo");
    s.fuzzyPhoneInfo = On("bFuzzyPhoneInfo");
    s.fuzzyAllInfo = On("bFuzzyAllInfo");
    s.fuzzyAllInfoExport = On("bFuzzyAllInfoExport");
    s.fuzzySysInfoExport = On("bFuzzySysInfoExport");
    // Passing the current default as `unset` keeps the built-in shop pair when the rule is unset.
    // FuzzyAllInfoOfShop falls back to empty instead, which Select reads as every shop.
    s.fuzzyPhoneInfoShops = ShopListOfRule(ReadCfgSys("FuzzyPhoneInfoOfShop"), s.fuzzyPhoneInfoShops);
    s.fuzzyAllInfoShops = ShopListOfRule(ReadCfgSys("FuzzyAllInfoOfShop"), {});
    s.securityShops = DictionaryShops("cfg_security_shop");
    s.unFuzzyAllInfoShops = DictionaryShops("cfg_security_shop_unfuzzyallinfoofshop");
    return s;
}

TMaskingProfiles::Profile TMaskingSwitches::Select(TMaskingPurpose purpose, const Shop &shop) const
{
    using P = TMaskingProfiles::Profile;
    if (administrator && !adminFuzzyTradeInfo)
        return P::None;
    const bool exporting = purpose == TMaskingPurpose::Export;
    // The exemption list wins over the shop list. A shop in both skips this step and falls through
    // to the later ones.
    if (fuzzyAllInfo && (fuzzyAllInfoShops.empty() || Names(fuzzyAllInfoShops, shop)) &&
        !Names(unFuzzyAllInfoShops, shop))
        return strictTradeInfo || (exporting && fuzzyAllInfoExport) ? P::FuzzyAllInfoView : P::FuzzyAllInfo;
    if (exporting && fuzzySysInfoExport)
        return strictTradeInfo ? P::FuzzySysInfoView : P::FuzzySysInfo;
    if (tradeInfo || adminFuzzyTradeInfo || Names(securityShops, shop))
        return strictTradeInfo ? P::FuzzySysInfoView : P::TradeFuzzyOrder;
    if (fuzzyPhoneInfo && Names(fuzzyPhoneInfoShops, shop))
        return P::FuzzyPhoneInfo;
    return P::None;
}

} // namespace orva
