/*
 * Tests the position-editing calls (SaveArea, SaveShelf, SavePosition, the batch edit, the
 * deletions and StockTree) against the rows PositionsFixture seeds, and reads the results back
 * through SQL. Each refusal test runs a table of Case entries through one loop. The loop builds a
 * fresh object, applies the mutation and saves it. The save must return 0 with the expected
 * message and leave the table snapshot unchanged. Configuration flags are inserted into G_Cfg_Sys
 * and followed by tableCache().Refresh, so that the next save sees the new value.
 */
#include "positionsfixture.h"

#include "positions/positionstore.h"
#include "positions/shelfstore.h"
#include "positions/stocklistqueries.h"
#include "positions/warehouseareastore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using namespace orva::positions;

class EditChecksTest : public PositionsFixture
{
};

// One refusal case: a label printed when an expectation fails, a mutation applied to a freshly
// built object, and the exact message the save must report.
template <typename Value> struct Case
{
    const char *what;
    std::function<void(Value &)> change;
    std::string message;
};

// A valid new area in warehouse 1 whose number and name clash with no seeded area, so any refusal
// comes only from the case's mutation.
WarehouseArea NewArea()
{
    WarehouseArea area;
    area.warehouseId = 1;
    area.no = "D";
    area.name = "D区";
    area.type = 0;
    return area;
}

TEST_F(EditChecksTest, AreaInputIsRefusedInOrderAndNothingIsWritten)
{
    // Each mutation also breaks the field checked next; for example, the no-number case empties
    // the name too. The expected message therefore shows which check runs first. The last case
    // edits seeded area 11 and gives it area 10's number, so an edit is checked against the other
    // areas just like a new area.
    const std::vector<Case<WarehouseArea>> cases{
        {"no number", [](WarehouseArea &a) { a.no.clear(); a.name.clear(); }, "库区编号不能为空！"},
        {"no name", [](WarehouseArea &a) { a.name.clear(); }, "库区名称不能为空！"},
        {"number of another area", [](WarehouseArea &a) { a.no = "A"; a.name = "A区"; }, "库区编号重复！"},
        {"name of another area", [](WarehouseArea &a) { a.name = "A区"; }, "库区名称重复！"},
        {"an edit taking another's number", [](WarehouseArea &a) { a.id = 11; a.no = "A"; }, "库区编号重复！"},
    };
    const std::string before = snapshot("G_Cfg_WareHouseArea");
    for (const auto &c : cases) {
        WarehouseArea area = NewArea();
        c.change(area);
        std::optional<EditProblem> problem;
        // A refused save returns 0 instead of an id.
        EXPECT_EQ(SaveArea(area, problem), 0) << c.what;
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->message, c.message) << c.what;
        // An equal snapshot shows that the refusal came before any write, not after a partial one.
        EXPECT_EQ(snapshot("G_Cfg_WareHouseArea"), before) << c.what;
    }
}

// An area saved with its own name and number does not clash with itself. Names and numbers only
// need to be unique inside one warehouse, so warehouse 2 may reuse area 11's number B and its
// name.
TEST_F(EditChecksTest, AreaKeepsItsOwnNameAndNumberAndNamesRepeatAcrossWarehouses)
{
    std::optional<EditProblem> problem;
    WarehouseArea own = *LoadArea(10);
    own.remark = "靠近门口";
    EXPECT_EQ(SaveArea(own, problem), 10);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select Remark from G_Cfg_WareHouseArea where WAreaID = 10"), "靠近门口");

    WarehouseArea other = NewArea();
    other.warehouseId = 2;
    other.no = "B";
    other.name = "暂存区";
    const long long id = SaveArea(other, problem);
    EXPECT_FALSE(problem);
    // New ids come from the table's auto-increment, so they land above the highest seeded area id,
    // 20.
    EXPECT_GT(id, 20);
    EXPECT_EQ(scalar("select concat(WareHouseID,WAreaNO,WAreaName) from G_Cfg_WareHouseArea where WAreaID = " +
                     std::to_string(id)),
              "2B暂存区");
}

// With bForcePositionStock set to 1, disabling area 10 is refused, because its positions hold
// stock of 5 and 3. With the flag at 0, the same save goes through and bBlockup becomes 1.
TEST_F(EditChecksTest, DisablingAnAreaWithStockFollowsTheForcePositionStockRule)
{
    WarehouseArea area = *LoadArea(10);
    area.blockUp = true;
    std::optional<EditProblem> problem;
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('bForcePositionStock','1')");
    // Reloads the cached configuration; without this the save would still see the old flag.
    tableCache().Refresh("G_Cfg_Sys");
    SaveArea(area, problem);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, kAreaHoldsStock);
    EXPECT_EQ(scalar("select bBlockup from G_Cfg_WareHouseArea where WAreaID = 10"), "0");

    exec("update G_Cfg_Sys set CfgValue = '0' where CfgKey = 'bForcePositionStock'");
    tableCache().Refresh("G_Cfg_Sys");
    // The same problem object is passed again, and the test expects a successful save to leave it
    // empty.
    SaveArea(area, problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select bBlockup from G_Cfg_WareHouseArea where WAreaID = 10"), "1");
}

// A valid new shelf in area 10: the name A03 is free, and order, row, column and layer are
// integers. The aisle stays empty, which passes its check.
Shelf NewShelf()
{
    Shelf shelf;
    shelf.areaId = 10;
    shelf.name = "A03";
    shelf.orderPos = "3";
    shelf.row = "1";
    shelf.column = "3";
    shelf.perLayer = "5";
    return shelf;
}

TEST_F(EditChecksTest, ShelfInputIsRefusedInOrderAndNothingIsWritten)
{
    // As with areas, each case also spoils the next field checked. An empty column fails the
    // integer check, while an empty aisle passes, as the last two cases show. The final case shows
    // that shelf names are unique per warehouse, not per area: A02 sits in area 10, and a new A02
    // in area 11 of the same warehouse is refused.
    const std::vector<Case<Shelf>> cases{
        {"no name", [](Shelf &s) { s.name.clear(); s.orderPos = "x"; }, "货架不能为空！"},
        {"order", [](Shelf &s) { s.orderPos = "1.5"; s.row = "x"; }, "排序必须为整数数字！"},
        {"row", [](Shelf &s) { s.row = "一"; s.column = "x"; }, "行必须为整数数字！"},
        {"column", [](Shelf &s) { s.column = ""; s.perLayer = "x"; }, "列必须为整数数字！"},
        {"layer", [](Shelf &s) { s.perLayer = "5a"; s.routeWay = "x"; }, "层必须为整数数字！"},
        {"aisle", [](Shelf &s) { s.routeWay = "2号"; s.name = "A01"; }, "过道必须为整数数字！"},
        {"name in the warehouse", [](Shelf &s) { s.name = "A01"; }, "同仓库货架名不能重复！"},
        {"name of a shelf in another area of the warehouse", [](Shelf &s) { s.name = "A02"; s.areaId = 11; },
         "同仓库货架名不能重复！"},
    };
    const std::string before = snapshot("G_Cfg_ShelfList");
    for (const auto &c : cases) {
        Shelf shelf = NewShelf();
        c.change(shelf);
        std::optional<EditProblem> problem;
        EXPECT_EQ(SaveShelf(shelf, problem), 0) << c.what;
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->message, c.message) << c.what;
        EXPECT_EQ(snapshot("G_Cfg_ShelfList"), before) << c.what;
    }
}

TEST_F(EditChecksTest, ShelfSavesWithItsAreasWarehouseAndAnEmptyAisleAsNull)
{
    std::optional<EditProblem> problem;
    Shelf shelf = NewShelf();
    shelf.name = "A02"; // taken in warehouse 1 only
    // Area 20 belongs to warehouse 2, and the shelf takes its warehouse id from the area, as the
    // concat below checks.
    shelf.areaId = 20;
    const long long id = SaveShelf(shelf, problem);
    ASSERT_FALSE(problem) << problem->message;
    EXPECT_GT(id, 200);
    // ifnull shows that the empty aisle reached the table as NULL rather than as an empty string.
    EXPECT_EQ(scalar("select concat(WareHouseID,'|',ifnull(RouteWayNo,'NULL')) from G_Cfg_ShelfList where ShelfID = " +
                     std::to_string(id)),
              "2|NULL");

    // Saving shelf 100 under its own name A01 does not clash with itself.
    Shelf own = *LoadShelf(100);
    own.routeWay = "7";
    EXPECT_EQ(SaveShelf(own, problem), 100);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select RouteWayNo from G_Cfg_ShelfList where ShelfID = 100"), "7");
}

// Without the ShelfCanReSetAreaID flag, a changed area is dropped silently: no problem is reported
// and the shelf stays in area 10. With the flag set to 1, the shelf, its positions and their goods
// rows all move to area 11.
TEST_F(EditChecksTest, AShelfChangesItsAreaOnlyWhenTheRuleAllowsAndItsPositionsFollow)
{
    Shelf shelf = *LoadShelf(100);
    shelf.areaId = 11;
    std::optional<EditProblem> problem;
    SaveShelf(shelf, problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select WAreaID from G_Cfg_ShelfList where ShelfID = 100"), "10");

    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('ShelfCanReSetAreaID','1')");
    tableCache().Refresh("G_Cfg_Sys");
    SaveShelf(shelf, problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select WAreaID from G_Cfg_ShelfList where ShelfID = 100"), "11");
    EXPECT_EQ(scalar("select group_concat(distinct WAreaID) from G_Cfg_PositionsList where ShelfID = 100"), "11");
    EXPECT_EQ(scalar("select group_concat(distinct WAreaID) from G_Cfg_PositionGoodsList where PositionsID in (1000,1001)"), "11");
}

// A valid new position on shelf 101. Decimals such as 20.5 pass for the size fields, unlike the
// order field, which must be an integer.
Position NewPosition()
{
    Position position;
    position.shelfId = 101;
    position.name = "A02-01";
    position.orderPos = "1";
    position.length = "30";
    position.width = "20.5";
    position.height = "10";
    return position;
}

TEST_F(EditChecksTest, PositionInputIsRefusedInOrderAndNothingIsWritten)
{
    // Again each case also spoils the next field checked. "3O" holds a letter O and "1e3" uses
    // exponent notation, and both are refused as numbers. The duplicate-name case clashes with
    // position 1000 on shelf 100, so names are unique across shelves. The last case edits position
    // 1001, which holds two goods, and turns multiGoods off.
    const std::vector<Case<Position>> cases{
        {"no name", [](Position &p) { p.name.clear(); p.orderPos = "x"; }, "货位不能为空！"},
        {"order", [](Position &p) { p.orderPos = "二"; p.length = "x"; }, "顺序必须为整数数字！"},
        {"length", [](Position &p) { p.length = "3O"; p.width = "x"; }, "长度必须为数字！"},
        {"width", [](Position &p) { p.width = ""; p.height = "x"; }, "宽度必须为数字！"},
        {"height", [](Position &p) { p.height = "1e3"; p.name = "A01-01"; }, "高度必须为数字！"},
        {"name of any other position", [](Position &p) { p.name = "A01-01"; }, "货位名不能重复！"},
        {"switching a position holding two goods", [](Position &p) { p.id = 1001; p.shelfId = 100; p.multiGoods = false; },
         kSeveralGoodsNoSwitch},
    };
    const std::string before = snapshot("G_Cfg_PositionsList");
    for (const auto &c : cases) {
        Position position = NewPosition();
        c.change(position);
        std::optional<EditProblem> problem;
        EXPECT_EQ(SavePosition(position, problem), 0) << c.what;
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->message, c.message) << c.what;
        EXPECT_EQ(snapshot("G_Cfg_PositionsList"), before) << c.what;
    }
}

// Position 1000 holds a single goods row, so switching bMultiGoods from 0 to 1 is allowed.
// nHeight+0 shows the stored decimal, so 12 reads back as 12.00.
TEST_F(EditChecksTest, PositionRenamedToItsOwnNameAndOneGoodsItemSwitches)
{
    std::optional<EditProblem> problem;
    Position own = *LoadPosition(1000);
    own.multiGoods = true; // holds one goods item: the switch is allowed
    own.height = "12";
    EXPECT_EQ(SavePosition(own, problem), 1000);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select concat(bMultiGoods,'|',nHeight+0) from G_Cfg_PositionsList where PositionsID = 1000"), "1|12.00");
}

TEST_F(EditChecksTest, ANewPositionTakesItsShelfsPlaceAndCopiesTheRowsGoodsOnce)
{
    std::optional<EditProblem> problem;
    Position position = NewPosition();
    position.goodsId = 2;
    // The position takes area 10 and warehouse 1 from shelf 101. Goods 2 is written once as a
    // goods row with spec 0 and once as a base-info row.
    const long long id = SavePosition(position, problem);
    ASSERT_FALSE(problem) << problem->message;
    const std::string key = std::to_string(id);
    EXPECT_EQ(scalar("select concat(WAreaID,'|',WareHouseID,'|',nWidth+0) from G_Cfg_PositionsList where PositionsID = " + key),
              "10|1|20.50");
    EXPECT_EQ(scalar("select concat(WAreaID,'|',WareHouseID,'|',GoodsID,'|',SpecID) from G_Cfg_PositionGoodsList where "
                     "PositionsID = " + key),
              "10|1|2|0");
    EXPECT_EQ(scalar("select concat(warehouseid,'|',goodsid) from g_cfg_positionbaseInfo where positionsid = " + key), "1|2");

    // The position holds goods now: saving with another row's goods copies nothing more.
    Position again = *LoadPosition(id);
    again.goodsId = 3;
    SavePosition(again, problem);
    EXPECT_FALSE(problem);
    // Only goods 2 is present, one row in each table, so goods 3 was not added.
    EXPECT_EQ(scalar("select group_concat(GoodsID) from G_Cfg_PositionGoodsList where PositionsID = " + key), "2");
    EXPECT_EQ(scalar("select group_concat(goodsid) from g_cfg_positionbaseInfo where positionsid = " + key), "2");
}

TEST_F(EditChecksTest, TheServerKeepsNamesUniqueWhateverWroteThem)
{
    // Two workstations that both passed the check: the second write is refused by the keys, not
    // stored twice (and saves take AUTO_INCREMENT keys, never a "next free id" read first).
    const auto refused = [this](const std::string &sql) {
        // Only a statement that throws with the server's duplicate-key text counts as refused. Any
        // other error returns false, and so does a statement that succeeds.
        try {
            exec(sql);
        } catch (const std::exception &error) {
            return std::string(error.what()).find("Duplicate entry") != std::string::npos;
        }
        return false;
    };
    // Lowercase 'a01-01' clashes with the seeded A01-01, so the position-name key ignores case.
    // Shelf names clash within a warehouse: A01 placed in area 11 still collides. A02 is free in
    // warehouse 2. Area numbers and area names each clash within a warehouse.
    EXPECT_TRUE(refused("insert into G_Cfg_PositionsList(WAreaID,WareHouseID,ShelfID,PositionsName) values (10,1,101,'a01-01')"));
    EXPECT_TRUE(refused("insert into G_Cfg_ShelfList(WAreaID,WareHouseID,ShelfName) values (11,1,'A01')"));
    EXPECT_FALSE(refused("insert into G_Cfg_ShelfList(WAreaID,WareHouseID,ShelfName) values (20,2,'A02')"));
    EXPECT_TRUE(refused("insert into G_Cfg_WareHouseArea(WareHouseID,WAreaName,WAreaNO) values (1,'新区','A')"));
    EXPECT_TRUE(refused("insert into G_Cfg_WareHouseArea(WareHouseID,WAreaName,WAreaNO) values (1,'A区','N')"));

    std::optional<EditProblem> problem;
    Shelf first = NewShelf();
    Shelf second = NewShelf();
    second.name = "A04";
    const long long a = SaveShelf(first, problem);
    const long long b = SaveShelf(second, problem);
    EXPECT_GT(a, 0);
    // Two saves in a row must receive distinct ids.
    EXPECT_NE(a, b);
}

TEST_F(EditChecksTest, BatchEditSetsOnlyTheGivenFieldsAndListsPositionsWithSeveralGoods)
{
    // Every size is first set to 9, 8 and 7, so that fields the batch leaves alone can be told
    // apart from the fields it sets.
    exec("update G_Cfg_PositionsList set nLength = 9, nWidth = 8, nHeight = 7");
    PositionBatchChange change;
    change.height = "44";
    change.multiGoods = false;
    std::optional<EditProblem> problem;
    const PositionBatchResult result = SavePositionBatch({1000, 1001}, change, problem);
    EXPECT_FALSE(problem);
    // Position 1001 holds two goods, so it is skipped with a message. Its height also stays at 7,
    // which means a skipped position gets no field changed. Position 1000 gets height 44 and keeps
    // its length and width.
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(result.skipped, std::vector<std::string>{"货位A01-02下已有多个货品，所以一位多货不能相互转换"});
    EXPECT_EQ(scalar("select group_concat(concat(nLength+0,'*',nWidth+0,'*',nHeight+0,'|',bMultiGoods) order by PositionsID) "
                     "from G_Cfg_PositionsList"),
              "9.00*8.00*44.00|0,9.00*8.00*7.00|1");

    change.width = "宽";
    const std::string before = snapshot("G_Cfg_PositionsList");
    // A non-numeric width refuses the whole batch before any write, so the snapshot stays the
    // same.
    SavePositionBatch({1000}, change, problem);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "宽度必须为数字！");
    EXPECT_EQ(snapshot("G_Cfg_PositionsList"), before);
}

TEST_F(EditChecksTest, DeletionKeepsWhatSomethingRefersTo)
{
    // Area 10 still has shelves and shelf 100 still has positions, so both deletions are refused
    // with a message. Empty area 12 and empty shelf 101 are deleted, and an empty string means
    // success.
    EXPECT_EQ(DeleteArea(10), "库区下还有货架或货位，不能删除！");
    EXPECT_EQ(DeleteArea(12), "");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WareHouseArea where WAreaID = 12"), "0");
    EXPECT_EQ(DeleteShelf(100), "货架下还有货位，不能删除！");
    EXPECT_EQ(DeleteShelf(101), "");

    std::optional<EditProblem> problem;
    Position free = NewPosition();
    free.shelfId = 100;
    const long long freeId = SavePosition(free, problem);
    Position held = NewPosition();
    held.shelfId = 100;
    held.name = "A01-09";
    const long long heldId = SavePosition(held, problem);
    // A prepackaging strategy now refers to the held position.
    exec("insert into G_Cfg_PrePackaging(PrePackagingNO,PositionsID) values ('P1'," + std::to_string(heldId) + ")");

    // Only the free position is deleted: 1000 holds goods and the held one is used by a strategy.
    // The kept messages follow the order of the ids given.
    const PositionDeletion result = DeletePositions({1000, freeId, heldId});
    EXPECT_EQ(result.deleted, 1);
    EXPECT_EQ(result.kept, (std::vector<std::string>{"货位A01-01已有货品，不能删除", "货位A01-09已被预包装策略使用，不能删除"}));
    EXPECT_EQ(scalar("select group_concat(PositionsName order by PositionsName) from G_Cfg_PositionsList"),
              "A01-01,A01-02,A01-09");
}

TEST_F(EditChecksTest, TheTreeShowsActiveWarehousesAreasMarkedDisabledAndShelves)
{
    exec("update G_Cfg_WareHouseArea set bBlockup = 1 where WAreaID = 11");
    exec("update G_Cfg_WareHouseList set bBlockUp = 1 where WareHouseID = 2");
    // Disabled warehouse 2 drops out of the tree entirely, while disabled area 11 stays in it with
    // a marked caption. Areas follow OrderPos, so area 11 is the second child, and area 10's
    // second shelf is A02.
    const std::vector<StockNode> tree = StockTree();
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].caption, "主仓");
    ASSERT_EQ(tree[0].children.size(), 4u);
    EXPECT_EQ(tree[0].children[1].caption, "暂存区(停用)");
    ASSERT_EQ(tree[0].children[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[0].children[1].caption, "A02");
}

} // namespace
} // namespace orva::test
