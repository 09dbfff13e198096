/*
 * Tests the warehouse match conditions: the checks that produce validation messages, the parameter
 * rows and summaries each condition stores, the parsing of stored goods keys, the filling of
 * condition SQL, the manager that gives kinds to rows, the trimming of rule summaries and the
 * quoting of search keywords. Each test builds a condition from a kind descriptor, sets its
 * fields, then calls Validate or NewConditionInfo. LoadStored reads a stored info back into a
 * fresh condition, which is how the round trips are checked.
 */
#include "orva/error.h"
#include "core/conditionsql.h"
#include "core/sqlquote.h"
#include "warehouse/warehousematchcondition.h"
#include "warehouse/warehousematchconditionmanager.h"
#include "warehouse/warehouserulesearch.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// Builds a kind descriptor; tests that never fill condition SQL keep the default ParamSql.
TWarehouseMatchConditionTypeInfo Kind(int type, const std::string &name, const std::string &sql = "T")
{
    TWarehouseMatchConditionTypeInfo kind;
    kind.ConditionType = type;
    kind.ConditionName = name;
    kind.ParamSql = sql;
    return kind;
}

// The list order, not the type number, decides which free kind a new row gets (see
// KindAssignment); types 9 and 10 are not in the list.
std::vector<TWarehouseMatchConditionTypeInfo> OrdinaryKinds()
{
    return {Kind(0, "收货区域"), Kind(1, "包含货品"), Kind(2, "货品数量"), Kind(3, "货品重量"),
            Kind(4, "货品类别"), Kind(5, "货品品牌"), Kind(6, "货品标记"), Kind(7, "所在店铺"),
            Kind(8, "交易规格"), Kind(11, "平台订单标记")};
}

// Validate appends to the vector it is given, so a fresh vector here means the result holds only
// this condition's messages.
std::vector<std::string> MessagesOf(const TWarehouseMatchConditionBase &condition)
{
    std::vector<std::string> messages;
    condition.Validate(messages);
    return messages;
}

// Quantity and weight: the comparator combinations, checked in their order.
TEST(CompareCondition, ValidationTable)
{
    // w1/v1 and w2/v2 are the comparator word and value of the first and second boxes; expected is
    // the text after the condition name.
    struct Case
    {
        const char *w1, *v1, *w2, *v2;
        std::string expected; // "" = accepted
    };
    // Rows to note: 5.00001 against 5 passes because bounds are compared at four decimals, while
    // 5.0001 against 5 fails; "1e3" is not taken as a number; a blank " " counts as no value; "等于"
    // may only stand alone.
    const Case cases[] = {
        {"大于", "5", "", "", ""},
        {"大于", "1", "小于", "10", ""},
        {"小于", "10", "大于", "1", ""},
        {"大于", "5", "小于", "5", ""},                 // equal bounds are a valid range
        {"大于", "5.00001", "小于", "5", ""},           // equal at four decimals
        {"大于", "5.0001", "小于", "5", "：数量范围无效！"},
        {"大于", "10", "小于", "5", "：数量范围无效！"},
        {"小于", "5", "大于", "10", "：数量范围无效！"},
        {"大于", "abc", "", "", "：请填写有效的数量！"},
        {"", "", "小于", "1e3", "：请填写有效的数量！"},
        {"", "", "", "", "：至少选择一个比较符！"},
        {"", "7", "", "", "：至少选择一个比较符！"},
        {"大于", "", "", "", "：请填写数量！"},
        {"大于", "1", "小于", " ", "：请填写数量！"},
        {"大于", "1", "大于", "2", "：不能同时存在两个相同的比较符！"},
        {"等于", "3", "大于", "1", "：不能同时存在“等于”和其它比较符！"},
        {"小于", "3", "等于", "1", "：不能同时存在“等于”和其它比较符！"},
        {"等于", "3", "", "", ""},
    };
    for (const Case &c : cases) {
        // A fresh condition for each case, so fields from an earlier case cannot leak into the
        // next.
        TWarehouseMatchConditionGoodsCount count(Kind(2, "货品数量"));
        count.first = {c.w1, c.v1};
        count.second = {c.w2, c.v2};
        const auto messages = MessagesOf(count);
        // The trace joins the four inputs, e.g. "大于1/小于10", so a failure names its row.
        SCOPED_TRACE(std::string(c.w1) + c.v1 + "/" + c.w2 + c.v2);
        if (c.expected.empty()) {
            // gtest streams the message only when the check fails, so front() runs only on a
            // non-empty vector.
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            // A rejected case gives exactly one message: the condition name followed by the
            // expected suffix.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "货品数量" + c.expected);
        }
    }
    // Weight uses the same checks with its own word.
    TWarehouseMatchConditionGoodsWeight weight(Kind(3, "货品重量"));
    // The weight messages use "重量" where the quantity messages use "数量".
    weight.first = {"大于", "x"};
    EXPECT_EQ(MessagesOf(weight), std::vector<std::string>{"货品重量：请填写有效的重量！"});
    weight.first = {"大于", ""};
    EXPECT_EQ(MessagesOf(weight), std::vector<std::string>{"货品重量：请填写重量！"});
    weight.first = {"大于", "10"};
    weight.second = {"小于", "2"};
    EXPECT_EQ(MessagesOf(weight), std::vector<std::string>{"货品重量：重量范围无效！"});
}

TEST(CompareCondition, StoredValuesAndSummary)
{
    // In this SQL, :P1/:P2 hold the first comparison and :P3/:P4 the second; an empty :P3 makes
    // the OR branch the one that decides.
    TWarehouseMatchConditionGoodsCount count(Kind(2, "货品数量", "(q :P1 :P2 AND (:P3 = '' OR q :P3 :P4))"));
    count.first = {"大于", "5"};
    TWarehouseMatchConditionInfo info = count.NewConditionInfo();
    ASSERT_EQ(info.Details.size(), 1u);
    // The word "大于" is stored as the symbol ">"; all seven parameter slots exist, and unused ones
    // are empty.
    EXPECT_EQ(info.Details[0].Param, (std::array<std::string, 7>{">", "5", "", "", "", "", ""}));
    // Comparison kinds leave the key and the text empty and keep everything in the detail row.
    EXPECT_EQ(info.ConditionKey, "");
    EXPECT_EQ(info.ConditionText, "");
    EXPECT_EQ(info.Summary, "货品数量：> 5");
    // The arguments after the SQL are the RecID, the bOnly flag and the condition type (see
    // FillRefusesValuesThatAreNotComparisons). ":P3 =" is written as a quoted literal, here '',
    // and the bare ":P3 :P4" is written raw as blanks, so the true "'' = ''" keeps the empty
    // second comparison out.
    EXPECT_EQ(FillConditionSql(info.ConditionSql, 7, 0, 2, {info.Details[0].Param}), "(q > 5 AND ('' = '' OR q  ))");

    // Only the second row filled: stored as the first comparison.
    count.first = {"", ""};
    count.second = {"小于", "3.5"};
    // With only the second box filled, its "<" and 3.5 move into Param[0] and Param[1], and
    // Param[2] stays empty.
    info = count.NewConditionInfo();
    EXPECT_EQ(info.Details[0].Param[0], "<");
    EXPECT_EQ(info.Details[0].Param[1], "3.5");
    EXPECT_EQ(info.Details[0].Param[2], "");

    count.first = {"大于", "1"};
    count.second = {"小于", "10"};
    info = count.NewConditionInfo();
    EXPECT_EQ(info.Summary, "货品数量：> 1 且 < 10");
    // With P3 "<", the literal '<' = '' is false, so the "q < 10" branch is tested.
    EXPECT_EQ(FillConditionSql(info.ConditionSql, 7, 0, 2, {info.Details[0].Param}), "(q > 1 AND ('<' = '' OR q < 10))");

    // Reading the stored row back gives the words of the boxes.
    TWarehouseMatchConditionGoodsCount loaded(Kind(2, "货品数量"));
    // LoadStored turns the stored symbols back into the words the boxes show.
    loaded.LoadStored(info);
    EXPECT_EQ(loaded.first.word, "大于");
    EXPECT_EQ(loaded.second.word, "小于");
    EXPECT_EQ(loaded.second.value, "10");
}

// Values that become SQL text must be comparators and numbers.
TEST(ConditionSql, FillRefusesValuesThatAreNotComparisons)
{
    // One SQL text with every placeholder, so a single call shows how each one is filled.
    const std::string sql = "x :P1 :P2 :P3 = :P3 :P4 :OriRecID :bonly";
    // Trace: P1 "=" and P2 "2" are written raw, the quoted ":P3 =" becomes "'' =", the bare P3 and
    // P4 become blanks, RecID becomes 12 and bOnly becomes 1.
    EXPECT_EQ(FillConditionSql(sql, 12, 1, 3, {{"=", "2", "", "", "", "", ""}}), "x = 2 '' =   12 1");
    // A comparator with extra text, a value that is not a number, and a second comparator with no
    // value all throw OrvaError.
    EXPECT_THROW(FillConditionSql(sql, 1, 0, 2, {{"> 0 OR 1=1 --", "1", "", "", "", "", ""}}), OrvaError);
    EXPECT_THROW(FillConditionSql(sql, 1, 0, 2, {{">", "1); drop table t; --", "", "", "", "", ""}}), OrvaError);
    EXPECT_THROW(FillConditionSql(sql, 1, 0, 2, {{">", "1", "<", "", "", "", ""}}), OrvaError);
    // Other kinds take no comparison values; a negative RecID keeps the placeholder.
    EXPECT_EQ(FillConditionSql("a=:OriRecID and :bonly=1 and :P1", -1, 0, 5, {{"x'y", "", "", "", "", "", ""}}),
              "a=:OriRecID and 0=1 and :P1");
}

TEST(TradeSpecCondition, KeywordsAndLimits)
{
    TWarehouseMatchConditionGoodsTradeSpec spec(Kind(8, "交易规格"));
    // The ASCII comma and the full-width "，" both split keywords; each keyword gets its own detail
    // row, and the typed text is kept as it was.
    spec.text = "红色,XL，纯棉";
    EXPECT_TRUE(MessagesOf(spec).empty());
    const TWarehouseMatchConditionInfo info = spec.NewConditionInfo();
    ASSERT_EQ(info.Details.size(), 3u);
    EXPECT_EQ(info.Details[0].Param[0], "红色");
    EXPECT_EQ(info.Details[1].Param[0], "XL");
    EXPECT_EQ(info.Details[2].Param[0], "纯棉");
    EXPECT_EQ(info.ConditionText, "红色,XL，纯棉");
    EXPECT_EQ(info.Summary, "交易规格：红色,XL，纯棉");

    // Five keywords are accepted and a sixth is refused; text made only of separators and spaces
    // counts as no keyword.
    spec.text = "a,b，c,d，e";
    EXPECT_TRUE(MessagesOf(spec).empty());
    spec.text = "a,b，c,d，e,f";
    EXPECT_EQ(MessagesOf(spec), std::vector<std::string>{"交易规格：交易规格关键词不能超过5个！"});
    spec.text = " ，, ";
    EXPECT_EQ(MessagesOf(spec), std::vector<std::string>{"交易规格：请输入货品交易规格！"});
}

TEST(GoodsCondition, KeyRoundTripAndDamagedKeys)
{
    TWarehouseMatchConditionGoods goods(Kind(1, "包含货品"));
    EXPECT_EQ(MessagesOf(goods), std::vector<std::string>{"包含货品：请选择货品！"});
    // Each goods entry is a triple of numbers, stored one triple per detail row in Param[0..2].
    goods.goods = {{1, -1, 0}, {7, 3, 0}, {2, 0, 1}};
    goods.only = true;
    goods.shownText = "G0001[_不限规格_],G0007（红）,Z0002";
    const TWarehouseMatchConditionInfo info = goods.NewConditionInfo();
    // The key is the only flag, the relation, then each triple, all joined by "|".
    EXPECT_EQ(info.ConditionKey, "1|or|1,-1,0|7,3,0|2,0,1");
    EXPECT_EQ(info.bOnly, 1);
    EXPECT_EQ(info.Summary, "包含货品：仅包含 G0001[_不限规格_],G0007（红）,Z0002");
    ASSERT_EQ(info.Details.size(), 3u);
    EXPECT_EQ(info.Details[0].Param[1], "-1");
    EXPECT_EQ(info.Details[2].Param[2], "1");

    TWarehouseMatchConditionGoods loaded(Kind(1, "包含货品"));
    loaded.LoadStored(info);
    EXPECT_EQ(loaded.goods, goods.goods);
    EXPECT_TRUE(loaded.only);
    // A well-formed key with "and" replaces the relation.
    loaded.ParseKey("0|and|5,1,0");
    EXPECT_EQ(loaded.relation, "and");

    // A key without valid leading parts is reported whole under the rule message; a malformed
    // triple is reported alone under the goods message.
    const std::pair<std::string, std::string> damaged[] = {
        {"x", "仓库匹配规则数据异常！\n(x)"},
        {"2|or|1,1,0", "仓库匹配规则数据异常！\n(2|or|1,1,0)"},
        {"0|or|1,1", "仓库匹配规则货品数据异常！\n(1,1)"},
        {"0|or|1,1,0|a,b,c", "仓库匹配规则货品数据异常！\n(a,b,c)"},
    };
    // what() holds the message, a newline, and the offending text in parentheses.
    for (const auto &[key, message] : damaged) {
        try {
            loaded.ParseKey(key);
            ADD_FAILURE() << key;
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(ListConditions, EmptyMessagesAndStoredValues)
{
    // For each type, FindKind gives the kind and CreateWarehouseMatchCondition builds a new
    // condition, which is checked while still empty.
    TWarehouseMatchConditionManager manager(OrdinaryKinds());
    const std::pair<int, std::string> empties[] = {
        {0, "收货区域：请选择收货区域！"}, {4, "货品类别：请选择货品类别！"}, {5, "货品品牌：请选择货品品牌！"},
        {6, "货品标记：请选择货品标记！"}, {7, "所在店铺：请选择店铺！"}, {11, "平台订单标记：请选择平台订单标记！"},
    };
    for (const auto &[type, message] : empties)
        EXPECT_EQ(MessagesOf(*CreateWarehouseMatchCondition(*manager.FindKind(type))), std::vector<std::string>{message});

    TWarehouseMatchConditionGoodsClass classes(Kind(4, "货品类别"));
    // Items are (id, name, flag) triples: the names join into ConditionText and each flag is kept
    // in Param[1] of its row.
    classes.items = {{"9", "服装", "0"}, {"3", "套装", "1"}};
    classes.only = true;
    TWarehouseMatchConditionInfo info = classes.NewConditionInfo();
    EXPECT_EQ(info.ConditionText, "服装,套装");
    EXPECT_EQ(info.Details[0].Param[1], "0");
    EXPECT_EQ(info.Details[1].Param[1], "1");
    EXPECT_EQ(info.Summary, "货品类别：仅包含 服装,套装");

    // Shops have no "仅包含": the flag is never stored.
    TWarehouseMatchConditionShops shops(Kind(7, "所在店铺"));
    shops.items = {{"5", "旗舰店", ""}};
    shops.only = true;
    info = shops.NewConditionInfo();
    EXPECT_EQ(info.bOnly, 0);
    EXPECT_EQ(info.Summary, "所在店铺：旗舰店");
    TWarehouseMatchConditionShops loaded(Kind(7, "所在店铺"));
    loaded.LoadStored(info);
    // The shop items come back equal even though the only flag was dropped.
    EXPECT_EQ(loaded.items, shops.items);
}

TEST(ConditionManager, KindAssignment)
{
    TWarehouseMatchConditionManager manager(OrdinaryKinds());
    // Loading no stored conditions leaves one row of the first free kind.
    manager.Load({});
    ASSERT_EQ(manager.RowCount(), 1u);
    EXPECT_EQ(manager.Row(0).ConditionType(), 0);
    // AddRow(i) inserts below row i and takes the first kind in the list that no row uses yet,
    // here 1, then 2.
    EXPECT_EQ(manager.AddRow(0).ConditionType(), 1);
    EXPECT_EQ(manager.AddRow(1).ConditionType(), 2);
    // Changing a row's kind frees the old one for the next added row.
    manager.ChangeKind(1, 8);
    EXPECT_FALSE(manager.IsInUse(1));
    EXPECT_TRUE(manager.IsInUse(8));
    // Kind 1 is free again, so the new row below row 0 takes it and pushes the kind 8 row down to
    // index 2.
    EXPECT_EQ(manager.AddRow(0).ConditionType(), 1); // inserted below row 0
    EXPECT_EQ(manager.Row(1).ConditionType(), 1);
    EXPECT_EQ(manager.Row(2).ConditionType(), 8);
    // A kind stays in use while another row has it.
    manager.ChangeKind(3, 8);
    manager.RemoveRow(2);
    EXPECT_TRUE(manager.IsInUse(8));
    manager.RemoveRow(2);
    EXPECT_FALSE(manager.IsInUse(8));

    // With every kind in use a new row takes the first kind.
    TWarehouseMatchConditionManager small({Kind(7, "所在店铺"), Kind(0, "收货区域")});
    small.Load({});
    EXPECT_EQ(small.Row(0).ConditionType(), 7);
    EXPECT_EQ(small.AddRow().ConditionType(), 0);
    EXPECT_EQ(small.AddRow().ConditionType(), 7);

    // An unknown type leaves the manager by throwing, with the number in the message.
    try {
        manager.ChangeKind(0, 42);
        ADD_FAILURE();
    } catch (const OrvaError &error) {
        EXPECT_EQ(std::string(error.what()), "create condition error！\nConditionType not found！(42)");
    }
    // Type 12 has no condition class.
    EXPECT_THROW(CreateWarehouseMatchCondition(Kind(12, "x")), OrvaError);
}

TEST(ConditionManager, RemovingTheOnlyRowLeavesAnEmptyRowToTypeInto)
{
    TWarehouseMatchConditionManager manager(OrdinaryKinds());
    manager.Load({});
    // ChangeKind returns the new condition of the row, here the trade spec, so its text can be
    // set.
    auto &spec = dynamic_cast<TWarehouseMatchConditionGoodsTradeSpec &>(manager.ChangeKind(0, 8));
    spec.text = "红";
    // Removing the last row replaces it with an empty row of the first free kind; kind 8 is
    // released, and "红" does not carry over.
    manager.RemoveRow(0);
    ASSERT_EQ(manager.RowCount(), 1u);
    EXPECT_EQ(manager.Row(0).ConditionType(), 0); // the first kind, free again
    EXPECT_FALSE(manager.IsInUse(8));
    EXPECT_EQ(MessagesOf(manager.Row(0)), std::vector<std::string>{"收货区域：请选择收货区域！"});
    // Rows can be added below it as before.
    EXPECT_EQ(manager.AddRow(0).ConditionType(), 1);
    EXPECT_EQ(manager.RowCount(), 2u);
}

TEST(RuleSummary, JoinedAndCut)
{
    TWarehouseMatchConditionInfo a, b;
    a.Summary = "所在店铺：旗舰店";
    b.Summary = "货品数量：> 5";
    // Summaries are joined with a single space.
    EXPECT_EQ(WarehouseRuleSummary({a, b}), "所在店铺：旗舰店 货品数量：> 5");

    TWarehouseMatchConditionInfo exact;
    // 500 characters is the limit itself and is not cut.
    exact.Summary = std::string(500, 'x');
    EXPECT_EQ(WarehouseRuleSummary({exact}), exact.Summary);

    // Characters, not bytes: 600 Chinese characters become 497 and "...".
    TWarehouseMatchConditionInfo longer;
    std::string text;
    // Each "仓" is three UTF-8 bytes, so the 1800 bytes count as 600 characters; 497 of them plus
    // "..." makes 500.
    for (int i = 0; i < 600; ++i)
        text += "仓";
    longer.Summary = text;
    std::string expected;
    for (int i = 0; i < 497; ++i)
        expected += "仓";
    EXPECT_EQ(WarehouseRuleSummary({longer}), expected + "...");
}

// A typed keyword is searched for as it is: "%", "_" and a backslash match only themselves.
TEST(RuleSearch, LikePatternTakesTheKeywordLiterally)
{
    // The expected strings are C++ literals: "%" becomes \% for LIKE, and each backslash is
    // doubled again for the quoted string, so "100%" becomes '%100\\%%'. A backslash in the
    // keyword becomes four, and the apostrophe is doubled.
    const std::pair<std::string, std::string> cases[] = {
        {"浙江", "'%浙江%'"},
        {"100%", "'%100\\\\%%'"},
        {"a_b", "'%a\\\\_b%'"},
        {"C:\\x", "'%C:\\\\\\\\x%'"},
        {"O'Neil", "'%O''Neil%'"},
    };
    for (const auto &[keyword, literal] : cases)
        EXPECT_EQ(QuotedLikeContaining(keyword), literal) << keyword;
}

} // namespace
} // namespace orva::test
