/*
 * Tests the prepackaging store: saving strategies, adding and changing their goods details, the
 * content key kept on each strategy, the prepacked count and its log, and enabling and deleting
 * strategies. SetUp adds shelf 130 and position 1300 in area 13. It adds stock rows, two fit goods
 * and strategy 1 on position 1300 with an empty key. The date checks compare against kToday as
 * passed in, not against the clock.
 */
#include "positionsfixture.h"

#include "positions/prepackagingstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using namespace orva::positions;

// The day passed as today, so the date checks give the same result on any run.
constexpr const char *kToday = "2026-06-15";

class PrepackagingTest : public PositionsFixture
{
protected:
    void SetUp() override
    {
        PositionsFixture::SetUp();
        exec("insert into G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName) values (130,13,1,'Y01')");
        exec("insert into G_Cfg_PositionsList(PositionsID,WAreaID,WareHouseID,ShelfID,PositionsName) values "
             "(1300,13,1,130,'Y01-01')");
        exec("insert into g_stock_spec(WarehouseID,GoodsID,SpecID,Stock) values (1,1,1,10),(1,2,0,10),(1,3,0,10),(2,1,2,4)");
        exec("insert into G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) values (50,'Z50','套装'),(51,'Z51','黑色套装')");
        exec("insert into G_Goods_GoodsFitDetail(FitID,GoodsID,SpecID,GoodsCount) values (50,1,1,1),(50,2,0,2),(51,1,2,1)");
        exec("insert into G_Cfg_PrePackaging(PrePackagingId,PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime,GoodsSpecList) "
             "values (1,'YB001',1300,'2026-06-01','2026-12-31','')");
    }

    // A valid new strategy: a free number, prepacking position 1300 and a date range that ends
    // after kToday.
    PrePackagingStrategy NewStrategy()
    {
        PrePackagingStrategy s;
        s.no = "YB002";
        s.positionsId = 1300;
        s.beginDate = "2026-06-01";
        s.endDate = "2026-06-30";
        return s;
    }
    // Adds a detail to strategy 1, fails the test if it is refused, and returns the new detail id.
    long long AddGoods(long long goods, long long spec, const std::string &count, bool fit = false)
    {
        PrePackagingDetail detail{0, 1, goods, spec, fit, count};
        std::optional<EditProblem> problem;
        const long long id = AddDetail(detail, problem);
        EXPECT_FALSE(problem) << problem->message;
        return id;
    }
    std::string Key() { return scalar("select GoodsSpecList from G_Cfg_PrePackaging where PrePackagingId = 1"); }
    std::string Count() { return scalar("select GoodsCount from G_Cfg_PrePackaging where PrePackagingId = 1"); }
};

TEST_F(PrepackagingTest, StrategyChecksInOrderWriteNothing)
{
    struct Case
    {
        std::function<void(PrePackagingStrategy &)> change;
        std::string message;
    };
    // Each case also breaks a later check, so the order is: number, begin after end, end before
    // today (one day before kToday), position, and duplicate number. Position 1000 lies in area
    // 10, not in the prepacking area, and gets the same message as no position at all.
    const std::vector<Case> cases{
        {[](auto &s) { s.no.clear(); s.endDate = "2026-01-01"; }, "请输入策略编号！"},
        {[](auto &s) { s.beginDate = "2026-07-01"; s.positionsId = 0; }, "开始日期不能大于结束日期！"},
        {[](auto &s) { s.beginDate = "2026-06-01"; s.endDate = "2026-06-14"; s.positionsId = 0; }, "结束日期不能小于今天！"},
        {[](auto &s) { s.positionsId = 0; s.no = "YB001"; }, "请选择预包货位！"},
        {[](auto &s) { s.positionsId = 1000; }, "请选择预包货位！"}, // a picking area's position
        {[](auto &s) { s.no = "YB001"; }, "策略编号已存在，请重新编辑！"},
    };
    const std::string before = snapshot("G_Cfg_PrePackaging");
    for (const Case &c : cases) {
        PrePackagingStrategy s = NewStrategy();
        c.change(s);
        std::optional<EditProblem> problem;
        EXPECT_EQ(SaveStrategy(s, kToday, problem), 0) << c.message;
        ASSERT_TRUE(problem) << c.message;
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(snapshot("G_Cfg_PrePackaging"), before);
    }
    // A disabled prepacking area offers no position.
    exec("update G_Cfg_WareHouseArea set bBlockup = 1 where WAreaID = 13");
    std::optional<EditProblem> problem;
    SaveStrategy(NewStrategy(), kToday, problem);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "请选择预包货位！");
}

TEST_F(PrepackagingTest, StrategySavesAndKeepsItsOwnNumber)
{
    std::optional<EditProblem> problem;
    PrePackagingStrategy s = NewStrategy();
    s.shopList = "1,3";
    // The remark contains a single quote and must be stored exactly as given.
    s.remark = "双十一 'A'";
    const long long id = SaveStrategy(s, kToday, problem);
    ASSERT_FALSE(problem) << problem->message;
    EXPECT_GT(id, 1);
    // A new strategy starts with count 99999999 and an empty key.
    EXPECT_EQ(scalar("select concat(ShopList,'|',ReMark,'|',GoodsCount,'|',GoodsSpecList) from G_Cfg_PrePackaging where "
                     "PrePackagingId = " + std::to_string(id)),
              "1,3|双十一 'A'|99999999|");
    PrePackagingStrategy own = *LoadStrategy(1);
    own.packageId = 4;
    // Strategy 1 saved under its own number YB001 is not treated as a duplicate.
    EXPECT_EQ(SaveStrategy(own, kToday, problem), 1);
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select PackageID from G_Cfg_PrePackaging where PrePackagingId = 1"), "4");
}

TEST_F(PrepackagingTest, DetailChecksInOrder)
{
    AddGoods(2, 0, "1");
    struct Case
    {
        PrePackagingDetail detail;
        std::string message;
    };
    // Strategy 1's position is in warehouse 1. Goods 1 spec 2 has stock only in warehouse 2, and
    // fit 51 consists of that item, so both are refused. Goods 2 was already added above. The
    // count "x" in the first three cases shows that those checks run before the count check.
    const std::vector<Case> cases{
        {{0, 1, 1, 2, false, "x"}, "所选货品在当前仓库不存在！"}, // stock of spec 2 only in warehouse 2
        {{0, 1, 51, 0, true, "x"}, "所选组合装明细在当前仓库不存在！"},
        {{0, 1, 2, 0, false, "x"}, "当前策略已存在所选货品，请检查！"},
        {{0, 1, 3, 0, false, "0"}, "数量必须为大于0的整数！"},
        {{0, 1, 3, 0, false, "1.5"}, "数量必须为大于0的整数！"},
    };
    const std::string before = snapshot("G_Cfg_PrePackagingDetail");
    const std::string key = Key();
    for (const Case &c : cases) {
        std::optional<EditProblem> problem;
        EXPECT_EQ(AddDetail(c.detail, problem), 0) << c.message;
        ASSERT_TRUE(problem) << c.message;
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(snapshot("G_Cfg_PrePackagingDetail"), before);
        // A refused detail leaves the key untouched.
        EXPECT_EQ(Key(), key);
    }
}

TEST_F(PrepackagingTest, TheContentKeyFollowsEveryDetailChange)
{
    // Key entries are goods-spec-count joined by commas and sorted by goods id, whatever the order
    // of adding. Adding 3 and then 1 gives "1-1-2,3-0-1", and a fit detail joins the key the same
    // way.
    const long long three = AddGoods(3, 0, "1");
    EXPECT_EQ(Key(), "3-0-1");
    const long long one = AddGoods(1, 1, "2");
    EXPECT_EQ(Key(), "1-1-2,3-0-1");
    AddGoods(50, 0, "1", true);
    EXPECT_EQ(Key(), "1-1-2,3-0-1,50-0-1");

    std::optional<EditProblem> problem;
    ChangeDetailCount(one, "5", problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(Key(), "1-1-5,3-0-1,50-0-1");
    // A refused count change leaves both the detail and the key as they were.
    ChangeDetailCount(one, "-1", problem);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "数量必须为大于0的整数！");
    EXPECT_EQ(Key(), "1-1-5,3-0-1,50-0-1");

    DeleteDetail(three);
    EXPECT_EQ(Key(), "1-1-5,50-0-1");
}

TEST_F(PrepackagingTest, AFailingKeyRebuildTakesTheDetailChangeBackWithIt)
{
    const long long one = AddGoods(1, 1, "2");
    // The rebuild cannot write the strategy: the change of the detail must not stay either.
    exec("create trigger orva_refuse before update on G_Cfg_PrePackaging for each row "
         "signal sqlstate '45000' set message_text = 'refused'");
    std::optional<EditProblem> problem;
    EXPECT_THROW(ChangeDetailCount(one, "7", problem), std::exception);
    EXPECT_THROW(AddGoods(3, 0, "1"), std::exception);
    EXPECT_THROW(DeleteDetail(one), std::exception);
    EXPECT_EQ(scalar("select group_concat(concat(GoodsID,'-',GoodsCount)) from G_Cfg_PrePackagingDetail"), "1-2");
    EXPECT_EQ(Key(), "1-1-2");
}

TEST_F(PrepackagingTest, TheKeyHoldsAnyNumberOfDetails)
{
    // seq_1_to_N is a table from the MariaDB sequence engine. It creates stock for goods 1001 to
    // 4000 and inserts 2999 details directly, without rebuilding the key. Adding goods 4000
    // rebuilds the key from all 3000 details, so it must hold 2999 commas and not be cut short.
    exec("insert into g_stock_spec(WarehouseID,GoodsID,SpecID,Stock) select 1,seq+1000,0,1 from seq_1_to_3000");
    exec("insert into G_Cfg_PrePackagingDetail(PrePackagingId,GoodsID,SpecID,GoodsCount) select 1,seq+1000,0,1 from seq_1_to_2999");
    AddGoods(4000, 0, "1");
    const std::string key = Key();
    EXPECT_EQ(std::count(key.begin(), key.end(), ','), 2999);
    EXPECT_EQ(key.substr(key.size() - 9), ",4000-0-1");
}

TEST_F(PrepackagingTest, PrepackedQuantityRules)
{
    std::optional<EditProblem> problem;
    EXPECT_EQ(Count(), "99999999");
    // A stored 99999999 is taken as 0, so adding 10 gives 10, and the log records the operator and
    // a summary.
    ApplyCount(1, "10", "王五", problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(Count(), "10"); // a stored 99999999 counts as 0
    EXPECT_EQ(scalar("select concat(Operator,'|',summary) from g_stock_prepackage_stocklog"), "王五|预包数量:10 剩余数量：10");

    struct Case
    {
        std::string amount;
        std::string message;
    };
    // Refused amounts are a non-number, a fraction, an amount above 99999999, a result of 10 +
    // 99999990 = 100000000, which is over the limit, and 10 − 11 = −1, which is below zero. None
    // of them changes the count or adds a log row.
    const std::vector<Case> refused{
        {"abc", "预包数量必须为数字！"},
        {"2.5", "预包数量必须为数字！"},
        {"100000000", "预包数量不能大于99999999！"},
        {"99999990", "预包剩余数量不能大于99999999！"},
        {"-11", "预包剩余数量不能小于0！"},
    };
    for (const Case &c : refused) {
        ApplyCount(1, c.amount, "王五", problem);
        ASSERT_TRUE(problem) << c.amount;
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(Count(), "10");
        EXPECT_EQ(scalar("select count(*) from g_stock_prepackage_stocklog"), "1");
    }
    // Going down to exactly 0 is allowed, and then 0 + 99999989 stays under the limit.
    ApplyCount(1, "-10", "王五", problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(Count(), "0");
    ApplyCount(1, "99999989", "王五", problem);
    EXPECT_FALSE(problem);
    EXPECT_EQ(Count(), "99999989");
    EXPECT_EQ(scalar("select summary from g_stock_prepackage_stocklog order by RecID desc limit 1"),
              "预包数量:99999989 剩余数量：99999989");
}

TEST_F(PrepackagingTest, BelowZeroIsRefusedAlsoWhenTheCountChangedMeanwhile)
{
    std::optional<EditProblem> problem;
    ApplyCount(1, "5", "王五", problem);
    // CheckCount reports no problem while the stored count is 5.
    ASSERT_FALSE(CheckCount(1, "-5"));
    exec("update G_Cfg_PrePackaging set GoodsCount = 2 where PrePackagingId = 1"); // another workstation
    // The write checks again against the stored 2: 2 − 5 = −3 is refused, and no log row is added.
    ApplyCount(1, "-5", "王五", problem);
    // The check above passed on 5; the write itself refuses going to -3.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "预包剩余数量不能小于0！");
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(scalar("select count(*) from g_stock_prepackage_stocklog"), "1");
}

TEST_F(PrepackagingTest, EnablingRefusesExpiredStrategies)
{
    exec("insert into G_Cfg_PrePackaging(PrePackagingId,PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime,BblockUp) values "
         "(2,'YB-OLD',1300,'2026-01-01','2026-06-14',1),(3,'YB-NEW',1300,'2026-01-01','2026-06-15',1)");
    // Strategy 2 ended one day before kToday and strategy 3 ends on kToday. One expired strategy
    // refuses the whole enable call, so 3 stays disabled until it is enabled on its own. Disabling
    // checks no dates.
    EXPECT_EQ(SetBlockUp({2, 3}, false, kToday), std::vector<std::string>{"预包装编号:YB-OLD结束时间小于今天！"});
    EXPECT_EQ(scalar("select group_concat(BblockUp order by PrePackagingId) from G_Cfg_PrePackaging"), "0,1,1");
    EXPECT_TRUE(SetBlockUp({3}, false, kToday).empty());
    EXPECT_TRUE(SetBlockUp({1, 2}, true, kToday).empty());
    EXPECT_EQ(scalar("select group_concat(BblockUp order by PrePackagingId) from G_Cfg_PrePackaging"), "1,1,0");
}

TEST_F(PrepackagingTest, StrategiesUsedByOrdersAreDisabledAndTheOthersDeleted)
{
    exec("insert into G_Cfg_PrePackaging(PrePackagingId,PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime) values "
         "(2,'YB2',1300,'2026-01-01','2026-12-31'),(3,'YB3',1300,'2026-01-01','2026-12-31'),(4,'YB4',1300,'2026-01-01','2026-12-31')");
    AddGoods(2, 0, "1");
    exec("insert into G_Cfg_PrePackagingDetail(PrePackagingId,GoodsID,SpecID,GoodsCount) values (2,2,0,1),(3,2,0,1)");
    exec("insert into g_stock_prepackage_stocklog(PrePackagingID,summary) values (1,'x'),(2,'y')");
    exec("insert into g_trade_tradelistext(TradeID,PrePackagingId) values (1,1)");
    exec("insert into g_trade_tradelistext_his(TradeID,PrePackagingId) values (7,3)");
    // Strategy 1 is used by a current trade and 3 by a history trade, so both are disabled and
    // kept along with their details. Strategy 2 is unused and is deleted with its details and log
    // rows. Strategy 4 is not in the list and stays untouched.
    DeleteStrategies({1, 2, 3});
    EXPECT_EQ(scalar("select group_concat(concat(PrePackagingId,':',BblockUp) order by PrePackagingId) from G_Cfg_PrePackaging"),
              "1:1,3:1,4:0");
    EXPECT_EQ(scalar("select group_concat(distinct PrePackagingId order by PrePackagingId) from G_Cfg_PrePackagingDetail"), "1,3");
    EXPECT_EQ(scalar("select group_concat(PrePackagingID) from g_stock_prepackage_stocklog"), "1");
}

} // namespace
} // namespace orva::test
