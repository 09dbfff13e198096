/*
 * Builds the warehouse, area and shelf tree, the SQL of the position list under a tree node, and
 * the deletes of areas, shelves and positions. StockTree reads the three levels with three queries
 * and hangs each row under its parent through index maps, dropping rows whose parent was not
 * loaded. Each delete puts its "nothing refers to it" test into the delete statement itself and
 * reads row_count() in the same batch. When nothing was removed, a second query tells a missing
 * row from one still in use.
 */
#include "positions/stocklistqueries.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "positions/positionsdb.h"

#include "orva/dataset.h"

#include <map>

namespace orva::positions {

namespace {

// Joins ids with commas for an in (...) list. An empty vector gives an empty string, which
// DeletePositions never lets reach SQL.
std::string IdList(const std::vector<long long> &ids)
{
    std::string list;
    for (const long long id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// Holds only when no goods row, no base-info row and no prepackaging strategy refers to position
// p. Each clause starts with " and" so it can follow any condition.
constexpr const char *kPositionFree =
    " and not exists (select 1 from G_Cfg_PositionGoodsList g where g.PositionsID = p.PositionsID)"
    " and not exists (select 1 from g_cfg_positionbaseInfo b where b.positionsid = p.PositionsID)"
    " and not exists (select 1 from G_Cfg_PrePackaging k where k.PositionsID = p.PositionsID)";

// A size without trailing zeros: 20.50 reads "20.5", 10.00 reads "10".
std::string SizeSql(const char *field)
{
    return std::string("trim(trailing '.' from trim(trailing '0' from ") + field + "))";
}

} // namespace

std::vector<StockNode> StockTree()
{
    std::vector<StockNode> warehouses;
    std::map<long long, std::size_t> warehouseAt;
    {
        QueryGuard query = OpenSQL("select WareHouseID,WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 "
                                   "order by OrderPos,WareHouseID");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Parents are found again by index, not by pointer or reference, because later
            // push_backs may move vector elements.
            warehouseAt[rows.FieldAt(0).AsInteger()] = warehouses.size();
            warehouses.push_back({StockNodeKind::Warehouse, rows.FieldAt(0).AsInteger(), rows.FieldAt(1).AsString(), {},
                                  rows.FieldAt(1).AsString()});
        }
    }
    std::map<long long, std::pair<std::size_t, std::size_t>> areaAt;
    {
        QueryGuard query = OpenSQL("select WAreaID,WareHouseID,WAreaName,bBlockup from G_Cfg_WareHouseArea "
                                   "order by OrderPos,WAreaID");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Areas of warehouses that were not loaded (blocked-up ones) are dropped. Their
            // shelves then drop too, since those areas never enter areaAt.
            const auto it = warehouseAt.find(rows.FieldAt(1).AsInteger());
            if (it == warehouseAt.end())
                continue;
            std::string caption = rows.FieldAt(2).AsString();
            if (rows.FieldAt(3).AsInteger() != 0)
                caption += "(停用)";
            auto &areas = warehouses[it->second].children;
            areaAt[rows.FieldAt(0).AsInteger()] = {it->second, areas.size()};
            areas.push_back({StockNodeKind::Area, rows.FieldAt(0).AsInteger(), caption, {}, rows.FieldAt(2).AsString()});
        }
    }
    QueryGuard query = OpenSQL("select ShelfID,WAreaID,ShelfName from G_Cfg_ShelfList order by OrderPos,ShelfName");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const auto it = areaAt.find(rows.FieldAt(1).AsInteger());
        if (it == areaAt.end())
            continue;
        warehouses[it->second.first].children[it->second.second].children.push_back(
            {StockNodeKind::Shelf, rows.FieldAt(0).AsInteger(), rows.FieldAt(2).AsString(), {}, rows.FieldAt(2).AsString()});
    }
    return warehouses;
}

std::string PositionListSql(StockNodeKind kind, long long id, const std::string &keyword)
{
    // Indexed by the enum's value, so this order must follow Warehouse = 0, Area = 1, Shelf = 2.
    // For example, (Area, 7, "") filters on p.WAreaID = 7 with no name condition.
    static const char *const scope[] = {"p.WareHouseID", "p.WAreaID", "p.ShelfID"};
    // Left joins keep positions whose shelf or area row is missing, with those name columns null.
    std::string sql =
        "select p.PositionsID,p.PositionsName,s.ShelfName,a.WAreaName,p.OrderPos,concat(" + SizeSql("p.nLength") +
        ",'*'," + SizeSql("p.nWidth") + ",'*'," + SizeSql("p.nHeight") +
        ") SizeText,if(p.bMultiGoods=1,'√','') MultiGoodsText,"
        "(select group_concat(concat(g.GoodsNO,if(ifnull(sp.SpecName,'')='','',concat('(',sp.SpecName,')'))) "
        "order by g.GoodsNO separator ',') from G_Cfg_PositionGoodsList pg join G_Goods_GoodsList g on g.GoodsID = pg.GoodsID "
        "left join G_Goods_GoodsSpec sp on sp.SpecID = pg.SpecID where pg.PositionsID = p.PositionsID) GoodsText "
        "from G_Cfg_PositionsList p left join G_Cfg_ShelfList s on s.ShelfID = p.ShelfID "
        "left join G_Cfg_WareHouseArea a on a.WAreaID = p.WAreaID where " +
        std::string(scope[static_cast<int>(kind)]) + " = " + std::to_string(id);
    if (!keyword.empty())
        sql += " and p.PositionsName like " + QuotedLikeContaining(keyword);
    return sql + " order by p.OrderPos,p.PositionsName";
}

std::string DeleteArea(long long areaId)
{
    const std::string id = std::to_string(areaId);
    const std::string deleted =
        Scalar("delete a from G_Cfg_WareHouseArea a where a.WAreaID = " + id +
               " and not exists (select 1 from G_Cfg_ShelfList s where s.WAreaID = a.WAreaID)"
               " and not exists (select 1 from G_Cfg_PositionsList p where p.WAreaID = a.WAreaID);select row_count()");
    // row_count() is "0" when the area was missing or still had a shelf or position, and the next
    // query tells these apart. Example: area 5 with one shelf deletes nothing, still exists, and
    // gets the second message.
    if (deleted != "0")
        return std::string();
    if (!Exists("select 1 from G_Cfg_WareHouseArea where WAreaID = " + id))
        return "库区不存在，可能已被其他用户删除！";
    return "库区下还有货架或货位，不能删除！";
}

std::string DeleteShelf(long long shelfId)
{
    const std::string id = std::to_string(shelfId);
    const std::string deleted =
        Scalar("delete s from G_Cfg_ShelfList s where s.ShelfID = " + id +
               " and not exists (select 1 from G_Cfg_PositionsList p where p.ShelfID = s.ShelfID);select row_count()");
    // Same pattern as DeleteArea, with positions as the only children that block the delete.
    if (deleted != "0")
        return std::string();
    if (!Exists("select 1 from G_Cfg_ShelfList where ShelfID = " + id))
        return "货架不存在，可能已被其他用户删除！";
    return "货架下还有货位，不能删除！";
}

PositionDeletion DeletePositions(const std::vector<long long> &ids)
{
    PositionDeletion result;
    // Returning early keeps an empty list from forming "in ()".
    if (ids.empty())
        return result;
    const std::string list = IdList(ids);
    // The ones kept are named first; the delete itself checks again.
    QueryGuard query = OpenSQL(
        "select p.PositionsName,"
        "exists (select 1 from G_Cfg_PrePackaging k where k.PositionsID = p.PositionsID) bStrategy "
        "from G_Cfg_PositionsList p where p.PositionsID in (" + list + ") and not (1 = 1" + kPositionFree + ") "
        "order by p.PositionsName");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        result.kept.push_back("货位" + rows.FieldAt(0).AsString() +
                              (rows.FieldAt(1).AsInteger() != 0 ? "已被预包装策略使用，不能删除" : "已有货品，不能删除"));
    // The count comes from the delete's own row_count(), so it need not equal ids.size() minus
    // kept.size().
    result.deleted = std::stoll(Scalar("delete p from G_Cfg_PositionsList p where p.PositionsID in (" + list + ")" +
                                       kPositionFree + ";select row_count()"));
    return result;
}

} // namespace orva::positions
