/*
 * Checks the two scheme stores directly against the fixture database: a full save and load round
 * trip, how empty fields and flags are written, name lookups, failures during a save, batched
 * deletes, and the column order of the generated insert. Keys and Areas flatten goods and area
 * lists into strings so that one EXPECT_EQ compares and prints a whole list. ExpectSameFilter and
 * ExpectSameScheme compare the stored fields one by one, and tests pair them with scalar, Row and
 * ChildRows to check the raw rows.
 */
#include "wave/popularwaveschemastore.h"
#include "wave/waveschemastore.h"

#include "wavefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

using WaveStoreTest = WaveFixture;

// One "goodsId/specId/bFit/goodsNo/specName;" piece per entry in vector order, so the same goods
// in a different order compare unequal.
std::string Keys(const std::vector<WaveGoods> &goods)
{
    std::string text;
    for (const WaveGoods &g : goods)
        text += std::to_string(g.goodsId) + "/" + std::to_string(g.specId) + "/" + std::to_string(g.bFit) + "/" + g.goodsNo +
                "/" + g.specName + ";";
    return text;
}

// One "id=name;" piece per area, in order.
std::string Areas(const std::vector<WaveArea> &areas)
{
    std::string text;
    for (const WaveArea &area : areas)
        text += std::to_string(area.id) + "=" + area.name + ";";
    return text;
}

// The ten choice lists are compared by keys only; any display text they carry is not compared.
void ExpectSameFilter(const WaveFilter &a, const WaveFilter &b)
{
    for (const auto &[x, y] : std::vector<std::pair<const WaveChoice *, const WaveChoice *>>{
             {&a.warehouse, &b.warehouse}, {&a.shop, &b.shop},           {&a.logistic, &b.logistic},
             {&a.tradeFlag, &b.tradeFlag}, {&a.province, &b.province},   {&a.goodsFlag, &b.goodsFlag},
             {&a.goodsClass, &b.goodsClass}, {&a.goodsBrand, &b.goodsBrand}, {&a.routeWayNo, &b.routeWayNo},
             {&a.shelf, &b.shelf}})
        EXPECT_EQ(x->keys, y->keys);
    EXPECT_EQ(a.goodsKindsMin, b.goodsKindsMin);
    EXPECT_EQ(a.goodsKindsMax, b.goodsKindsMax);
    EXPECT_EQ(a.goodsTotalMin, b.goodsTotalMin);
    EXPECT_EQ(a.goodsTotalMax, b.goodsTotalMax);
    EXPECT_EQ(a.goodsWeightMin, b.goodsWeightMin);
    EXPECT_EQ(a.goodsWeightMax, b.goodsWeightMax);
    EXPECT_EQ(a.estimateWeightMin, b.estimateWeightMin);
    EXPECT_EQ(a.estimateWeightMax, b.estimateWeightMax);
    EXPECT_EQ(a.goodsVolumeMin, b.goodsVolumeMin);
    EXPECT_EQ(a.goodsVolumeMax, b.goodsVolumeMax);
    EXPECT_EQ(a.contain.relation, b.contain.relation);
    EXPECT_EQ(a.contain.onlyAbout, b.contain.onlyAbout);
    EXPECT_EQ(a.contain.text, b.contain.text);
    EXPECT_EQ(Keys(a.contain.goods), Keys(b.contain.goods));
    EXPECT_EQ(a.notContain.relation, b.notContain.relation);
    EXPECT_EQ(a.notContain.onlyAbout, b.notContain.onlyAbout);
    EXPECT_EQ(a.notContain.text, b.notContain.text);
    EXPECT_EQ(Keys(a.notContain.goods), Keys(b.notContain.goods));
    EXPECT_EQ(a.tradeTimeStart, b.tradeTimeStart);
    EXPECT_EQ(a.tradeTimeEnd, b.tradeTimeEnd);
    EXPECT_EQ(a.exPrinted, b.exPrinted);
    EXPECT_EQ(a.shopTypes, b.shopTypes);
    EXPECT_EQ(Areas(a.areas), Areas(b.areas));
}

// exSkusDesc and filterDesc are left out of the comparison; the tests check them separately
// against loaded values or raw row text.
void ExpectSameScheme(const WaveSchema &a, const WaveSchema &b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.pri, b.pri);
    EXPECT_EQ(a.sameShop, b.sameShop);
    EXPECT_EQ(a.sameLogistic, b.sameLogistic);
    EXPECT_EQ(a.sepSkusNum, b.sepSkusNum);
    EXPECT_EQ(a.sameTradeFlag, b.sameTradeFlag);
    EXPECT_EQ(a.routeWayNo, b.routeWayNo);
    EXPECT_EQ(a.bicTrade, b.bicTrade);
    EXPECT_EQ(a.singleSkuTotal, b.singleSkuTotal);
    EXPECT_EQ(a.multiSkusTotal, b.multiSkusTotal);
    EXPECT_EQ(a.restGenerate, b.restGenerate);
    EXPECT_EQ(a.exSkusKindGT, b.exSkusKindGT);
    EXPECT_EQ(a.exSkusTotalGT, b.exSkusTotalGT);
    EXPECT_EQ(a.exGoodsProperty, b.exGoodsProperty);
    EXPECT_EQ(a.sameTradeGoodsMin, b.sameTradeGoodsMin);
    EXPECT_EQ(a.sameTradeGoodsSymbol, b.sameTradeGoodsSymbol);
    EXPECT_EQ(a.prepackage, b.prepackage);
    EXPECT_EQ(a.includeTradeFlag.keys, b.includeTradeFlag.keys);
    EXPECT_EQ(a.noPostID, b.noPostID);
    EXPECT_EQ(a.noPositionGoods, b.noPositionGoods);
    EXPECT_EQ(a.haveFitGoods, b.haveFitGoods);
    EXPECT_EQ(a.includeRemark, b.includeRemark);
    EXPECT_EQ(a.includeCustomerRemark, b.includeCustomerRemark);
    EXPECT_EQ(Areas(a.excludeAreas), Areas(b.excludeAreas));
    EXPECT_EQ(a.singleTradeSameRecNO, b.singleTradeSameRecNO);
    EXPECT_EQ(a.disMultiSpec, b.disMultiSpec);
    EXPECT_EQ(a.extendedSwitch, b.extendedSwitch);
    ExpectSameFilter(a.filter, b.filter);
}

TEST_F(WaveStoreTest, ASchemeReadsBackFieldForFieldAndAChangeReplacesItsRows)
{
    const WaveSchema full = FullWaveSchema();
    const long long id = WaveSchemaStore::Save(full);
    ASSERT_GT(id, 0);
    const auto loaded = WaveSchemaStore::Load(id);
    ASSERT_TRUE(loaded.has_value());
    ExpectSameScheme(*loaded, full);
    // Two loads of the same row give the same exSkusDesc.
    EXPECT_EQ(loaded->exSkusDesc, WaveSchemaStore::Load(id)->exSkusDesc);
    EXPECT_NE(loaded->filterDesc.find(" 店铺类型：淘宝,天猫"), std::string::npos);
    EXPECT_EQ(scalar("select ExtendedSwitch from G_Cfg_WaveSchema where WaveSchemaId = " + std::to_string(id)), "0101000000");
    EXPECT_EQ(scalar("select bSameWareHouse from G_Cfg_WaveSchema where WaveSchemaId = " + std::to_string(id)), "1");
    // Contained goods come first, then the excluded goods row (bContainGoods 0), in RecID order.
    EXPECT_EQ(ChildRows("select bContainGoods,GoodsID,SpecID,bFit from G_Cfg_WaveSchema_FilterGoods order by RecID"),
              "1,1,-1,0;1,2,0,0;0,1,2,0;");
    // Wave scheme settings rows carry Schematype 0: valuetype 1 holds the shop types, valuetype 2
    // the areas with their names in Remark, and valuetype 3 the excluded area, with no Remark.
    EXPECT_EQ(ChildRows("select valuetype,Schemavalue,ifnull(Remark,''),Schematype from g_cfg_waveschema_ext order by RecID"),
              "1,淘宝,,0;1,天猫,,0;2,1,拣货A区,0;2,3,广州拣货区,0;3,2,暂存区,0;");

    // A second save of the loaded scheme with changes replaces the goods and settings rows.
    WaveSchema changed = *loaded;
    changed.name = "改后的策略";
    // WithSameGoodsSameCount sets only the first character, turning 0101000000 into 1101000000 as
    // checked below.
    changed.extendedSwitch = WithSameGoodsSameCount(changed.extendedSwitch, true);
    // Dropping the last contained goods leaves 1,1,-1 and the excluded 0,1,2. Clearing the areas
    // and replacing the shop types leaves just "1,京东" and the excluded area "3,2".
    changed.filter.contain.goods.pop_back();
    changed.filter.shopTypes = {"京东"};
    changed.filter.areas.clear();
    changed.filter.goodsWeightMin = "";
    changed.filter.tradeTimeEnd = "";
    // The loaded scheme keeps its id, so Save updates that row and returns the same id instead of
    // inserting a new one.
    EXPECT_EQ(WaveSchemaStore::Save(changed), id);
    const auto reloaded = WaveSchemaStore::Load(id);
    ASSERT_TRUE(reloaded.has_value());
    ExpectSameScheme(*reloaded, changed);
    EXPECT_EQ(reloaded->extendedSwitch, "1101000000");
    // Empty strings are written as NULL and not as empty text.
    EXPECT_EQ(scalar("select ifnull(FilterGoodsWeightMin,'NULL') from G_Cfg_WaveSchema"), "NULL");
    EXPECT_EQ(scalar("select ifnull(FilterTradeTimeEnd,'NULL') from G_Cfg_WaveSchema"), "NULL");
    EXPECT_EQ(ChildRows("select bContainGoods,GoodsID,SpecID from G_Cfg_WaveSchema_FilterGoods order by RecID"),
              "1,1,-1;0,1,2;");
    EXPECT_EQ(ChildRows("select valuetype,Schemavalue from g_cfg_waveschema_ext order by RecID"), "1,京东;3,2;");
}

TEST_F(WaveStoreTest, AnEmptySchemeStoresNullFiltersAndDefaults)
{
    WaveSchema s;
    s.name = "空策略";
    s.multiSkusTotal = "10";
    const long long id = WaveSchemaStore::Save(s);
    const std::string row = Row("G_Cfg_WaveSchema", id);
    // An unset numeric filter or time is stored as NULL, while bSamelogistic and bDisMultiSpec
    // default to 1 and PRI to 0; loading it back must still equal the scheme that was saved.
    for (const char *expected : {"FilterGoodsKindsMin=NULL|", "FilterGoodsVolumeMax=NULL|", "FilterEstimateWeightMin=NULL|",
                                 "FilterTradeTimeStart=NULL|", "FilterTradeTimeEnd=NULL|", "bSamelogistic=1|",
                                 "bDisMultiSpec=1|", "ExtendedSwitch=0000000000|", "PRI=0|", "ExSkusDesc=库区：无|"})
        EXPECT_NE(row.find(expected), std::string::npos) << expected << " in " << row;
    ExpectSameScheme(*WaveSchemaStore::Load(id), s);
}

TEST_F(WaveStoreTest, SameGoodsOrderCountForcesTheRemainderWave)
{
    struct Case
    {
        const char *count;
        bool box;
        const char *stored;
    };
    // The stored flag is 1 when the box is on or the count is above 0: "20" unchecked gives 1, "0"
    // unchecked gives 0, and "0" checked gives 1. Each case gets its own name built from its
    // inputs.
    for (const Case &c : {Case{"20", false, "1"}, Case{"0", false, "0"}, Case{"0", true, "1"}}) {
        WaveSchema s;
        s.name = std::string("余单") + c.count + (c.box ? "开" : "关");
        s.multiSkusTotal = "10";
        s.sameTradeGoodsMin = c.count;
        s.restGenerate = c.box;
        const long long id = WaveSchemaStore::Save(s);
        EXPECT_EQ(scalar("select bRestGenerate from G_Cfg_WaveSchema where WaveSchemaId = " + std::to_string(id)), c.stored)
            << s.name;
    }
}

TEST_F(WaveStoreTest, NamesAreUniqueButASchemeKeepsItsOwn)
{
    WaveSchema s;
    s.name = "唯一";
    s.multiSkusTotal = "5";
    const long long id = WaveSchemaStore::Save(s);
    // The second argument is an id left out of the search: 0 leaves none out, the scheme's own id
    // frees its name, and id + 1, which is no stored scheme, still finds the name taken.
    EXPECT_TRUE(WaveSchemaStore::NameTaken("唯一", 0));
    EXPECT_FALSE(WaveSchemaStore::NameTaken("唯一", id));
    EXPECT_TRUE(WaveSchemaStore::NameTaken("唯一", id + 1));
    // A name with a trailing quote is a different name; the lookup answers false instead of
    // failing on the quote.
    EXPECT_FALSE(WaveSchemaStore::NameTaken("唯一'", 0));
    PopularWaveSchema p;
    p.name = "唯一";
    p.minHotCake = "1";
    EXPECT_FALSE(PopularWaveSchemaStore::NameTaken("唯一", 0)); // the two kinds are named apart
    const long long popular = PopularWaveSchemaStore::Save(p);
    EXPECT_TRUE(PopularWaveSchemaStore::NameTaken("唯一", 0));
    EXPECT_FALSE(PopularWaveSchemaStore::NameTaken("唯一", popular));
}

TEST_F(WaveStoreTest, AFailingStatementInsideTheSaveLeavesWhatWasStored)
{
    WaveSchema old = FullWaveSchema();
    const long long id = WaveSchemaStore::Save(old);
    const std::string before = Row("G_Cfg_WaveSchema", id);
    const std::string goods = ChildRows("select * from G_Cfg_WaveSchema_FilterGoods order by RecID");
    const std::string ext = ChildRows("select * from g_cfg_waveschema_ext order by RecID");
    // The trigger refuses any ext row with valuetype 3, the excluded area, which is written after
    // the scheme row and its goods rows, so the save fails only after the earlier statements have
    // run.
    exec("create trigger refuse_wave_area before insert on g_cfg_waveschema_ext for each row "
         "begin if new.valuetype = 3 then signal sqlstate '45000' set message_text = 'area refused'; end if; end");

    WaveSchema changed = *WaveSchemaStore::Load(id);
    changed.name = "改名";
    changed.filter.contain.goods.clear();
    EXPECT_THROW(WaveSchemaStore::Save(changed), std::exception);
    // The rename and the cleared goods are both undone: the scheme row, its goods and its settings
    // rows match the snapshots taken before.
    EXPECT_EQ(Row("G_Cfg_WaveSchema", id), before);
    EXPECT_EQ(ChildRows("select * from G_Cfg_WaveSchema_FilterGoods order by RecID"), goods);
    EXPECT_EQ(ChildRows("select * from g_cfg_waveschema_ext order by RecID"), ext);

    // A new scheme whose last step fails leaves no scheme row behind: its id never left the batch.
    WaveSchema fresh = FullWaveSchema();
    fresh.name = "新策略";
    EXPECT_THROW(WaveSchemaStore::Save(fresh), std::exception);
    // Only the first scheme's row remains, and its goods rows are unchanged.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WaveSchema"), "1");
    EXPECT_EQ(ChildRows("select * from G_Cfg_WaveSchema_FilterGoods order by RecID"), goods);
}

TEST_F(WaveStoreTest, AHotSellerSavedTwiceHasOneSetOfGoodsAndSettingsRows)
{
    PopularWaveSchema p;
    p.name = "爆款";
    p.minHotCake = "50";
    p.maxGoodsKind = "2";
    p.onlyDistSingleGoodsKinds = true;
    p.filter = FullWaveSchema().filter;
    // The goods class filter is cleared before saving, so the comparison after loading leaves it
    // empty on both sides.
    p.filter.goodsClass = {};
    const long long id = PopularWaveSchemaStore::Save(p);
    auto loaded = PopularWaveSchemaStore::Load(id);
    ASSERT_TRUE(loaded.has_value());
    ExpectSameFilter(loaded->filter, p.filter);
    EXPECT_EQ(loaded->minHotCake, "50");
    EXPECT_TRUE(loaded->onlyDistSingleGoodsKinds);
    const std::string goods = ChildRows("select bContainGoods,GoodsID,SpecID,bFit from g_cfg_waveschema_popular_FilterGoods "
                                        "order by RecID");
    const std::string ext = ChildRows("select valuetype,Schemavalue,ifnull(Remark,''),Schematype from g_cfg_waveschema_ext "
                                      "order by RecID");
    EXPECT_EQ(goods, "1,1,-1,0;1,2,0,0;0,1,2,0;");
    // Only valuetypes 1 and 2 appear, all with Schematype 1; the excluded areas belong to
    // WaveSchema and not to the filter, so a hot-seller scheme writes no valuetype 3 row.
    EXPECT_EQ(ext, "1,淘宝,,1;1,天猫,,1;2,1,拣货A区,1;2,3,广州拣货区,1;");

    // Saving the loaded scheme again returns its id and leaves the goods and settings rows
    // identical, so the earlier rows are replaced and not duplicated.
    EXPECT_EQ(PopularWaveSchemaStore::Save(*loaded), id);
    EXPECT_EQ(ChildRows("select bContainGoods,GoodsID,SpecID,bFit from g_cfg_waveschema_popular_FilterGoods order by RecID"),
              goods);
    EXPECT_EQ(ChildRows("select valuetype,Schemavalue,ifnull(Remark,''),Schematype from g_cfg_waveschema_ext order by RecID"),
              ext);
}

TEST_F(WaveStoreTest, DeletingSchemesRemovesTheirRowsOfTheirKindInOneBatch)
{
    // A wave scheme and a hot-seller scheme under the same id, each with goods and settings rows.
    WaveSchema wave = FullWaveSchema();
    const long long waveId = WaveSchemaStore::Save(wave);
    wave.name = "第二";
    const long long secondId = WaveSchemaStore::Save(wave);
    PopularWaveSchema popular;
    popular.name = "爆款";
    popular.minHotCake = "5";
    popular.filter = wave.filter;
    const long long popularId = PopularWaveSchemaStore::Save(popular);
    // Each table numbers its own ids, so the first hot-seller scheme gets the same id as the first
    // wave scheme, which the rest of the test needs.
    ASSERT_EQ(popularId, waveId);

    // One batch in the order goods rows, then the ext rows of kind 0 only, then the scheme rows,
    // each using one IN list of all the ids.
    const std::string sql = WaveSchemaStore::DeleteSql({waveId, secondId});
    const std::string list = "in (" + std::to_string(waveId) + "," + std::to_string(secondId) + ")";
    EXPECT_EQ(sql, "delete from G_Cfg_WaveSchema_FilterGoods where WaveSchemaId " + list +
                       ";delete from g_cfg_waveschema_ext where Schematype = 0 and WaveSchemaId " + list +
                       ";delete from G_Cfg_WaveSchema where WaveSchemaId " + list + ";");
    WaveSchemaStore::Delete({waveId, secondId});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WaveSchema"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WaveSchema_FilterGoods"), "0");
    EXPECT_EQ(scalar("select count(*) from g_cfg_waveschema_ext where Schematype = 0"), "0");
    // The hot-seller scheme of the same id keeps its rows.
    EXPECT_EQ(scalar("select count(*) from g_cfg_waveschema_ext where Schematype = 1"), "4");
    EXPECT_EQ(scalar("select count(*) from g_cfg_waveschema_popular_FilterGoods"), "3");

    PopularWaveSchemaStore::Delete({popularId});
    for (const char *table : {"g_cfg_waveschema_popular", "g_cfg_waveschema_popular_FilterGoods", "g_cfg_waveschema_ext"})
        EXPECT_EQ(scalar(std::string("select count(*) from ") + table), "0") << table;
    // An empty id list throws instead of producing SQL.
    EXPECT_THROW(WaveSchemaStore::DeleteSql({}), std::exception);
}

TEST_F(WaveStoreTest, TheWriteListsTheColumnsInTheirOrder)
{
    const std::vector<std::string> names = WaveSchemaStore::ColumnNames();
    // The insert's column list begins with these 21 names in this order, FilterWarehouse comes
    // 22nd, and these 14 names end it.
    const std::vector<std::string> head(names.begin(), names.begin() + 21);
    EXPECT_EQ(head, (std::vector<std::string>{"WaveSchemaName", "bSameWareHouse", "bSameShop", "bBICTrade", "bSamelogistic",
                                              "bSepSkusNum", "SingleSkuTotal", "MultiSkusTotal", "bRestGenerate",
                                              "ExSkusKindGT", "ExSkusTotalGT", "ExGoodsProperty", "bSameTradeFlag",
                                              "bPrepackage", "SameTradeGoodsSymbol", "bSameTradeGoodsMin", "bNoPostID",
                                              "bNoPositionGoods", "bDisMultiSpec", "PRI", "bRouteWayNo"}));
    const std::vector<std::string> tail(names.end() - 14, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"FilterDesc", "FilterProvince", "FilterGoodsFlag", "bSingleTradeSameRecNO",
                                              "bHaveFitGoods", "FilterEstimateWeightMin", "FilterEstimateWeightMax",
                                              "bIncludeRemark", "bIncludeCustomerRemark", "IncludeTradeFlag",
                                              "ExtendedSwitch", "ExSkusDesc", "FilterGoodsClass", "FilterGoodsBrand"}));
    EXPECT_EQ(names[21], "FilterWarehouse");
    const std::string insert = WaveSchemaStore::SaveSql(FullWaveSchema());
    // rfind with position 0 tests whether the text starts with this prefix.
    EXPECT_EQ(insert.rfind("insert into G_Cfg_WaveSchema (WaveSchemaName,bSameWareHouse,bSameShop,bBICTrade,", 0), 0u);
    // The values follow the column order: after the name come bSameWareHouse 1, bSameShop 1,
    // bBICTrade 1, bSamelogistic 0, bSepSkusNum 1, SingleSkuTotal 120, MultiSkusTotal 40, and so
    // on up to PRI 7 and bRouteWayNo 1, then FilterWarehouse '1,2'.
    EXPECT_NE(insert.find(")values('全字段策略',1,1,1,0,1,120,40,1,5,12,'带电',1,2,'<=',0,1,1,0,7,1,'1,2',"),
              std::string::npos);
    const std::vector<std::string> popular = PopularWaveSchemaStore::ColumnNames();
    // The hot-seller insert has its own column order: these five names start it and these two end
    // it.
    EXPECT_EQ(std::vector<std::string>(popular.begin(), popular.begin() + 5),
              (std::vector<std::string>{"WaveSchemaName", "MinHotCake", "MaxGoodsKind", "PRI", "FilterWarehouse"}));
    EXPECT_EQ(std::vector<std::string>(popular.end() - 2, popular.end()),
              (std::vector<std::string>{"bOnlyDistSingleGoodsKinds", "FilterGoodsBrand"}));
}

} // namespace
} // namespace orva::test
