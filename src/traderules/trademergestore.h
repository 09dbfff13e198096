#pragma once

#include <map>
#include <string>
#include <vector>

namespace orva {

// One switch of the order merge rules: the G_Cfg_Sys key, the box's caption and object name.
struct TradeMergeSwitch
{
    const char *key;
    const char *caption;
    const char *control;
};

// The merge rules as edited: switch key → checked, the two caps as typed, the excluded shops.
struct TradeMergeSettings
{
    std::map<std::string, bool> switches;
    std::string maxNumber; // nMaxTradeMergeNumber, pieces
    std::string maxWeight; // nMaxTradeMergeWeight, grams
    std::vector<long long> excludedShops;

    bool On(const std::string &key) const;
};

// The first problem of a save: the message and the object name of the control to focus.
struct TradeMergeProblem
{
    std::string message;
    std::string control;
};

// The order merge rules in G_Cfg_Sys and the shops whose orders are never merged (rows of
// g_cfg_businessidinfo with MainID -1000, UseType 1). The host's merging reads them, so a save is
// all keys and the shop list in one transaction: a failure keeps what was stored before.
class TradeMergeStore
{
public:
    static constexpr long long kExcludeShopMainID = -1000;
    static constexpr int kExcludeShopUseType = 1;

    // The thirteen boxes in the order of the form.
    static const std::vector<TradeMergeSwitch> &Switches();

    // "订单已设置自动合并条件:" followed by the fields that must agree for automatic merging.
    static std::string Summary(const TradeMergeSettings &settings);

    // The checks of a save in their order; empty message when the settings may be saved.
    static TradeMergeProblem Check(const TradeMergeSettings &settings);

    // The stored rules: each key through the cached G_Cfg_Sys ("1" is on), the excluded shops from
    // the table.
    static TradeMergeSettings Load();

    // Every key upserted and the shop list replaced, as one batch; then the cached G_Cfg_Sys is
    // refreshed. The settings must have passed Check.
    static void Save(const TradeMergeSettings &settings);
    static std::string SaveSql(const TradeMergeSettings &settings);
};

} // namespace orva
