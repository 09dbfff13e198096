/*
 * Tests the trade filter list form end to end through its search panel. Each test applies inputs
 * to named filter items with the fixture's Apply, runs Search, and compares the set of trade IDs
 * shown with the set it expects. The tests cover how the panel loads, the condition each item kind
 * builds, the messages for refused input, template filling, the rights check on withheld columns
 * and description parsing. Cases sit in tables that are looped with a reset between them, so one
 * case's input does not carry into the next.
 */
#include "filterfixture.h"

#include "filters/filterdescription.h"
#include "filters/filterinfo.h"
#include "filters/filteritembase.h"
#include "filters/filterpanel.h"
#include "filters/filtertemplate.h"
#include "filters/form_tradefilterlist.h"
#include "filters/multtreefilter.h"
#include "filters/numrangefilter.h"
#include "filters/textfilter.h"

#include "filters/filtercheckerror.h"
#include "listview/commonlistview.h"
#include "orva/error.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

using Trades = std::set<long long>;

class SearchPanelTest : public FilterFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; every item is then chosen before the form opens, so the
        // panel holds 24 items here against the 22 default items that DefaultItemsTest sees.
        FilterFixture::SetUp();
        ChooseEveryItem();
        OpenForm();
    }
};

// One input per case: the item, its inputs (FilterData and values) and the orders it finds.
struct KindCase
{
    // Name of the filter item the case fills, as shown in the panel.
    const char *item;
    // FilterData text handed to Apply; "{}" means the case gives only checked values.
    const char *data;
    // Checked values, for kinds that pick from a list or tree; empty for kinds fed by FilterData
    // alone.
    std::vector<std::string> values;
    // Exact set of trade IDs the search must show.
    Trades trades;
};

TEST_F(SearchPanelTest, EveryKindTurnsItsInputsIntoAConditionThatFindsTheOrders)
{
    // An empty failure text means every configured item loaded.
    EXPECT_EQ(m_form->Panel().LoadFailures(), "");
    ASSERT_EQ(m_form->Panel().Info().Items().size(), 24u);
    EXPECT_EQ(ShownTrades(), (Trades{1, 2, 3, 4})) << "no input: every order";
    // The same item appears with different inputs. For example, the order number's full-width
    // comma and spaces split and trim the keywords. A start equal to the end without "time" still
    // finds a trade, so the whole day is searched, while "time":true makes the clock bounds count.
    // The tag "mode" switches between any and all of the checked tags.
    const std::vector<KindCase> cases = {
        {"订单编号", R"({"text":"T00"})", {}, {1, 3}},
        {"订单编号", R"({"text":"T00，1"})", {}, {1}},
        {"订单编号", R"({"text":" T00 , 3 "})", {}, {3}},
        {"订单ID", R"({"text":"2"})", {}, {2}},
        {"地址包含", R"({"text":"西湖"})", {}, {1}},
        {"对象名称", R"({"text":"zs"})", {}, {1}},
        {"货品编号[#_#]模糊", R"({"text":"G0001"})", {}, {1, 3}},
        {"货品金额", R"({"min":"100","max":"400"})", {}, {2, 3}},
        {"货品金额", R"({"min":"150","max":"150"})", {}, {2}},
        {"店铺", "{}", {"2"}, {2, 4}},
        {"物流公司", "{}", {"1", "3"}, {1, 3, 4}},
        {"下单时间", R"({"start":"2026-01-06 00:00:00","end":"2026-01-06 00:00:00"})", {}, {2}},
        {"下单时间", R"({"start":"2026-01-05 09:00:00","end":"2026-01-05 11:00:00","time":true})", {}, {1}},
        {"包含货品", "{}", {"1,-1,0,1"}, {1, 3}},
        {"包含货品", "{}", {"1,2,0,1"}, {3}},
        {"订单标记", "{}", {"101"}, {1}},
        {"包含任一货品", "{}", {"2,0,0,1", "3,0,0,1"}, {2, 3}},
        {"货品类别", "{}", {"6"}, {2, 3}},
        {"货架", "{}", {"A01"}, {1, 3}},
        {"发货仓库", "{}", {"2"}, {2, 4}},
        {"订单备注", R"({"choice":"with"})", {}, {2, 3}},
        {"订单备注", R"({"choice":"without"})", {}, {1, 4}},
        {"不含货品", "{}", {"1,-1,0,1"}, {2, 4}},
        {"不含货品", "{}", {"1,-1,0,1", "2,0,0,1"}, {4}},
        {"收货地区", "{}", {"0:浙江省"}, {1, 3}},
        {"收货地区", "{}", {"1:宁波市", "0:上海市"}, {2, 3}},
        {"订单标签", R"({"mode":"or"})", {"加急", "赠品"}, {1, 2, 3}},
        {"订单标签", R"({"mode":"and"})", {"加急", "赠品"}, {1}},
        {"订单标签", R"({"mode":"or","only":true})", {"加急"}, {2}},
        {"客户", R"({"text":"李"})", {}, {2}},
        {"发货状态", R"({"radio":2})", {}, {1, 3, 4}},
        {"发货状态", R"({"radio":3})", {}, {2}},
        {"退换原因类别", "{}", {"R1"}, {1}},
        {"统计时间", R"({"start":"2026-02-01 00:00:00","end":"2026-02-28 23:59:59"})", {}, {3}},
        {"指定仓库", R"({"choice":"yes"})", {"1"}, {1, 3}},
        {"指定仓库", R"({"choice":"no"})", {"1"}, {2, 4}},
    };
    for (const KindCase &c : cases) {
        // Resetting every item leaves only this case's item in the condition.
        m_form->Panel().Info().Reset();
        Apply(c.item, c.data, c.values);
        // On failure the generated condition is printed, so the wrong part can be seen.
        EXPECT_EQ(Search(), c.trades) << c.item << " " << c.data << " → " << m_form->List().SearchCondition();
    }
    // The streamed front() is evaluated only when the expectation fails, which means the list is
    // non-empty, so it never reads an empty vector.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// A quote, an underscore, a percent sign or a backslash typed by the user is matched as plain
// text, never as SQL syntax or a LIKE wildcard.
TEST_F(SearchPanelTest, HostileValuesMatchOnlyThemselves)
{
    const std::vector<KindCase> cases = {
        {"订单编号", R"({"text":"T0'2"})", {}, {2}},  // a quote ends no literal
        {"订单编号", R"({"text":"T_0"})", {}, {4}},   // "_" is no wildcard
        {"地址包含", R"({"text":"a\\b"})", {}, {2}},  // a backslash escapes nothing ("ab路" not found)
        {"地址包含", R"({"text":"%"})", {}, {3}},     // "%" is no wildcard
        {"地址包含", R"({"text":"文三路"})", {}, {1}},
        {"订单标签", R"({"mode":"or"})", {"a'b\\c"}, {3}},
        {"订单编号", R"({"text":"西湖区"})", {}, {}},
    };
    for (const KindCase &c : cases) {
        m_form->Panel().Info().Reset();
        Apply(c.item, c.data, c.values);
        EXPECT_EQ(Search(), c.trades) << c.item << " " << c.data << " → " << m_form->List().SearchCondition();
    }
    // A typed value outside a literal must be a number.
    EXPECT_THROW(FillFilterTemplate("t.TradeID = @P1", {{"@P1", TTemplateValue::Typed("1 or 1=1")}}, "订单ID"),
                 TFilterCheckError);
    // Worked example for the value x'_\. Inside the like pattern, the quote is doubled and the
    // underscore and backslash are escaped with backslashes (each shown doubled again by the C++
    // literal). In the plain equality only the quote is doubled and the backslash is doubled once.
    // The Sql value 'k' is placed unchanged, and the template's own % signs remain wildcards.
    EXPECT_EQ(FillFilterTemplate("a like '%@P1%' and b = '@P1' and c in (@PP)",
                                 {{"@P1", TTemplateValue::Typed("x'_\\")}, {"@PP", TTemplateValue::Sql("'k'")}}, "c"),
              "a like '%x''\\\\_\\\\\\\\%' and b = 'x''_\\\\' and c in ('k')");
}

// A refused input shows exactly one message and leaves the rows of the last good search in place.
TEST_F(SearchPanelTest, InputsThatCannotBeSearchedShowTheirMessageAndKeepTheRows)
{
    // The shop item sets the rows, {2, 4}, that every refused case must leave shown.
    Apply("店铺", "{}", {"2"});
    ASSERT_EQ(Search(), (Trades{2, 4}));
    const std::vector<std::tuple<const char *, const char *, std::vector<std::string>, std::string>> cases = {
        {"订单ID", R"({"text":"abc"})", {}, "订单ID必须为数字，请重新输入"},
        {"订单ID", R"({"text":"0"})", {}, "订单ID必须为大于等于1的数字，请重新输入"},
        {"货品金额", R"({"min":"a","max":"5"})", {}, "货品金额必须为数字，请重新输入"},
        {"货品金额", R"({"min":"","max":"5"})", {}, "货品金额必须为数字，请重新输入"},
        {"货品金额", R"({"min":"-1","max":"5"})", {}, "货品金额不得小于0，请重新输入"},
        {"货品金额", R"({"min":"10","max":"5"})", {}, "货品金额，数量上限小于下限，请重新输入"},
        {"下单时间", R"({"end":"2026-01-06 00:00:00"})", {}, "下单时间的起始时间必须选择时间"},
        {"下单时间", R"({"start":"2026-01-06 00:00:00"})", {}, "下单时间的结束时间必须选择时间"},
        {"下单时间", R"({"start":"2026-01-07 00:00:00","end":"2026-01-06 00:00:00"})", {},
         "下单时间的起始时间必须小于截止时间，请重新选择"},
        {"订单标签", R"({"mode":"or"})",
         {"加急", "赠品", "X01", "X02", "X03", "X04", "X05", "X06", "X07", "X08", "X09"}, "最大允许勾选条数为10"},
    };
    for (const auto &[item, data, values, message] : cases) {
        m_interaction->ClearMessages();
        Apply(item, data, values);
        EXPECT_EQ(Search(), (Trades{2, 4})) << item << " " << data;
        EXPECT_EQ(Messages(), std::vector<std::string>{message}) << item << " " << data;
        // Only the case's item is reset, so the shop filter stays applied for the next case.
        Item(item).Reset();
    }
    // Ten checked values are allowed.
    m_interaction->ClearMessages();
    Apply("订单标签", R"({"mode":"or"})", {"加急", "赠品", "X01", "X02", "X03", "X04", "X05", "X06", "X07", "X08"});
    EXPECT_EQ(Search(), (Trades{2, 4}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SearchPanelTest, TypedTextAndCheckedValuesDriveTheSearch)
{
    // Real widgets are driven here instead of Apply, so the item rows must react to typed text and
    // check-state changes.
    QWidget *row = Item("订单编号").Row();
    auto *edit = row->findChild<QLineEdit *>("edtText");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("T00"));
    edit->insert(QStringLiteral("，")); // typed through an input method
    QTest::keyClicks(edit, QStringLiteral("T003"));
    // Only trade 3 is found, which shows the full-width comma inserted above split the text into
    // two keywords.
    EXPECT_EQ(Search(), (Trades{3}));
    // Clearing the edit drops the order-number condition, so only the tags drive the next search.
    edit->clear();
    auto *tags = Item("订单标签").Row()->findChild<QListWidget *>("lstValues");
    ASSERT_NE(tags, nullptr);
    for (int i = 0; i < tags->count(); ++i)
        if (tags->item(i)->text() == QStringLiteral("赠品"))
            tags->item(i)->setCheckState(Qt::Checked);
    EXPECT_EQ(Search(), (Trades{1, 3}));
    // The static_cast relies on this item being built as a TMultTreeFilter.
    auto *tree = static_cast<TMultTreeFilter &>(Item("收货地区")).Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *zhejiang = tree->findItems(QStringLiteral("浙江省"), Qt::MatchExactly).value(0);
    ASSERT_NE(zhejiang, nullptr);
    EXPECT_EQ(zhejiang->childCount(), 2);
    // Only the count of found trades is compared, so the test does not rely on which city is the
    // first child.
    zhejiang->child(0)->setCheckState(0, Qt::Checked);
    const Trades found = Search();
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(SearchPanelTest, AKeywordMatchingMoreGoodsThanTheRuleAllowsIsRefused)
{
    // The setting caps how many goods one keyword may match, here at 2.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('FilterGoodsMaxCount','2')");
    // The cache is refreshed so the search reads the new setting.
    tableCache().Refresh("G_Cfg_Sys");
    Apply("货品编号[#_#]模糊", R"({"text":"G000"})");
    // G000 matches more than two goods, so the search is refused and all four trades stay shown.
    EXPECT_EQ(Search(), (Trades{1, 2, 3, 4}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"：【货品编号】匹配的数据超过[2]条，请输入更精确的关键字以缩小范围"});
    Apply("货品编号[#_#]模糊", R"({"text":"G0002"})");
    EXPECT_EQ(Search(), (Trades{2}));
    // The single goods row matched by G0002 is written to client_GenGoodsIDList with reserved1 =
    // 1.
    EXPECT_EQ(scalar("select count(*) from client_GenGoodsIDList where reserved1 = 1"), "1");
    // Called with an empty name, KeywordMatchLimit gives 200 even though the setting of 2 is
    // stored.
    EXPECT_EQ(KeywordMatchLimit(""), 200);
}

TEST_F(SearchPanelTest, ANumberRangeOverAWithheldColumnIsRefused)
{
    // All rights are removed and the form is rebuilt so it opens under the reduced rights.
    limitRights({});
    m_form.reset();
    OpenForm();
    Apply("货品金额", R"({"min":"1","max":"5"})");
    Search();
    EXPECT_EQ(Messages(), std::vector<std::string>{"当前账户无权查看货品金额，所以不能根据货品金额筛选"});
    // The message is chosen from the column named in the condition. A cost-price column and a
    // price column each name their own right in the text.
    EXPECT_EQ(WithheldColumnMessage("固定成本价", "SpecFixCostPrice >= @P1"),
              "当前账户无权查看货品成本价，所以不能根据固定成本价筛选");
    EXPECT_EQ(WithheldColumnMessage("零售价", "Price_Detail >= @P1"), "当前账户无权查看货品价格，所以不能根据零售价筛选");
    // Once the listed right is granted, the amount column gives an empty message, meaning the
    // filter is not refused.
    limitRights({{2486, 1}});
    EXPECT_EQ(WithheldColumnMessage("货品金额", "t.GoodsTotal >= @P1"), "");
}

TEST_F(SearchPanelTest, AnItemThatFailsIsReportedAndTheOthersLoad)
{
    // One item uses an unknown filter type and one has a description that fails to load. Each must
    // fail alone without stopping the rest.
    exec("insert into G_Cfg_DBFilterType(FilterID,FilterType,FilterDesc) values (99,'未知种类','')");
    exec("insert into G_Cfg_DBFilterField(LogUser,FormName,FilterName,FilterSQL,FilterType,FilterDesc,OrderPos) values "
         "('测试员','TForm_TradeFilterList','怪项','1=1',99,'',100),"
         "('测试员','TForm_TradeFilterList','坏描述','1=1',1,'<maxlength>3',101)");
    m_form.reset();
    OpenForm();
    // The count is still 24, so the two bad rows add no items.
    EXPECT_EQ(m_form->Panel().Info().Items().size(), 24u);
    const std::string failures = m_form->Panel().LoadFailures();
    // rfind(…, 0) == 0 checks that failures starts with this text, while the second item's reason
    // after it is left open.
    EXPECT_EQ(failures.rfind("加载控件：怪项 出错，filtertype is unknown, filter info loading error\r\n加载控件：坏描述 出错，", 0), 0u)
        << failures;
    // The same failure text is shown once as the only message.
    EXPECT_EQ(Messages(), std::vector<std::string>{failures});
    Apply("店铺", "{}", {"1"});
    // Items that loaded still search normally after the failures.
    EXPECT_EQ(Search(), (Trades{1, 3}));
}

TEST_F(SearchPanelTest, DescriptionsReadNestedKeysAndNameParts)
{
    const TFilterDescription d("<radio1><caption>全部</caption><width>60</width></radio1><needfilter>1</needfilter>"
                               "<maxlength>5</maxlength><maxlength>9</maxlength>");
    EXPECT_EQ(d.Value("radio1/caption"), "全部");
    EXPECT_EQ(d.Value("radio1/width"), "60");
    EXPECT_TRUE(d.IsOn("needfilter"));
    // A repeated key gives its last value.
    EXPECT_EQ(d.Value("maxlength"), "9");
    EXPECT_EQ(d.Value("missing"), "");
    // SplitFilterName splits at [#_#] and trims both halves; without the marker, the second half
    // is empty.
    EXPECT_EQ(SplitFilterName(" 货品编号 [#_#] 模糊 "), (std::pair<std::string, std::string>{"货品编号", "模糊"}));
    EXPECT_EQ(SplitFilterName("店铺"), (std::pair<std::string, std::string>{"店铺", ""}));
}

// The order search on the workstation's defaults: no item of the operator on the server.
class DefaultItemsTest : public FilterFixture
{
};

// Only the workstation's default items load, including one whose description is empty, and it
// still searches.
TEST_F(DefaultItemsTest, TheDefaultItemsLoadIncludingThoseWithoutDescription)
{
    OpenForm();
    EXPECT_EQ(m_form->Panel().LoadFailures(), "");
    EXPECT_EQ(m_form->Panel().Info().Items().size(), 22u);
    EXPECT_EQ(Item("订单备注").Description().Text(), "");
    Apply("订单备注", R"({"choice":"with"})");
    EXPECT_EQ(Search(), (Trades{2, 3}));
    Apply("订单备注", R"({"choice":"any"})");
    EXPECT_EQ(Search(), (Trades{1, 2, 3, 4}));
    // "any" adds nothing, so the list's condition stays an empty string.
    EXPECT_EQ(m_form->List().SearchCondition(), "");
}

} // namespace
} // namespace orva::test
