/*
 * Validates, saves and loads shelves. SaveShelf runs CheckShelf first, then either updates the row
 * or inserts one and reads back its id. A duplicate-name error from the database becomes the same
 * EditProblem the check gives. Both CheckShelf and SaveShelf take the warehouse from the shelf's
 * area, never from the editor.
 */
#include "positions/shelfstore.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"

#include "orva/dataset.h"
#include "orva/error.h"

namespace orva::positions {

namespace {

constexpr const char *kDuplicate = "同仓库货架名不能重复！";

// Returns the area's warehouse id as SQL text ready to splice into a statement. An area id with no
// row throws instead of yielding an empty id.
std::string AreaWarehouse(long long areaId)
{
    const std::string wh = Scalar("select WareHouseID from G_Cfg_WareHouseArea where WAreaID = " + std::to_string(areaId));
    if (wh.empty())
        throw OrvaError("所选库区不存在，可能已被其他用户删除！");
    return wh;
}

// A blank or all-space aisle becomes the literal NULL, and anything else goes through IntegerText.
// For example, "  " gives NULL while "4" is passed to IntegerText.
std::string RouteWaySql(const std::string &routeWay)
{
    return routeWay.empty() || routeWay.find_first_not_of(' ') == std::string::npos ? "NULL" : IntegerText(routeWay);
}

} // namespace

bool ShelfCanReSetArea()
{
    return ReadCfgSys(kShelfCanReSetAreaRule) == "1";
}

std::optional<EditProblem> CheckShelf(const Shelf &shelf)
{
    if (shelf.name.empty())
        return EditProblem{"货架不能为空！", "edtShelfName"};
    if (!IsInteger(shelf.orderPos))
        return EditProblem{"排序必须为整数数字！", "edtOrderPos"};
    if (!IsInteger(shelf.row))
        return EditProblem{"行必须为整数数字！", "edtX"};
    if (!IsInteger(shelf.column))
        return EditProblem{"列必须为整数数字！", "edtY"};
    if (!IsInteger(shelf.perLayer))
        return EditProblem{"层必须为整数数字！", "edtZ"};
    // Only a non-blank aisle must be an integer, since a blank one is stored as NULL.
    if (RouteWaySql(shelf.routeWay) != "NULL" && !IsInteger(shelf.routeWay))
        return EditProblem{"过道必须为整数数字！", "edtRouteWayNo"};
    if (shelf.areaId <= 0)
        return EditProblem{"请选择库区！", "cbbArea"};
    // The name is checked against the warehouse the area really belongs to. An area deleted
    // meanwhile throws here.
    const std::string wh = AreaWarehouse(shelf.areaId);
    // When editing, the shelf's own row is left out, so keeping its name is not reported as a
    // duplicate.
    if (Exists("select 1 from G_Cfg_ShelfList where WareHouseID = " + wh + " and ShelfName = " + QuotedStr(shelf.name) +
               (shelf.id > 0 ? " and ShelfID <> " + std::to_string(shelf.id) : std::string())))
        return EditProblem{kDuplicate, "edtShelfName"};
    return std::nullopt;
}

long long SaveShelf(const Shelf &shelf, std::optional<EditProblem> &problem)
{
    problem = CheckShelf(shelf);
    if (problem)
        return 0;
    const std::string wh = AreaWarehouse(shelf.areaId);
    const std::string area = std::to_string(shelf.areaId);
    try {
        if (shelf.id > 0) {
            const std::string id = std::to_string(shelf.id);
            std::string batch = "update G_Cfg_ShelfList set ShelfName = " + QuotedStr(shelf.name) +
                                ", OrderPos = " + IntegerText(shelf.orderPos) + ", WareHouseID = " + wh +
                                ", nX = " + IntegerText(shelf.row) + ", nY = " + IntegerText(shelf.column) +
                                ", nZ = " + IntegerText(shelf.perLayer) + ", RouteWayNo = " + RouteWaySql(shelf.routeWay);
            // With the rule on, the goods rows of the shelf's positions also get the new area, all
            // in one ExecSQL call. With it off, WAreaID stays as stored, but WareHouseID is still
            // rewritten from the given area's warehouse.
            if (ShelfCanReSetArea()) {
                batch += ", WAreaID = " + area + " where ShelfID = " + id +
                         ";update G_Cfg_PositionsList set WAreaID = " + area + " where ShelfID = " + id +
                         ";update G_Cfg_PositionGoodsList g join G_Cfg_PositionsList p on p.PositionsID = g.PositionsID "
                         "set g.WAreaID = " + area + " where p.ShelfID = " + id;
            } else {
                batch += " where ShelfID = " + id;
            }
            ExecSQL(batch);
            return shelf.id;
        }
        // The insert and LAST_INSERT_ID run in one batch, so the id read back belongs to this
        // insert.
        return std::stoll(Scalar("insert into G_Cfg_ShelfList(WAreaID,ShelfName,OrderPos,WareHouseID,nX,nY,nZ,RouteWayNo) "
                                 "values (" + area + "," + QuotedStr(shelf.name) + "," + IntegerText(shelf.orderPos) +
                                 "," + wh + "," + IntegerText(shelf.row) + "," + IntegerText(shelf.column) + "," +
                                 IntegerText(shelf.perLayer) + "," + RouteWaySql(shelf.routeWay) +
                                 ");select LAST_INSERT_ID()"));
    } catch (const std::exception &error) {
        // Covers a name taken by another save after the check. Any other error propagates.
        if (IsDuplicateOf(error, "UX_ShelfList_Name")) {
            problem = EditProblem{kDuplicate, "edtShelfName"};
            return 0;
        }
        throw;
    }
}

// Returns nullopt when no shelf has the id. Numeric columns are read as strings to match the
// editor's as-typed fields.
std::optional<Shelf> LoadShelf(long long id)
{
    QueryGuard query = OpenSQL("select ShelfID,WAreaID,ShelfName,OrderPos,nX,nY,nZ,RouteWayNo from G_Cfg_ShelfList "
                               "where ShelfID = " + std::to_string(id));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    rows.First();
    Shelf shelf;
    shelf.id = rows.FieldByName("ShelfID").AsInteger();
    shelf.areaId = rows.FieldByName("WAreaID").AsInteger();
    shelf.name = rows.FieldByName("ShelfName").AsString();
    shelf.orderPos = rows.FieldByName("OrderPos").AsString();
    shelf.row = rows.FieldByName("nX").AsString();
    shelf.column = rows.FieldByName("nY").AsString();
    shelf.perLayer = rows.FieldByName("nZ").AsString();
    shelf.routeWay = rows.FieldByName("RouteWayNo").AsString();
    return shelf;
}

} // namespace orva::positions
