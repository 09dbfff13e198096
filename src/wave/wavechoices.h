#pragma once

#include <string>
#include <vector>

namespace orva {

// The queries behind the multi-check boxes of the wave editors (key field first, then the text).
namespace wavechoices {

std::string Warehouses();                                   // WareHouseID, WareHouseName
std::string ShopTypes();                                    // ShopType, ShopType
std::string Shops(const std::vector<std::string> &shopTypes); // ShopID, ShopName
std::string Logistics();                                    // LogisticID, Name
std::string GoodsClasses();                                 // NewClassID, ClassName
std::string Brands();                                       // ListValue, ListValue
std::string Provinces();                                    // province (local store)
std::string RouteWays(const std::string &warehouseIds);     // RouteWayNoID, RouteWayNo
std::string Shelves(const std::string &warehouseIds);       // ShelfID, ShelfName
std::string Areas(const std::string &warehouseIds);         // WAreaID, WAreaName

// The cached flag table and its filters: order flags (FlagType 2) and goods flags (FlagType 1).
inline constexpr const char *kFlagTable = "G_Cfg_RecordFlag";
inline constexpr const char *kOrderFlagFilter = "FlagType = 2 AND FlagName <> '' and bBlockUp = 0";
inline constexpr const char *kGoodsFlagFilter = "FlagType = 1 AND FlagName <> '' and bBlockUp = 0";
// The order flag entry for orders without a flag.
inline constexpr const char *kNoFlagItem = "0=无";
// The goods class entry for goods without a class.
inline constexpr const char *kNoClassKey = "-1";
inline constexpr const char *kNoClassText = "货品分类为空（未设置分类）";

// The most checks of the boxes (goods classes: "WaveSchemaClassMaxConut", default 100).
inline constexpr int kMaxShops = 200;
inline constexpr int kMaxShopTypes = 400;
int MaxGoodsClasses();

} // namespace wavechoices

} // namespace orva
