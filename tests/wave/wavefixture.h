/*
 * Seeds the host database with the lookup rows the wave editors read, holds a scripted interaction
 * for each test, and turns stored scheme rows into flat strings for comparison. FullWaveSchema
 * supplies a scheme that fills every input. SetUp runs the base setup before creating the
 * interaction and inserting rows, and TearDown undoes this in reverse order.
 */
#pragma once

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "wave/waveschema.h"

#include <memory>
#include <string>

namespace orva::test {

// The host around the module with what the wave editors offer: three warehouses (one disabled),
// shops of three types, carriers, order and goods flags, goods classes, brands, stock areas and
// shelves with aisles.
class WaveFixture : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // A bBlockUp of 1 marks one disabled entry in each list: warehouse 3, and below it shop 4,
        // carrier 3 and flag 13.
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseNO,WareHouseName,bBlockUp) values "
             "(1,'W1','上海仓',0),(2,'W2','广州仓',0),(3,'W3','旧仓',1)");
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType,bBlockUp) values "
             "(1,'淘宝店','淘宝',0),(2,'天猫店','天猫',0),(3,'京东店','京东',0),(4,'旧店','淘宝',1)");
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
             "(1,'顺丰速运','SF',0,1),(2,'中通快递','ZTO',0,2),(3,'停用快递','XX',1,3)");
        // Flags 11 to 13 have FlagType 2 and flag 21 has FlagType 1; FullWaveSchema uses 11 as an
        // order flag and 21 as a goods flag.
        exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName,FontColor,BGColor,bBlockUp,OrderPos) values "
             "(11,2,'加急',255,65535,0,1),(12,2,'改址',0,16777215,0,2),(13,2,'停用标记',0,16777215,1,3),"
             "(21,1,'易碎',0,16777215,0,1)");
        exec("insert into g_goods_goodsclass(ClassID,ClassName,NewClassID) values (1,'杯具','0101'),(2,'箱包','0102')");
        exec("insert into G_Cfg_OtherList(ListType,ListValue,OrderPos) values (3,'晨光',1),(3,'山野',2)");
        // Areas 1 and 2 are in warehouse 1 and area 3 is in warehouse 2. The shelves below put
        // aisles 1 and 2 in area 1 and aisle 7 in area 3.
        exec("insert into G_Cfg_WareHouseArea(WAreaID,WareHouseID,WAreaName,WAreaNO,bBlockup) values "
             "(1,1,'拣货A区','A',0),(2,1,'暂存区','B',0),(3,2,'广州拣货区','C',0)");
        exec("insert into G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName,RouteWayNo) values "
             "(1,1,1,'A-01',1),(2,1,1,'A-02',2),(3,3,2,'C-01',7)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // Every stored column of a scheme row, "name=value|…" (CreateTime left out).
    std::string Row(const std::string &table, long long id)
    {
        // Every row with the given WaveSchemaId is appended, with no separator between rows; a
        // null field is written as the text NULL.
        orva::Dataset data = rows("select * from " + table + " where WaveSchemaId = " + std::to_string(id));
        std::string text;
        for (data.First(); !data.Eof(); data.Next())
            for (int i = 0; i < data.FieldCount(); ++i)
                if (data.ColumnAt(i).name != "CreateTime")
                    text += data.ColumnAt(i).name + "=" + (data.FieldAt(i).IsNull() ? "NULL" : data.FieldAt(i).AsString()) + "|";
        return text;
    }
    std::string ChildRows(const std::string &sql)
    {
        // Fields are joined by commas and each row ends with a semicolon, so two rows of (1,'a')
        // give "1,a;1,a;". Unlike Row, null fields are passed to AsString unchanged.
        orva::Dataset data = rows(sql);
        std::string text;
        for (data.First(); !data.Eof(); data.Next()) {
            for (int i = 0; i < data.FieldCount(); ++i)
                text += (i ? "," : "") + data.FieldAt(i).AsString();
            text += ";";
        }
        return text;
    }

    // Created in SetUp and reset in TearDown, so each test gets a fresh one.
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// A scheme that passes every check, with a value in every input.
inline WaveSchema FullWaveSchema()
{
    // Ids here match the seeded rows: warehouses 1 and 2, shops 1 and 2, carrier 1, flags 11, 12
    // and 21, class 0101, areas 1 to 3, shelf 1 and aisles 1 and 2. Each pair holds the id list
    // first and the display text second, and the descriptions print the second part.
    WaveSchema s;
    s.name = "全字段策略";
    s.pri = "7";
    s.sameShop = true;
    s.sameLogistic = false;
    s.sepSkusNum = true;
    s.sameTradeFlag = true;
    s.routeWayNo = true;
    s.bicTrade = true;
    s.singleSkuTotal = "120";
    s.multiSkusTotal = "40";
    s.restGenerate = true;
    s.exSkusKindGT = "5";
    s.exSkusTotalGT = "12";
    s.exGoodsProperty = "带电";
    // A minimum of 0 is left out of the exclusion description.
    s.sameTradeGoodsMin = "0";
    s.sameTradeGoodsSymbol = "<=";
    s.prepackage = 2;
    s.includeTradeFlag = {"0,12", "无,改址"};
    s.noPostID = true;
    s.noPositionGoods = true;
    s.haveFitGoods = true;
    s.includeRemark = true;
    s.includeCustomerRemark = true;
    s.excludeAreas = {{2, "暂存区"}};
    s.singleTradeSameRecNO = true;
    s.disMultiSpec = false;
    // First character 0 leaves the same-goods same-count switch off, since SameGoodsSameCount
    // reads only that character.
    s.extendedSwitch = "0101000000";
    WaveFilter &f = s.filter;
    f.warehouse = {"1,2", "上海仓,广州仓"};
    f.shop = {"1,2", "淘宝店,天猫店"};
    f.logistic = {"1", "顺丰速运"};
    f.tradeFlag = {"0,11", "无,加急"};
    f.province = {"上海市,浙江省", "上海市,浙江省"};
    f.goodsKindsMin = "1";
    f.goodsKindsMax = "3";
    f.goodsTotalMin = "2";
    f.goodsTotalMax = "9";
    f.goodsWeightMin = "0.5";
    f.goodsWeightMax = "1500.25";
    f.estimateWeightMin = "10";
    f.estimateWeightMax = "2000";
    f.goodsVolumeMin = "0.001";
    f.goodsVolumeMax = "3";
    f.contain = {"and", true, {{1, -1, 0, "G0001", "[_不限规格_]"}, {2, 0, 0, "G0002", ""}}, "G0001[_不限规格_],G0002"};
    f.notContain = {"or", false, {{1, 2, 0, "G0001", "黑色"}}, "G0001（黑色）"};
    f.goodsFlag = {"21", "易碎"};
    f.goodsClass = {"-1,0101", "货品分类为空（未设置分类）,杯具"};
    f.goodsBrand = {"晨光", "晨光"};
    f.tradeTimeStart = "2026-12-01 00:00:00";
    f.tradeTimeEnd = "2026-12-03 23:59:59";
    f.routeWayNo = {"1,2", "1,2"};
    f.shelf = {"1", "A-01"};
    f.exPrinted = true;
    f.shopTypes = {"淘宝", "天猫"};
    f.areas = {{1, "拣货A区"}, {3, "广州拣货区"}};
    return s;
}

} // namespace orva::test
