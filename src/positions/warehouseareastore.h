#pragma once

#include "positions/positionsdb.h"

#include <optional>
#include <string>
#include <vector>

namespace orva::positions {

// Area kinds in the order the form offers them.
enum class AreaType { Picking = 0, Buffer = 1, Transit = 2, Prepacking = 3 };
const std::vector<std::string> &AreaTypeNames(); // "拣货区", "暂存区", "中转区", "预包区"

// An area as the editor holds it.
struct WarehouseArea
{
    long long id = 0; // 0 = new
    long long warehouseId = 0;
    std::string no;
    std::string name;
    int type = 0;
    std::string remark;
    long long orderPos = 0;
    bool blockUp = false;
};

inline constexpr const char *kAreaTable = "G_Cfg_WareHouseArea";
// Disabling an area whose positions still hold stock is refused while the system rule
// "bForcePositionStock" is "1" (stock is kept by position): the stock would sit in an area
// nobody picks from.
inline constexpr const char *kForcePositionStockRule = "bForcePositionStock";
inline constexpr const char *kAreaHoldsStock = "库区下的货位还有库存，不能停用！";

// The checks in order: number, name, number unused, name unused (within the warehouse, the
// area itself excepted), then the stock rule when the area is being disabled.
std::optional<EditProblem> CheckArea(const WarehouseArea &area);
// Every check, then the write; returns the area's id (nothing written when a problem is set).
long long SaveArea(const WarehouseArea &area, std::optional<EditProblem> &problem);
std::optional<WarehouseArea> LoadArea(long long id);
// The host's cached area table is read again; false when that failed ("缓存异常！").
bool RefreshAreaCache();

} // namespace orva::positions
