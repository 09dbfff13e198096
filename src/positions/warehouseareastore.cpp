/*
 * Validates, saves and loads warehouse areas, and refreshes the host's cached copy of the area
 * table. SaveArea runs CheckArea, then updates or inserts, and maps duplicate-key errors on number
 * or name back to problems on those fields. The block-up test compares the stored flag with the
 * new one, so it applies only to areas already saved.
 */
#include "positions/warehouseareastore.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"

#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"

namespace orva::positions {

namespace {

// Empty for a new area (id 0). Otherwise it adds a clause that leaves the area's own row out of
// the uniqueness queries.
std::string OtherThan(long long id)
{
    return id > 0 ? " and WAreaID <> " + std::to_string(id) : std::string();
}

// True when any goods row in the area has non-zero stock, negative included. One row is enough.
bool HoldsStock(long long areaId)
{
    return Exists("select 1 from G_Cfg_PositionGoodsList where WAreaID = " + std::to_string(areaId) +
                  " and Stock <> 0 limit 1");
}

} // namespace

const std::vector<std::string> &AreaTypeNames()
{
    // Built once on first call and returned by reference, so a caller may keep the reference.
    static const std::vector<std::string> names{"拣货区", "暂存区", "中转区", "预包区"};
    return names;
}

std::optional<EditProblem> CheckArea(const WarehouseArea &area)
{
    if (area.no.empty())
        return EditProblem{"库区编号不能为空！", "edtWAreaNO"};
    if (area.name.empty())
        return EditProblem{"库区名称不能为空！", "edtWAreaName"};
    const std::string wh = std::to_string(area.warehouseId);
    // Number and name are unique per warehouse only, so the same number may repeat in another
    // warehouse.
    if (Exists("select 1 from g_cfg_WareHouseArea where WAreaNO = " + QuotedStr(area.no) + " and WareHouseID = " + wh +
               OtherThan(area.id)))
        return EditProblem{"库区编号重复！", "edtWAreaNO"};
    if (Exists("select 1 from g_cfg_WareHouseArea where WAreaName = " + QuotedStr(area.name) +
               " and WareHouseID = " + wh + OtherThan(area.id)))
        return EditProblem{"库区名称重复！", "edtWAreaName"};
    // Stock is tested only when an existing area goes from enabled to disabled and the rule reads
    // "1". Example: area 12 stored with bBlockup 0 and a goods row with Stock 3, saved with
    // blockUp set, gets kAreaHoldsStock on chkBlockup. An area already stored as disabled is not
    // tested again.
    if (area.blockUp && area.id > 0 && ReadCfgSys(kForcePositionStockRule) == "1") {
        const bool wasBlocked = Scalar("select bBlockup from G_Cfg_WareHouseArea where WAreaID = " +
                                       std::to_string(area.id)) == "1";
        if (!wasBlocked && HoldsStock(area.id))
            return EditProblem{kAreaHoldsStock, "chkBlockup"};
    }
    return std::nullopt;
}

long long SaveArea(const WarehouseArea &area, std::optional<EditProblem> &problem)
{
    problem = CheckArea(area);
    if (problem)
        return 0;
    // The named parameters of the statement, each made a literal by the one quoting function.
    const std::string values = std::to_string(area.warehouseId) + "," + QuotedStr(area.name) + "," +
                               QuotedStr(area.no) + "," + std::to_string(area.type) + "," + QuotedStr(area.remark) +
                               "," + std::to_string(area.orderPos) + "," + (area.blockUp ? "1" : "0");
    try {
        if (area.id > 0) {
            ExecSQL("update G_Cfg_WareHouseArea set WareHouseID = " + std::to_string(area.warehouseId) +
                    ", WAreaName = " + QuotedStr(area.name) + ", WAreaNO = " + QuotedStr(area.no) +
                    ", WAreaType = " + std::to_string(area.type) + ", Remark = " + QuotedStr(area.remark) +
                    ", OrderPos = " + std::to_string(area.orderPos) + ", bBlockup = " + (area.blockUp ? "1" : "0") +
                    " where WAreaID = " + std::to_string(area.id));
            return area.id;
        }
        return std::stoll(Scalar("insert into G_Cfg_WareHouseArea(WareHouseID,WAreaName,WAreaNO,WAreaType,Remark,"
                                 "OrderPos,bBlockup) VALUES(" + values + ");select LAST_INSERT_ID()"));
    } catch (const std::exception &error) {
        // Covers a number or name taken by another save after the checks. Other errors propagate.
        if (IsDuplicateOf(error, "UX_WareHouseArea_NO")) {
            problem = EditProblem{"库区编号重复！", "edtWAreaNO"};
            return 0;
        }
        if (IsDuplicateOf(error, "UX_WareHouseArea_Name")) {
            problem = EditProblem{"库区名称重复！", "edtWAreaName"};
            return 0;
        }
        throw;
    }
}

// Returns nullopt when the id has no row. WAreaType is narrowed to int.
std::optional<WarehouseArea> LoadArea(long long id)
{
    QueryGuard query = OpenSQL("select WAreaID,WareHouseID,WAreaNO,WAreaName,WAreaType,Remark,OrderPos,bBlockup "
                               "from G_Cfg_WareHouseArea where WAreaID = " + std::to_string(id));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    rows.First();
    WarehouseArea area;
    area.id = rows.FieldByName("WAreaID").AsInteger();
    area.warehouseId = rows.FieldByName("WareHouseID").AsInteger();
    area.no = rows.FieldByName("WAreaNO").AsString();
    area.name = rows.FieldByName("WAreaName").AsString();
    area.type = static_cast<int>(rows.FieldByName("WAreaType").AsInteger());
    area.remark = rows.FieldByName("Remark").AsString();
    area.orderPos = rows.FieldByName("OrderPos").AsInteger();
    area.blockUp = rows.FieldByName("bBlockup").AsInteger() != 0;
    return area;
}

// Any std::exception from the reload is swallowed and reported as false. Only the return value
// tells the caller the cached table may not match the database.
bool RefreshAreaCache()
{
    try {
        HostCache().Refresh(kAreaTable);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace orva::positions
