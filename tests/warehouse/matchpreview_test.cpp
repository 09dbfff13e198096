// The warehouse match preview on the real shop database, read through the read-only reporting
// path: which rule the stored rules pick for an order, the verdict of every condition kind, the
// exceptions, a broken stored condition, and that a preview writes nothing.
#include "core/conditionsql.h"
#include "core/sqlquote.h"
#include "support/databasetest.h"
#include "warehouse/warehousematchbatch.h"
#include "warehouse/warehousematchexceptions.h"
#include "warehouse/warehousematchpreview.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orva::test {
namespace {

using namespace orva::warehousematch;

// Tests the warehouse match preview against a seeded shop database. The fixture seeds warehouses,
// shops, a second template, goods classes, flags and goods. Its helpers insert orders, order lines
// and rules, and each rule's condition SQL is filled from the kind's stored ParamSql unless a raw
// SQL is given. Each test runs WarehouseMatchPreview, either PreviewOrder for one order or
// PreviewOrders for a batch, through a ReadOnlyReader. The tests check the chosen rule, the walk
// order, explanations, exceptions and broken conditions, and compare the two paths through
// VerdictLines. The last test checks that every base table's checksum is unchanged by a preview.
struct Cond
{
    // The defaults let a case be written as a short brace list such as {2, {{">", "1"}}}, with
    // bOnly 0 and no key or raw SQL.
    Cond(int type_, std::vector<ConditionParams> details_, int bOnly_ = 0, std::string key_ = {}, std::string rawSql_ = {})
        : type(type_), details(std::move(details_)), bOnly(bOnly_), key(std::move(key_)), rawSql(std::move(rawSql_))
    {
    }
    // The ConditionType; rule() uses it to look up the kind's ParamSql template, and kind 0 is the
    // address kind built by Address().
    int type = 0;
    // Each ConditionParams becomes one conditiondetail row, and its strings are also handed to
    // FillConditionSql.
    std::vector<ConditionParams> details;
    // Goes both into the filled SQL and into the stored bOnly column; the cases use 1 for the
    // "only these" variants.
    int bOnly = 0;
    // Stored unchanged as ConditionKey; the goods cases pass a key alongside their details.
    std::string key;
    std::string rawSql; // stored as is instead of the kind's filled template
};

// Base fixture: the data shared by every test plus helpers that write orders and rules the way the
// screens store them.
class MatchPreviewTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Warehouse 3 is disabled (bBlockUp 1), so rules that send to it must be skipped.
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp) VALUES "
             "(1,'杭州仓',0),(2,'广州仓',0),(3,'旧仓',1),(4,'北京仓',0)");
        exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,bBlockUp) VALUES (1,'官网店',0),(2,'天猫店',0)");
        // Template 2 lists shops 3 and 2, so orders of shop 2 use it. Template 1 is not inserted
        // here, yet the tests expect it to exist as the default.
        exec("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,OrderPos,TemplateType) VALUES "
             "(2,'天猫模板','3,2',1,0)");
        // Class 5 has FatherID 4 and a NewClassID under class 4's, so a condition on class 4 with
        // sub-classes covers goods of class 5.
        exec("INSERT INTO g_goods_goodsclass(ClassID,ClassName,FatherID,classLevel,NewClassID) VALUES "
             "(4,'文具',0,0,'01'),(5,'笔',4,1,'0102'),(9,'食品',0,0,'02')");
        // Fit class 3 is the class of combination 902, used by the combination-class case.
        exec("INSERT INTO G_GoodsFit_Class(ClassID,ClassName) VALUES (3,'礼盒')");
        exec("INSERT INTO G_Cfg_RecordFlag(FlagID,FlagType,FlagName) VALUES (7,1,'易碎'),(8,1,'大件')");
        // Goods 901 (specifications 911, 912) and 903, combination 902: clear of the seeded goods.
        exec("INSERT INTO G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,bMultiSpec) VALUES (901,'D1001','钢笔',1),"
             "(903,'D1003','墨水',0)");
        exec("INSERT INTO G_Goods_GoodsSpec(SpecID,GoodsID,SpecName) VALUES (911,901,'黑色'),(912,901,'蓝色')");
        exec("INSERT INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName,ClassID) VALUES (902,'Z2002','礼盒装',3)");
    }

    // An order: shop, province, city, town, street; lines (goods, spec, fit, count, weight, class,
    // brand, flag, platform spec); tags.
    void order(long long id, int shop, const std::string &province, const std::string &city = "",
               const std::string &town = "", const std::string &street = "")
    {
        // Country is always 'CN' and TradeNO is 'T' followed by the id; city, town and street
        // default to empty.
        exec("INSERT INTO G_Trade_TradeList(TradeID,TradeNO,ShopID,Country,Province,City,Town,Street) VALUES ("
             + std::to_string(id) + ",'T" + std::to_string(id) + "'," + std::to_string(shop) + ",'CN'," + QuotedStr(province)
             + "," + QuotedStr(city) + "," + QuotedStr(town) + "," + QuotedStr(street) + ")");
    }
    void line(long long trade, int goods, int spec, int fit, double count, double weight, int classId = 0,
              const std::string &brand = "", int flag = 0, const std::string &platSpec = "")
    {
        // std::to_string of a double writes six decimals, e.g. 2 becomes "2.000000", which the
        // numeric columns accept.
        exec("INSERT INTO G_Trade_GoodsList(TradeID,GoodsID,SpecID,bFit,SellCount,Weight,ClassID,GoodsBrand,GoodsFlagID,"
             "PlatSpec) VALUES (" + std::to_string(trade) + "," + std::to_string(goods) + "," + std::to_string(spec) + ","
             + std::to_string(fit) + "," + std::to_string(count) + "," + std::to_string(weight) + "," + std::to_string(classId)
             + "," + QuotedStr(brand) + "," + std::to_string(flag) + "," + QuotedStr(platSpec) + ")");
    }

    // A rule stored as a save stores it: each condition's SQL is its kind's template filled with
    // the condition's RecID, bOnly and comparison values.
    void rule(long long bill, const std::string &name, long long templateId, long long warehouse, int itemType, int priority,
              bool blockedUp, const std::vector<Cond> &conditions)
    {
        // ItemType is stored unchanged; rule 14 of ChosenRuleTest uses 1 as an any-of rule, while
        // 0 is used for all-of.
        exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID,ItemType,PRI,bBlockUp) VALUES ("
             + std::to_string(bill) + "," + QuotedStr(name) + "," + std::to_string(warehouse) + "," + std::to_string(templateId)
             + "," + std::to_string(itemType) + "," + std::to_string(priority) + "," + (blockedUp ? "1" : "0") + ")");
        for (const Cond &c : conditions) {
            // Pre-increment, so RecIDs start at 1 and stay unique across every rule() call within
            // one test.
            const long long recId = ++m_nextCondition;
            std::string sql = c.rawSql;
            // A raw SQL skips the template, so tests can store broken or crafted conditions
            // exactly as written.
            if (sql.empty()) {
                const std::string paramSql = scalar(
                    "select ParamSql from g_cfg_new_warehouserule_condition_info where btype = 0 and ConditionType = "
                    + std::to_string(c.type));
                sql = FillConditionSql(paramSql, recId, c.bOnly, c.type, c.details);
            }
            exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql,ConditionKey,"
                 "ConditionText,bOnly) VALUES (" + std::to_string(recId) + "," + std::to_string(bill) + ","
                 + std::to_string(c.type) + "," + QuotedStr(sql) + "," + QuotedStr(c.key) + ",''," + std::to_string(c.bOnly)
                 + ")");
            // Each detail row is linked to its condition through OriRecID = recId.
            for (const ConditionParams &p : c.details) {
                std::string values;
                for (const std::string &v : p)
                    values += "," + QuotedStr(v);
                exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3,Param4,Param5,"
                     "Param6,Param7) VALUES (" + std::to_string(recId) + "," + std::to_string(bill) + values + ")");
            }
        }
    }

    // An address condition for China; with an empty city it holds for any city in the province, as
    // the "province" case shows with city 杭州市.
    static Cond Address(const std::string &province, const std::string &city = "")
    {
        return {0, {{"CN", province, city}}};
    }

    // The read-only path is the one PreviewWritesNothing relies on; each call builds a fresh
    // preview.
    WarehouseMatchPreview preview() { return WarehouseMatchPreview(ReadOnlyReader(dataService())); }

    long long m_nextCondition = 0;
};

// Bill ids in the order the verdict lists its rules, which is the order of the walk.
std::vector<long long> Considered(const MatchVerdict &v)
{
    std::vector<long long> ids;
    for (const RuleVerdict &r : v.rules)
        ids.push_back(r.billId);
    return ids;
}

// Rules of the default template (1) and of "天猫模板" (2, shops 3 and 2), over four warehouses
// of which "旧仓" is disabled.
class ChosenRuleTest : public MatchPreviewTest
{
protected:
    void SetUp() override
    {
        MatchPreviewTest::SetUp();
        order(101, 1, "浙江省");
        // Order 101 has a count of 2, the only order that passes rule 12's count > 1; the other
        // orders have a count of 1.
        line(101, 903, 0, 0, 2, 500);
        order(102, 1, "广东省");
        line(102, 903, 0, 0, 1, 100);
        order(103, 2, "浙江省");
        line(103, 903, 0, 0, 1, 100);
        order(104, 1, "北京市");
        line(104, 903, 0, 0, 1, 100);
        order(105, 1, "四川省");
        line(105, 903, 0, 0, 1, 100);
        order(106, 1, "浙江省");
        line(106, 903, 0, 0, 1, 100);
        // The larger id first in the table, so that the tie is decided by the id, not the row order.
        rule(11, "浙江发广州", 1, 2, 0, 10, false, {Address("浙江省")});
        // Same priority as rule 11 but a smaller BillID, so order 106 takes rule 10 and warehouse
        // 1.
        rule(10, "浙江发杭州", 1, 1, 0, 10, false, {Address("浙江省")});
        // Priority 20 outranks the two address rules: order 101 (count 2) stops here, and order
        // 106 (count 1) falls through.
        rule(12, "多件发广州", 1, 2, 0, 20, false, {{2, {{">", "1"}}}});
        // Disabled and of the highest priority among the 广东 rules, so order 102 must skip it to
        // reach rule 14.
        rule(13, "广东停用", 1, 1, 0, 30, true, {Address("广东省")});
        // Any-of with two provinces at priority 5: order 102 satisfies only the 广东省 part and is
        // still chosen.
        rule(14, "广东发广州", 1, 2, 1, 5, false, {Address("广东省"), Address("福建省")});
        // The highest priority, but its warehouse 3 is disabled, so order 105 ends unmatched.
        rule(15, "四川发旧仓", 1, 3, 0, 50, false, {Address("四川省")});
        // Of template 2, so it is only considered for shop 2's order 103, and never for orders of
        // the default template.
        rule(20, "天猫发北京", 2, 4, 0, 1, false, {Address("浙江省")});
    }
};

TEST_F(ChosenRuleTest, ChoosesTheRuleThePipelineWould)
{
    struct Case
    {
        long long trade;
        long long template_;
        long long bill;
        long long warehouse;
        const char *why;
    };
    // Trace for 102: 15 is skipped for its warehouse, 13 for being disabled, 12 fails on count 1,
    // and 10 and 11 fail on the province; 14 is chosen, sending the order to warehouse 2.
    const Case cases[] = {
        {101, 1, 12, 2, "higher priority first"},
        {106, 1, 10, 1, "tie on priority: smaller BillID"},
        {102, 1, 14, 2, "disabled rule and disabled warehouse skipped; any-of rule"},
        {103, 2, 20, 4, "template chosen by shop"},
        {104, 1, 0, 0, "no rule matches"},
        {105, 1, 0, 0, "only a rule of a disabled warehouse matches"},
    };
    // One preview object serves every call, so state kept between calls must not change later
    // verdicts.
    WarehouseMatchPreview match = preview();
    std::vector<long long> all;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const MatchVerdict v = match.PreviewOrder(c.trade);
        EXPECT_TRUE(v.orderFound);
        EXPECT_EQ(v.templateId, c.template_);
        EXPECT_EQ(v.chosenBillId, c.bill);
        EXPECT_EQ(v.warehouseId, c.warehouse);
        all.push_back(c.trade);
    }
    // The sample evaluates all orders in shared statements and must agree order by order.
    std::vector<MatchVerdict> sample;
    // The sample returns one verdict per id, in the order the ids were given, which the tradeId
    // check confirms.
    ASSERT_TRUE(match.PreviewOrders(all, sample));
    ASSERT_EQ(sample.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(sample[i].tradeId, cases[i].trade);
        EXPECT_EQ(sample[i].chosenBillId, cases[i].bill) << cases[i].why;
        EXPECT_EQ(VerdictLines(sample[i]), VerdictLines(match.PreviewOrder(cases[i].trade)));
    }
}

TEST_F(ChosenRuleTest, ListsEveryRuleConsideredInPipelineOrderWithItsReason)
{
    WarehouseMatchPreview match = preview();
    const MatchVerdict v = match.PreviewOrder(102);
    // The walk goes by priority descending and then BillID ascending: 15 (50), 13 (30), 12 (20),
    // 10 and 11 (10), then 14 (5). Rule 20 is absent because it belongs to template 2.
    EXPECT_EQ(Considered(v), (std::vector<long long>{15, 13, 12, 10, 11, 14}));
    EXPECT_EQ(v.rules[0].outcome, RuleOutcome::SkippedWarehouse);
    EXPECT_EQ(v.rules[0].skipReason, "仓库「旧仓」已停用");
    EXPECT_EQ(v.rules[1].outcome, RuleOutcome::SkippedRule);
    EXPECT_EQ(v.rules[1].skipReason, "规则已停用");
    EXPECT_EQ(v.rules[5].outcome, RuleOutcome::Chosen);
    // The chosen rule is the last one in the walk, so no rule is left unreached.
    EXPECT_EQ(v.notReached, 0);
    EXPECT_EQ(v.rules[2].explanation, "规则「多件发广州」（优先级 20）：不满足 — 货品数量 1，不满足 > 1");
    EXPECT_EQ(v.rules[5].explanation,
              "规则「广东发广州」（优先级 5）：满足 — 收货区域 广东省 ∈ {广东省}；收货区域 广东省 ∉ {福建省}");

    // The chosen rule ends the walk: the rules after it are not considered.
    const MatchVerdict first = match.PreviewOrder(101);
    // Order 101 stops at rule 12, leaving 10, 11 and 14 unreached: 3.
    EXPECT_EQ(Considered(first), (std::vector<long long>{15, 13, 12}));
    EXPECT_EQ(first.notReached, 3);

    const MatchVerdict none = match.PreviewOrder(104);
    // With no match, all six rules of template 1 are considered.
    EXPECT_EQ(none.rules.size(), 6u);
    // The first line of VerdictLines holds tab-separated fields: trade, template, chosen bill,
    // warehouse, then the text for no match.
    EXPECT_EQ(VerdictLines(none).substr(0, VerdictLines(none).find('\n')), "104\t1\t0\t0\t未匹配");
}

TEST_F(ChosenRuleTest, CancelledSampleReturnsNothing)
{
    WarehouseMatchPreview match = preview();
    // The flag is already set before the call, so the sample returns false with no verdicts at
    // all.
    std::atomic<bool> cancel{true};
    PreviewControl control;
    control.cancel = &cancel;
    std::vector<MatchVerdict> verdicts;
    EXPECT_FALSE(match.PreviewOrders({101, 102}, verdicts, control));
    EXPECT_TRUE(verdicts.empty());
}

TEST_F(ChosenRuleTest, DefaultTemplateMissingLeavesTheOrderUnmatched)
{
    // Renaming template 1 is enough to lose the default template, so the lookup depends on the
    // name; the order is still found but no rule is considered.
    exec("UPDATE g_cfg_WarehouseRuleTemplate SET TemplateName = '旧默认' WHERE WareRuleTmpID = 1");
    WarehouseMatchPreview match = preview();
    const MatchVerdict v = match.PreviewOrder(101);
    EXPECT_TRUE(v.orderFound);
    EXPECT_EQ(v.templateId, 0);
    EXPECT_EQ(v.chosenBillId, 0);
    EXPECT_TRUE(v.rules.empty());
    const MatchVerdict unknown = match.PreviewOrder(999);
    EXPECT_FALSE(unknown.orderFound);
}

// More rules than the first steps of a walk take, priorities interleaved by id: the walk reads
// them step by step in pipeline order and misses none.
TEST_F(MatchPreviewTest, WalkReadsLongRuleListsInPipelineOrder)
{
    // Forty rules in all: odd ids at priority 5 and even ids at priority 3, with only rule 40
    // matching.
    order(601, 1, "浙江省");
    line(601, 903, 0, 0, 1, 100);
    std::vector<long long> expected;
    for (long long bill = 1; bill <= 40; ++bill)
        rule(bill, "规则" + std::to_string(bill), 1, 1, 0, bill % 2 == 1 ? 5 : 3, false,
             {Address(bill == 40 ? "浙江省" : "广东省")});
    // Expected walk: the odd ids ascending, then the even ids ascending, with rule 40 last, so
    // notReached is 0.
    for (long long bill = 1; bill <= 40; bill += 2)
        expected.push_back(bill);
    for (long long bill = 2; bill <= 40; bill += 2)
        expected.push_back(bill);
    WarehouseMatchPreview match = preview();
    const MatchVerdict v = match.PreviewOrder(601);
    EXPECT_EQ(Considered(v), expected);
    EXPECT_EQ(v.chosenBillId, 40);
    EXPECT_EQ(v.notReached, 0);
    std::vector<MatchVerdict> sample;
    // The same id twice in one sample; both verdicts must show the full walk.
    ASSERT_TRUE(match.PreviewOrders({601, 601}, sample));
    EXPECT_EQ(Considered(sample[0]), expected);
    // After the walks, the cached config holds all 40 rules.
    EXPECT_EQ(match.Configs().front().rules.size(), 40u);
}

// One crafted order, every condition kind true and false.
TEST_F(MatchPreviewTest, EveryConditionKindTrueAndFalse)
{
    // The numbers the cases rely on: counts 2 + 1 = 3 and weights 1200 + 800 = 2000 over the two
    // lines.
    order(201, 1, "浙江省", "杭州市", "西湖区", "西溪街道");
    line(201, 901, 911, 0, 2, 1200, 5, "晨光", 7, "颜色:黑色 尺码:XL");
    line(201, 902, 0, 1, 1, 800, 3, "晨光", 0, "");
    exec("INSERT INTO G_Trade_TradeTagList(TradeID,TagName) VALUES (201,'加急')");
    struct Case
    {
        Cond condition;
        bool holds;
        const char *what;
    };
    const std::vector<Case> cases = {
        {Address("浙江省"), true, "province"},
        {Address("浙江省", "宁波市"), false, "other city"},
        {{0, {{"CN", "浙江省", "杭州市", "西湖区", "西溪街道"}}}, true, "down to the street"},
        {{1, {{"901", "-1", "0"}}, 0, "0|or|901,-1,0"}, true, "goods, any spec"},
        {{1, {{"901", "912", "0"}}, 0, "0|or|901,912,0"}, false, "goods, other spec"},
        {{1, {{"901", "-1", "0"}}, 1, "0|or|901,-1,0"}, false, "only these goods, but a combination too"},
        {{1, {{"901", "-1", "0"}, {"902", "0", "1"}}, 1, "0|or|901,-1,0|902,0,1"}, true, "only these goods"},
        {{1, {{"901", "-1", "0"}, {"903", "-1", "0"}}, 0, "0|and|901,-1,0|903,-1,0"}, false, "all of the goods"},
        {{2, {{">", "2"}}}, true, "count 3 > 2"},
        {{2, {{">", "3"}}}, false, "count 3 > 3"},
        {{2, {{">", "1", "<", "3"}}}, false, "count 3 within (1,3)"},
        {{2, {{"=", "3"}}}, true, "count = 3"},
        {{3, {{">", "1999"}}}, true, "weight 2000 > 1999"},
        {{3, {{"<", "2000"}}}, false, "weight 2000 < 2000"},
        {{4, {{"4", "0", "01"}}}, true, "goods class with its sub-classes"},
        {{4, {{"9", "0", "02"}}}, false, "other goods class"},
        {{4, {{"3", "1", ""}}}, true, "combination class"},
        {{4, {{"4", "0", "01"}}, 1}, false, "only the goods class, but a combination too"},
        {{5, {{"晨光"}}}, true, "brand"},
        {{5, {{"极客"}}}, false, "other brand"},
        {{5, {{"晨光"}}, 1}, true, "only the brand"},
        {{6, {{"7"}}}, true, "flag"},
        {{6, {{"8"}}}, false, "other flag"},
        {{6, {{"7"}}, 1}, false, "only the flag, but a line without it"},
        {{7, {{"1"}}}, true, "shop"},
        {{7, {{"2"}}}, false, "other shop"},
        {{8, {{"XL"}}}, true, "platform spec keyword"},
        {{8, {{"白色"}}}, false, "other keyword"},
        {{11, {{"加急"}}}, true, "tag"},
        {{11, {{"预售"}}}, false, "other tag"},
        {{11, {{"加急"}}, 1}, true, "only the tag"},
    };
    // Each case gets its own rule with id 300 + i, so billId - 300 maps a rule back to its case.
    for (std::size_t i = 0; i < cases.size(); ++i)
        rule(static_cast<long long>(300 + i), "规则" + std::to_string(i), 1, 1, 0, 0, false, {cases[i].condition});

    // The walk is bypassed: the first template's rules are read directly, and the first condition
    // of every rule is evaluated for order 201 in one batch.
    WarehouseMatchSource source(ReadOnlyReader(dataService()));
    TemplateConfig config = source.ReadTemplate(source.ReadTemplates().front());
    source.ReadRulePage(config, 1000, true);
    ASSERT_EQ(config.rules.size(), cases.size());
    std::vector<const MatchCondition *> conditions;
    for (const MatchRule &r : config.rules)
        conditions.push_back(&r.conditions.front());
    ConditionBatch batch(ReadOnlyReader(dataService()));
    ConditionValues values;
    batch.Evaluate({201}, conditions, values);
    EXPECT_EQ(batch.StatementsRun(), 1); // all conditions in one statement
    for (const MatchRule &r : config.rules) {
        const Case &c = cases[static_cast<std::size_t>(r.billId - 300)];
        // Values are keyed by trade id and condition RecID.
        const ConditionValue &value = values.at({201, r.conditions.front().recId});
        EXPECT_EQ(value.verdict, c.holds ? Verdict::True : Verdict::False) << c.what << " " << value.error;
    }
}

TEST_F(MatchPreviewTest, ExplainsWithTheRulesAndTheOrdersValues)
{
    // Line weights of 12500 and 0 give a total of 12500, above the 10000 bound.
    order(201, 1, "浙江省", "杭州市");
    line(201, 901, 911, 0, 2, 12500, 5, "晨光", 7, "颜色:黑色");
    line(201, 902, 0, 1, 1, 0, 3, "晨光", 0, "");
    // An all-of rule whose class, flag and shop conditions fail, while the first three hold.
    rule(1, "华东大件", 1, 1, 0, 10, false,
         {Address("浙江省"), {3, {{">", "10000"}}}, {1, {{"901", "911", "0"}, {"903", "-1", "0"}}, 0, "0|or|901,911,0|903,-1,0"},
          {4, {{"9", "0", "02"}}}, {6, {{"8"}}}, {7, {{"2"}}}});
    const MatchVerdict v = preview().PreviewOrder(201);
    ASSERT_EQ(v.rules.size(), 1u);
    std::vector<std::string> texts;
    for (const ConditionVerdict &c : v.rules[0].conditions)
        texts.push_back(c.explanation);
    // Every condition gets an explanation, including those after the first false one.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "收货区域 浙江省 ∈ {浙江省}",
                         "货品重量 12500g > 10000g",
                         "包含货品 {D1001（黑色）, Z2002} ∈ {D1001（黑色）, D1003（不限规格）}",
                         "货品类别 {笔, 礼盒} ∉ {食品}",
                         "货品标记 易碎 ∉ {大件}",
                         "所在店铺 官网店 ∉ {天猫店}",
                     }));
    EXPECT_EQ(v.rules[0].outcome, RuleOutcome::NotSatisfied);
}

TEST_F(MatchPreviewTest, ExceptionsChangeTheWarehouseInTheirOrder)
{
    order(301, 1, "浙江省", "杭州市");
    // A weight of 6000 lies within rule exception 2's range of 5000 to 30000.
    line(301, 901, 911, 0, 1, 6000, 5, "晨光", 7);
    rule(1, "浙江发杭州", 1, 1, 0, 10, false, {Address("浙江省")});
    // Rule level: a stock kind first (undecidable here), then a weight range that holds.
    exec("INSERT INTO g_cfg_new_warehouserule_extra(RecID,BillID,WareRuleTmpID,WarehouseID,ExtraType,NewWarehouseID,"
         "WeightBegin,WeightEnd,Hintinfo,PRI) VALUES (1,1,1,1,0,4,0,0,'可订购量不足',9),(2,1,1,1,2,2,5000,30000,'货重区间',5)");
    // Warehouse level: a brand that holds too, outranked by the rule level; a group of which one
    // part fails; a flag of another warehouse.
    exec("INSERT INTO g_cfg_warehouseruleextra(RecID,WareRuleTmpID,WarehouseID,ExtraType,NewWarehouseID,GoodsBrand,"
         "GoodsFlagID,GoodsClassID,bGroup,Hintinfo,PRI) VALUES "
         "(1,1,1,5,4,'晨光',0,0,0,'货品品牌：晨光',1),(2,1,1,6,4,'',7,0,1,'货品标记：易碎',20),"
         "(3,1,1,4,4,'',0,9,1,'货品类别：食品',20),(4,1,2,6,4,'',7,0,0,'货品标记：易碎',50)");
    // GDID 3 covers goods 903, which is not in order 301; two deliveries are expected.
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryExtra(GDID,WareRuleTmpID,WarehouseID,GoodsID,SpecID,bFit,AddrDesc) VALUES "
         "(1,1,1,901,911,0,'中国-浙江省-杭州市'),(2,1,2,901,0,0,'中国-广东省'),(3,1,1,903,0,0,'中国-上海市')");
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country,Province,City,Area) VALUES "
         "(1,'CN','浙江省','杭州市',''),(2,'CN','广东省','','')");

    const MatchVerdict v = preview().PreviewOrder(301);
    EXPECT_EQ(v.chosenBillId, 1);
    EXPECT_EQ(v.warehouseId, 1);
    // Rule 1 picks warehouse 1, and the applying rule-level exception changes the final warehouse
    // to 2.
    EXPECT_EQ(v.finalWarehouseId, 2);
    EXPECT_EQ(v.finalWarehouseName, "广州仓");
    std::vector<std::pair<long long, ExceptionEffect>> effects;
    for (const ExceptionFinding &f : v.exceptions)
        effects.emplace_back(f.recId * (f.ruleLevel ? 1 : -1), f.effect);
    // Expected order: rule level first by PRI (9, 5), then warehouse level by PRI, with the two
    // PRI 20 records before PRI 1.
    EXPECT_EQ(effects, (std::vector<std::pair<long long, ExceptionEffect>>{
                           {1, ExceptionEffect::DependsOnStock},
                           {2, ExceptionEffect::Applies},
                           {-2, ExceptionEffect::DoesNotApply},
                           {-3, ExceptionEffect::DoesNotApply},
                           {-1, ExceptionEffect::Outranked},
                       }));
    ASSERT_EQ(v.deliveries.size(), 2u);
    EXPECT_EQ(v.deliveries[0].explanation,
              "货品例外配送：仓库「杭州仓」的 D1001（黑色） 只配送至 中国-浙江省-杭州市；订单收货地 浙江省-杭州市 在其中");
    // The other delivery is not for the order's destination.
    EXPECT_FALSE(v.deliveries[1].destinationListed);
}

TEST_F(MatchPreviewTest, BrokenConditionIsReportedAndTheWalkGoesOn)
{
    order(401, 1, "浙江省");
    line(401, 903, 0, 0, 1, 100);
    order(402, 1, "浙江省");
    line(402, 903, 0, 0, 1, 100);
    line(402, 903, 0, 0, 1, 100);
    // Priority 30, so it is walked first; the missing table fails whichever order runs it.
    rule(1, "坏条件", 1, 1, 0, 30, false, {{0, {}, 0, "", "EXISTS (SELECT 1 FROM no_such_table)"}});
    // All-of: the false address condition decides the rule even though its neighbour errors.
    rule(2, "坏条件和不满足", 1, 1, 0, 20, false, {{0, {}, 0, "", "no_such_column = 1"}, Address("广东省")});
    // Fails only for orders with more than one line: the server's error comes at run time.
    rule(3, "运行时出错", 1, 1, 0, 15, false,
         {{0, {}, 0, "", "(SELECT g.SellCount FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID) = 1"}});
    rule(4, "浙江发广州", 1, 2, 0, 10, false, {Address("浙江省")});

    WarehouseMatchPreview match = preview();
    std::vector<MatchVerdict> verdicts;
    ASSERT_TRUE(match.PreviewOrders({401, 402}, verdicts));
    const MatchVerdict &one = verdicts[0];
    const MatchVerdict &two = verdicts[1];
    // Rules 1 and 2 still fail or miss for order 401, and the walk goes on past them to rule 3.
    EXPECT_EQ(one.chosenBillId, 3); // one line: the condition runs and holds
    EXPECT_EQ(two.chosenBillId, 4);
    ASSERT_EQ(two.rules.size(), 4u);
    EXPECT_EQ(two.rules[0].outcome, RuleOutcome::Failed);
    EXPECT_EQ(two.rules[0].conditions[0].verdict, Verdict::Error);
    EXPECT_NE(two.rules[0].conditions[0].error.find("no_such_table"), std::string::npos) << two.rules[0].conditions[0].error;
    EXPECT_NE(two.rules[0].explanation.find("出错："), std::string::npos);
    // The false condition decides an all-of rule despite its broken neighbour.
    EXPECT_EQ(two.rules[1].outcome, RuleOutcome::NotSatisfied);
    EXPECT_EQ(two.rules[1].conditions[0].verdict, Verdict::Error);
    EXPECT_NE(two.rules[1].conditions[0].error.find("no_such_column"), std::string::npos);
    EXPECT_EQ(two.rules[1].conditions[1].verdict, Verdict::False);
    EXPECT_EQ(two.rules[2].outcome, RuleOutcome::Failed);
    // The server's own message text is matched.
    EXPECT_NE(two.rules[2].conditions[0].error.find("more than 1 row"), std::string::npos) << two.rules[2].conditions[0].error;
    // The single-order path agrees.
    EXPECT_EQ(VerdictLines(match.PreviewOrder(402)), VerdictLines(two));
}

TEST_F(MatchPreviewTest, PreviewWritesNothing)
{
    order(501, 1, "浙江省");
    line(501, 903, 0, 0, 1, 100);
    // A stored function that writes, as a hostile or careless condition might call it.
    exec("create function f_mark() returns int modifies sql data "
         "begin insert into g_cfg_warehouserule_log(logdetail) values('preview'); return 1; end");
    rule(1, "写入的条件", 1, 1, 0, 20, false, {{0, {}, 0, "", "f_mark() = 1"}});
    rule(2, "浙江发杭州", 1, 1, 0, 10, false, {Address("浙江省")});

    const auto checksums = [this] {
        // Every base table of the current schema, joined by commas, for one CHECKSUM TABLE
        // statement.
        const std::string list = scalar("select group_concat(table_name order by table_name) from information_schema.tables "
                                        "where table_schema = database() and table_type = 'BASE TABLE'");
        Dataset sums = rows("CHECKSUM TABLE " + list);
        std::vector<std::string> out;
        for (int r = 0; r < sums.PhysicalRowCount(); ++r)
            out.push_back(sums.PhysicalRow(r)[0].value_or("") + "=" + sums.PhysicalRow(r)[1].value_or("NULL"));
        return out;
    };
    const std::vector<std::string> before = checksums();
    // More than 20 tables, so the checksum list really covers the schema.
    ASSERT_GT(before.size(), 20u);
    WarehouseMatchPreview match = preview();
    const MatchVerdict v = match.PreviewOrder(501);
    std::vector<MatchVerdict> sample;
    // Unknown order 999 in a sample does not make PreviewOrders fail.
    ASSERT_TRUE(match.PreviewOrders({501, 501, 999}, sample));
    EXPECT_EQ(v.chosenBillId, 2);
    ASSERT_FALSE(v.rules.empty());
    // The writing condition ends in an error verdict, and the walk still chooses rule 2.
    EXPECT_EQ(v.rules[0].conditions[0].verdict, Verdict::Error);
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(scalar("select count(*) from g_cfg_warehouserule_log"), "0");
}

} // namespace
} // namespace orva::test
