/*
 * Builds the seed rows that every positions test starts from, plus a text fingerprint of a table
 * for checking that a refusal wrote nothing. SetUp runs the host fixture first, then creates the
 * scripted interaction and inserts warehouses, areas, shelves, positions and goods rows. TearDown
 * releases the interaction before the host teardown, in reverse order.
 */
#include "positionsfixture.h"

namespace orva::test {

void PositionsFixture::SetUp()
{
    HostFixture::SetUp();
    interaction = std::make_unique<ScriptedInteraction>();
    exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName,OrderPos) values (1,'主仓',1),(2,'分仓',2)");
    exec("insert into G_Cfg_WareHouseArea(WAreaID,WareHouseID,WAreaName,WAreaNO,WAreaType,OrderPos,bBlockup) values "
         "(10,1,'A区','A',0,1,0),(11,1,'暂存区','B',1,2,0),(12,1,'中转区','C',2,3,0),(13,1,'预包区','Y',3,4,0),"
         "(20,2,'A区','A',0,1,0)");
    exec("insert into G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName,OrderPos,nX,nY,nZ) values "
         "(100,10,1,'A01',1,1,1,5),(101,10,1,'A02',2,1,2,5),(200,20,2,'A01',1,1,1,5)");
    exec("insert into G_Cfg_PositionsList(PositionsID,WAreaID,WareHouseID,ShelfID,PositionsName,OrderPos,bMultiGoods) values "
         "(1000,10,1,100,'A01-01',1,0),(1001,10,1,100,'A01-02',2,1)");
    // Position 1000 holds one goods row with stock 5. Position 1001 holds two: one with stock 3
    // and one with 0.
    exec("insert into G_Cfg_PositionGoodsList(WAreaID,PositionsID,WareHouseID,GoodsID,SpecID,Stock) values "
         "(10,1000,1,2,0,5),(10,1001,1,1,1,3),(10,1001,1,3,0,0)");
}

void PositionsFixture::TearDown()
{
    interaction.reset();
    HostFixture::TearDown();
}

std::string PositionsFixture::snapshot(const std::string &table)
{
    // Rows are ordered by the first column, so equal tables give equal text. Each field ends with
    // | and each row with a newline, so any added, removed or changed row alters the result.
    Dataset all = rows("select * from " + table + " order by 1");
    std::string text;
    for (all.First(); !all.Eof(); all.Next()) {
        for (int i = 0; i < all.FieldCount(); ++i)
            text += all.FieldAt(i).AsString() + "|";
        text += "\n";
    }
    return text;
}

} // namespace orva::test
