#pragma once

#include "masking/maskingprofiles.h"

#include <string>
#include <vector>

namespace orva {

// What a masked column is shown for: viewing a list or writing an export.
enum class TMaskingPurpose { View, Export };

// The switches that pick the masking profile, and the shops some profiles are limited to.
//
// The profile for a row of a shop (first match wins):
//  1. an administrator (a session that does not apply rights) sees everything unless
//     "bAdminFuzzyTradeInfo" is on; with it he is treated like any operator below;
//  2. "bFuzzyAllInfo" for a shop of "FuzzyAllInfoOfShop" (unset: every shop) that the dictionary
//     "cfg_security_shop_unfuzzyallinfoofshop" does not exempt: FuzzyAllInfo, or FuzzyAllInfoView
//     (nicks too) under "bStrictTradeInfo" or, for exports, "bFuzzyAllInfoExport";
//  3. exports under "bFuzzySysInfoExport": FuzzySysInfo, FuzzySysInfoView under "bStrictTradeInfo";
//  4. "bTradeInfo" (the operator's orders are masked) or a shop of the dictionary
//     "cfg_security_shop": TradeFuzzyOrder, FuzzySysInfoView under "bStrictTradeInfo";
//  5. "bFuzzyPhoneInfo" for a shop of "FuzzyPhoneInfoOfShop" (default "云集微店,云集POP"):
//     FuzzyPhoneInfo;
//  6. otherwise nothing is masked.
// A shop is named in a list by its ShopID, its name or its platform type (ShopType).
struct TMaskingSwitches
{
    bool administrator = false;
    bool tradeInfo = false;
    bool strictTradeInfo = false;
    bool adminFuzzyTradeInfo = false;
    bool fuzzyPhoneInfo = false;
    bool fuzzyAllInfo = false;
    bool fuzzyAllInfoExport = false;
    bool fuzzySysInfoExport = false;
    std::vector<std::string> fuzzyPhoneInfoShops{"云集微店", "云集POP"};
    std::vector<std::string> fuzzyAllInfoShops; // empty: every shop
    std::vector<std::string> securityShops;     // dictionary "cfg_security_shop"
    std::vector<std::string> unFuzzyAllInfoShops; // dictionary "cfg_security_shop_unfuzzyallinfoofshop"

    // Reads the system rules, the dictionary and the session.
    static TMaskingSwitches Read();

    // The shop's names: its id, name and platform type.
    struct Shop
    {
        std::string id;
        std::string name;
        std::string type;
    };
    TMaskingProfiles::Profile Select(TMaskingPurpose purpose, const Shop &shop) const;
};

// A comma-separated shop list of a rule: "-1" or "" (unset) gives `unset`.
std::vector<std::string> ShopListOfRule(const std::string &ruleValue, const std::vector<std::string> &unset);

} // namespace orva
