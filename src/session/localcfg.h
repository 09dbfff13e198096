#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

// Per-workstation settings in the local store's LocalCfg (CfgKey, CfgValue).
std::string GetLocalCfg(const std::string &key);          // "" when there is no row
void SetLocalCfg(const std::string &key, const std::string &value);
// A stored positive whole number (rows per page, a kept search mode); the fallback otherwise.
int GetPositiveLocalCfg(const std::string &key, int fallback);
// A panel size: a registered key ending in "_Left", "_Right", "_Btm" or "_Bottom" reads at least
// "40" (a splitter dragged to the edge reopens usable); the stored row is not rewritten.
std::string GetPanelSize(const std::string &key);

// Authorised shops of a platform (G_Cfg_ShopList) for platform calls.
std::string FindApiShop(std::int32_t shopType, bool onlyUnexpired); // "" when none
std::vector<std::string> ListApiShops(std::int32_t shopType);
std::string FindSessionShop(std::int32_t shopType);                 // "0" when none

} // namespace orva
