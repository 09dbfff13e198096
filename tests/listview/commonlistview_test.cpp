/*
 * Tests TCommonListView against a real QTreeView that lives inside a QWidget owned by the fixture.
 * Each test builds a list over m_view, gives it a layout made with Col, and loads rows either from
 * an in-memory Dataset made by Rows or, in ListViewDatabaseTest, from the T_LvOrders table. The
 * tests then compare what the list reports (CellText, TotalsText, CheckedKeys) with what the
 * view's model actually shows. ScriptedInteraction answers save dialogs with file names queued
 * through QueueFile and records messages and clipboard text for the assertions.
 * QAbstractItemModelTester in fatal mode aborts a test on any model-contract breach during
 * sorting, checking or refreshing.
 */
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

// Builds one layout column with a fixed width of 60; an empty caption falls back to the field
// name, so Col("Qty") is captioned "Qty".
TGridLayoutColumn Col(const std::string &field, const std::string &caption = std::string())
{
    TGridLayoutColumn column;
    column.fieldName = field;
    column.fieldCaption = caption.empty() ? field : caption;
    column.width = 60;
    return column;
}

// An in-memory dataset of text columns.
Dataset Rows(const std::vector<std::string> &fields, const std::vector<std::vector<std::string>> &values)
{
    // Each column is declared by name only, so all of them take Dataset's default column type; the
    // row values are not checked against the column count here.
    std::vector<Dataset::Column> columns;
    for (const std::string &field : fields)
        columns.push_back({field});
    Dataset data(columns);
    for (const auto &row : values) {
        Dataset::Row cells;
        for (const std::string &value : row)
            cells.emplace_back(value);
        data.AppendRow(cells);
    }
    return data;
}

// Fixture order: HostFixture is set up first and torn down last, so the interaction object, the
// form and the view exist only while host state is live.
class CommonListViewTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_ui = std::make_unique<ScriptedInteraction>();
        m_form = std::make_unique<QWidget>();
        // The view is parented to m_form, so m_form owns it and m_view dangles once m_form is
        // reset; the form-closed test relies on this.
        m_view = new QTreeView(m_form.get());
    }
    void TearDown() override
    {
        // The form and its view are destroyed before m_ui, so no view outlives the interaction
        // object it may report through.
        m_form.reset();
        m_ui.reset();
        HostFixture::TearDown();
    }

    // Reads through the list's own API up to RowCount, which counts data rows only, so the totals
    // row is never part of the result.
    std::vector<std::string> Column(TCommonListView &list, const std::string &field)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < list.RowCount(); ++row)
            cells.push_back(list.CellText(row, field));
        return cells;
    }

    // The texts the view's model shows in one column, totals row included.
    std::vector<std::string> Shown(TCommonListView &list, int column)
    {
        std::vector<std::string> cells;
        QAbstractItemModel *model = m_view->model();
        // Unlike Column, this reads the display text straight from the view's model, so a totals
        // row shows up as the last entry.
        for (int row = 0; row < model->rowCount(); ++row)
            cells.push_back(model->index(row, column).data().toString().toStdString());
        return cells;
    }

    std::unique_ptr<ScriptedInteraction> m_ui; // no real message box ever blocks a test
    std::unique_ptr<QWidget> m_form;
    QTreeView *m_view = nullptr;
};

// Clicking a header sorts by the numeric value ListCellNumber gives each cell, and the totals row
// stays below the data rows in both directions.
TEST_F(CommonListViewTest, ColumnClickSortsWithTheColumnAwareComparisonAndKeepsTotalsLast)
{
    TCommonListView list(m_view, "测试列表", {.summary = true});
    list.SetColumns({Col("ID"), Col("Rate"), Col("Amount")});
    list.SetSumFields("Amount");
    Dataset rows = Rows({"ID", "Rate", "Amount"}, {{"a", "12%", "1"},
                                                   {"b", "∞", "2"},
                                                   {"c", "-", "4"},
                                                   {"d", "√", "8"},
                                                   {"e", "3", "16"},
                                                   {"f", "0", "32"},
                                                   {"g", "-5", "64"},
                                                   {"h", "1000000", "128"}});
    list.LoadRows(rows);
    // Declared after loading, so the tester checks the model through both sorts.
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    list.ColumnClick(1); // ascending first
    // Worked values: "-" is -0.00000001, "√" is 1, "12%" is 12 and "∞" is above 1e308, so
    // ascending runs -5, -1e-8, 0, 1, 3, 12, 1000000, ∞.
    EXPECT_EQ(Column(list, "Rate"), (std::vector<std::string>{"-5", "-", "0", "√", "3", "12%", "1000000", "∞"}));
    EXPECT_EQ(Column(list, "ID"), (std::vector<std::string>{"g", "c", "f", "d", "e", "a", "h", "b"}));
    EXPECT_EQ(Shown(list, 0).back(), "（合计）");
    // 1+2+4+…+128 = 255; the sum does not change when the rows are reordered.
    EXPECT_EQ(Shown(list, 2).back(), "255");
    // Eight data rows plus one totals row.
    EXPECT_EQ(m_view->model()->rowCount(), 9);

    list.ColumnClick(1); // then descending
    // The second click on the same column reverses the order exactly.
    EXPECT_EQ(Column(list, "Rate"), (std::vector<std::string>{"∞", "1000000", "12%", "3", "√", "0", "-", "-5"}));
    EXPECT_EQ(Shown(list, 2).back(), "255");
    EXPECT_EQ(Shown(list, 0).back(), "（合计）");
}

// Each case is loaded into a fresh list over the same m_view and sorted both ways; the descending
// result must be the exact reverse of the ascending one.
TEST_F(CommonListViewTest, SortsNumbersDatesAndChineseTextByTheirKind)
{
    struct Case
    {
        std::vector<std::string> cells;
        std::vector<std::string> ascending;
    };
    // Numbers compare by value ("2e3" is 2000, so it comes after 100), date texts compare
    // chronologically with the empty cell first, Chinese names follow the pinyin order of their
    // first characters (a, li, wang, zhang), and in a mixed column the empty cell comes first,
    // then numbers by value, then text.
    const Case cases[] = {
        {{"10", "9", "100", "-1.5", "2e3"}, {"-1.5", "9", "10", "100", "2e3"}},
        {{"2026-01-02 00:00:00", "2025-12-31 23:59:59", "2026-01-01", ""},
         {"", "2025-12-31 23:59:59", "2026-01-01", "2026-01-02 00:00:00"}},
        {{"张三", "李四", "王五", "阿里"}, {"阿里", "李四", "王五", "张三"}},
        {{"b", "10", "", "a", "9"}, {"", "9", "10", "a", "b"}},
    };
    for (const Case &c : cases) {
        // Names the failing case by its first cell.
        SCOPED_TRACE(c.cells.front());
        TCommonListView list(m_view, "测试列表");
        list.SetColumns({Col("V")});
        std::vector<std::vector<std::string>> values;
        for (const std::string &cell : c.cells)
            values.push_back({cell});
        Dataset rows = Rows({"V"}, values);
        list.LoadRows(rows);
        list.SortByColumn(0, true);
        EXPECT_EQ(Column(list, "V"), c.ascending);
        list.SortByColumn(0, false);
        EXPECT_EQ(Column(list, "V"), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
    }
}

TEST_F(CommonListViewTest, TotalsRowSumsFixedTextsAndReportsACellThatIsNoNumber)
{
    TCommonListView list(m_view, "测试列表", {.summary = true});
    list.SetColumns({Col("Name", "名称"), Col("Qty"), Col("Fee"), Col("Memo")});
    list.SetSumFields("Qty,Fee");
    list.SetSumFixedText("Memo", "—");
    Dataset rows = Rows({"Name", "Qty", "Fee", "Memo"},
                        {{"甲", "1.5", "0.1", "x"}, {"乙", "2.25", "0.2", "y"}, {"丙", "", "abc", "z"}});
    // The Name column receives the totals caption because it is the first column.
    list.LoadRows(rows);
    EXPECT_EQ(list.TotalsText("Name"), "（合计）");
    // 1.5 + 2.25 = 3.75; the empty Qty cell of the third row is skipped and causes no error.
    EXPECT_EQ(list.TotalsText("Qty"), "3.75");
    // A single cell that is not a number replaces the whole sum with a marker that quotes that
    // cell, and the marker starts with a space.
    EXPECT_EQ(list.TotalsText("Fee"), " 异常数据[abc]");
    EXPECT_EQ(list.TotalsText("Memo"), "—");
    // nothing of the rows is lost
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(Column(list, "Fee"), (std::vector<std::string>{"0.1", "0.2", "abc"}));
    // the first column is widened to hold its totals text
    EXPECT_GE(m_view->header()->sectionSize(0),
              QFontMetrics(m_view->font()).horizontalAdvance(QStringLiteral("（合计）")) + 25);

    // an appended page is summed in and the totals row moves behind it
    Dataset more = Rows({"Name", "Qty", "Fee", "Memo"}, {{"丁", "10", "1", "w"}});
    // With append set, the new page is added after the existing rows, its values join the sums
    // (3.75 + 10 = 13.75), and the totals row is rebuilt after it.
    list.LoadRows(more, true);
    EXPECT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.TotalsText("Qty"), "13.75");
    // The model column holds four data cells followed by the totals cell.
    EXPECT_EQ(Shown(list, 1), (std::vector<std::string>{"1.5", "2.25", "", "10", "13.75"}));

    // Turning the summary off removes the totals row from the model and empties every TotalsText.
    list.SetSummary(false);
    EXPECT_EQ(m_view->model()->rowCount(), 4);
    EXPECT_EQ(list.TotalsText("Qty"), "");
}

// The Auto_Mark column becomes a check-box column, and the check state belongs to the row, not to
// its position.
TEST_F(CommonListViewTest, CheckedKeysFollowTheRowsAndQuoteEveryKey)
{
    TCommonListView list(m_view, "测试列表");
    list.SetColumns({Col("Auto_Mark", "选"), Col("Name")});
    // The key field Code is not in the layout; keys are read from the dataset column of that name.
    list.SetKeyField("Code");
    Dataset rows = Rows({"Code", "Name"}, {{"1", "c"}, {"O'Neil", "a"}, {"3", "b"}});
    list.LoadRows(rows);
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With nothing checked, the SQL text is still a valid IN list holding one empty string.
    EXPECT_EQ(list.CheckedKeysInSql(), " in ('')");

    // the user ticks the first two rows' check boxes
    QAbstractItemModel *model = m_view->model();
    ASSERT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(list.CheckedKeys(), "1,O'Neil");
    // Each key is quoted, and an embedded single quote is doubled: O'Neil becomes 'O''Neil'.
    EXPECT_EQ(list.CheckedKeysInSql(), " in ('1','O''Neil')");

    // Sorting by Name puts O'Neil's row (a) first and key 1's row (c) last, so CheckedKeys lists
    // keys in display order.
    list.SortByColumn(1, true); // a, b, c: the marks move with their rows
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(list.CheckedKeys(), "O'Neil,1");

    list.CheckAll(false);
    EXPECT_EQ(list.CheckedKeys(), "");
}

// When rights are limited, each field whose right the operator lacks shows "***" instead of its
// value; with no limit every cell is shown.
TEST_F(CommonListViewTest, FieldGroupsWithoutTheOperatorsRightShowWithheldCells)
{
    const std::vector<std::string> fields = {"Name", "GoodsCost", "ProviderName", "IDCard", "Price_Detail",
                                             "Price_Member", "Reserved1", "Reserved2", "Postage"};
    const std::vector<std::string> values = {"货品", "12.5", "甲供应商", "110101", "20", "18", "r1", "r2", "6"};
    std::vector<TGridLayoutColumn> layout;
    for (const std::string &field : fields)
        layout.push_back(Col(field));

    struct Case
    {
        bool limited;
        std::vector<std::pair<std::int32_t, std::int32_t>> rights;
        std::vector<std::string> expected;
    };
    // In the limited cases Price_Member and Reserved1 show only because they are named in the
    // visible-price and visible-reserved switches, while Price_Detail and Reserved2 are hidden; in
    // the unlimited case the switches change nothing.
    const Case cases[] = {
        {false, {}, values},
        // cost and profit (GoodsCost is in both) granted, provider granted, ID card and postage not
        {true,
         {{2481, 1}, {2482, 1}, {2483, 1}},
         {"货品", "12.5", "甲供应商", "***", "***", "18", "r1", "***", "***"}},
        // only the profit right: GoodsCost still needs the cost right
        {true, {{2482, 1}, {2485, 1}, {2488, 1}}, {"货品", "***", "***", "110101", "***", "18", "r1", "***", "6"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights.size());
        // Installs exactly the listed rights for this case; the else branch turns the limit off.
        if (c.limited)
            limitRights(c.rights);
        else
            session().rightsLimited = 0;
        // The switches are set before each list is built, so every case sees the same lists.
        session().switches[kSwitchVisiblePrices] = ",Price_Member";
        session().switches[kSwitchVisibleReserved] = ",Reserved1,";
        TCommonListView list(m_view, "测试列表", {.summary = true});
        list.SetSumFields("GoodsCost");
        list.SetColumns(layout);
        Dataset rows = Rows(fields, {values});
        list.LoadRows(rows);
        std::vector<std::string> shown;
        for (const std::string &field : fields)
            shown.push_back(list.CellText(0, field));
        EXPECT_EQ(shown, c.expected);
        // The totals cell of a withheld field is withheld too, not summed.
        EXPECT_EQ(list.TotalsText("GoodsCost"), c.expected[1] == "***" ? "***" : "12.5");
    }
}

// Provider names are hidden unless the provider is sold by the operator or by staff the operator
// owns, as the staff, owner and seller rows below set up.
TEST_F(CommonListViewTest, OperatorLimitedToOwnProvidersSeesOnlyTheirNames)
{
    exec("insert into G_Cfg_StaffList(StaffID, Name) values (1,'测试员'),(2,'小王'),(3,'老李')");
    exec("insert into G_Cfg_StaffOwner(OwnerStaffID, StaffID) values (1,2)");
    exec("insert into G_Cfg_ProviderList(ProviderID, ProviderName, ProviderAlias) values "
         "(10,'自己的','自'),(11,'下属的','下'),(12,'别人的','别')");
    exec("insert into G_Cfg_ProviderSeller(ProviderID, SellerID) values (10,1),(11,2),(12,3)");
    limitRights({{2483, 1}});
    session().switches[kSwitchOwnProvidersOnly] = "1";

    TCommonListView list(m_view, "测试列表");
    list.SetColumns({Col("GoodsName"), Col("ProviderName"), Col("SendToname")});
    Dataset withIds = Rows({"GoodsName", "ProviderID", "ProviderName", "SendToname"},
                           {{"g1", "10", "自己的", "s"}, {"g2", "11", "下属的", "s"}, {"g3", "12", "别人的", "s"}});
    list.LoadRows(withIds);
    // Providers 10 and 11 stay visible and 12 is masked; SendToname is never masked.
    EXPECT_EQ(Column(list, "ProviderName"), (std::vector<std::string>{"自己的", "下属的", "***"}));
    EXPECT_EQ(Column(list, "SendToname"), (std::vector<std::string>{"s", "s", "s"}));

    // without the id the name (or alias) decides
    Dataset byName = Rows({"GoodsName", "ProviderName", "SendToname"}, {{"g1", "自", ""}, {"g2", "别的", ""}, {"g3", "", ""}});
    list.LoadRows(byName);
    // Without ProviderID, a name or alias match decides: "自" is provider 10's alias, "别的" matches
    // no name or alias, and an empty name stays empty.
    EXPECT_EQ(Column(list, "ProviderName"), (std::vector<std::string>{"自", "***", ""}));
    // Masking produces no message to the user.
    EXPECT_TRUE(m_ui->Messages().empty());
}

TEST_F(CommonListViewTest, LayoutNamingAMissingFieldIsReportedAndNothingIsLost)
{
    // This test reads its messages from this local ScriptedInteraction, which is created after
    // m_ui.
    ScriptedInteraction ui;
    TCommonListView list(m_view, "测试列表");
    list.SetColumns({Col("Name", "名称"), Col("Gone", "已删列"), Col("Qty")});
    Dataset rows = Rows({"Name", "Qty"}, {{"甲", "1"}, {"乙", "2"}});
    EXPECT_EQ(list.LoadRows(rows), 2);
    // One message is shown, naming the missing column by caption and field as "caption(field)".
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("已删列(Gone)"), std::string::npos);
    EXPECT_EQ(Column(list, "Name"), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(Column(list, "Gone"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Column(list, "Qty"), (std::vector<std::string>{"1", "2"}));
    // The missing column stays in the layout, so saving the layout would not drop it.
    const std::vector<TGridLayoutColumn> kept = list.CurrentLayout();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].fieldName, "Gone");
}

// Auto_RecNo numbers rows from 1, cache-translated columns show the description instead of the
// key, and the other formats come from captions or from SetColumnFormat.
TEST_F(CommonListViewTest, AutomaticColumnsAndDisplayFormats)
{
    exec("insert into G_Cfg_ShopList(ShopID, ShopName) values (1,'旗舰店'),(2,'分销店')");
    // Refreshed after the insert so the cache translation can find both shops.
    tableCache().Refresh("G_Cfg_ShopList");
    TGridLayoutColumn shop = Col("ShopID", "店铺");
    shop.needCacheTrans = true;
    shop.cacheTableName = "G_Cfg_ShopList";
    shop.cacheKeyFieldName = "ShopID";
    shop.cacheDescFieldName = "ShopName";
    TCommonListView list(m_view, "测试列表");
    list.SetColumns({Col("Auto_RecNo", "序"), shop, Col("Cost", "成本价"), Col("Rate", "退货率"),
                     Col("Wait", "等待"), Col("Created", "时间")});
    list.SetColumnFormat("Wait", TCellFormat::Duration);
    Dataset rows({{"ShopID"}, {"Cost"}, {"Rate"}, {"Wait"}, {"Created", Dataset::ColumnType::DateTime}});
    rows.AppendRow({std::string("2"), std::string("3.5"), std::string("0.125"), std::string("90061"),
                    std::string("2026-03-04 05:06:07.000")});
    rows.AppendRow({std::string("1"), std::string("x"), std::nullopt, std::string("99999999999"),
                    std::string("1900-01-01 00:00:00")});
    list.LoadRows(rows);
    // Record numbers follow row position, not any field.
    EXPECT_EQ(Column(list, "Auto_RecNo"), (std::vector<std::string>{"1", "2"}));
    // Keys 2 and 1 are shown as the shop names read from G_Cfg_ShopList.
    EXPECT_EQ(Column(list, "ShopID"), (std::vector<std::string>{"分销店", "旗舰店"}));
    // A cost caption gives four decimals; "x" is not a number and is shown unchanged.
    EXPECT_EQ(Column(list, "Cost"), (std::vector<std::string>{"3.5000", "x"}));
    // 0.125 shown as a rate is 12.50%; a null cell shows as empty.
    EXPECT_EQ(Column(list, "Rate"), (std::vector<std::string>{"12.50%", ""}));
    // 90061 s = 86400 + 3600 + 60 + 1, so 1 day, 1 hour, 1 minute, with the seconds dropped;
    // 99999999999 s is past 999 days and is shown as a capped text.
    EXPECT_EQ(Column(list, "Wait"), (std::vector<std::string>{"1天1小时1分钟", "超过999天"}));
    // A DateTime column drops the milliseconds, and the 1900 date is shown as it is, not blanked.
    EXPECT_EQ(Column(list, "Created"), (std::vector<std::string>{"2026-03-04 05:06:07", "1900-01-01 00:00:00"}));
}

TEST_F(CommonListViewTest, FormatsAndComparisonValues)
{
    struct FormatCase
    {
        TCellFormat format;
        std::string in, out;
    };
    // Weight keeps three decimals (1.23456 → 1.235), WholeNumber rounds (41.6 → 42), Rate
    // multiplies by 100, and Duration floors to minutes, leaves out trailing zero parts, keeps a
    // zero part between non-zero ones (86460 → 1 day 0 hours 1 minute), and passes negatives and
    // non-numbers through unchanged.
    const FormatCase formats[] = {
        {TCellFormat::Weight, "1.23456", "1.235"},  {TCellFormat::WholeNumber, "41.6", "42"},
        {TCellFormat::Money, "7", "7.00"},           {TCellFormat::Rate, "1", "100.00%"},
        {TCellFormat::Duration, "59", "0分钟"},      {TCellFormat::Duration, "3600", "1小时"},
        {TCellFormat::Duration, "86400", "1天"},     {TCellFormat::Duration, "86460", "1天0小时1分钟"},
        {TCellFormat::Duration, "-3", "-3"},          {TCellFormat::Money, "abc", "abc"},
    };
    for (const FormatCase &c : formats)
        EXPECT_EQ(FormatCell(c.format, c.in), c.out) << c.in;
    EXPECT_EQ(FormatForCaption("交易金额"), TCellFormat::Money);
    EXPECT_EQ(FormatForCaption("流失天数"), TCellFormat::WholeNumber);
    EXPECT_EQ(FormatForCaption("名称"), TCellFormat::Plain);

    // These are the comparison values the sort tests rely on: "√" is 1, "-" sorts just below zero,
    // a single trailing % is dropped, and "∞" is above any finite double.
    EXPECT_EQ(ListCellNumber("√"), 1.0);
    EXPECT_EQ(ListCellNumber("-"), -0.00000001);
    EXPECT_EQ(ListCellNumber("12%"), 12.0);
    EXPECT_GT(*ListCellNumber("∞"), 1e308);
    // Thousands separators, "inf"/"nan" spellings, a doubled % sign, repeated dots and a doubled
    // minus all give no number.
    for (const char *text : {"", "abc", "1,000", "inf", "nan", "12%%", "1.2.3", "--1"})
        EXPECT_FALSE(ListCellNumber(text).has_value()) << text;
}

// Adds a T_LvOrders table of 25 orders: TradeID i, Buyer "买家i", Total i.50 and a creation time on
// day i of the month.
class ListViewDatabaseTest : public CommonListViewTest
{
protected:
    void SetUp() override
    {
        CommonListViewTest::SetUp();
        exec("create table T_LvOrders (TradeID INT PRIMARY KEY, Buyer VARCHAR(50), Total DECIMAL(10,2), "
             "Created DATETIME)");
        std::string values;
        // Days below 10 are zero-padded so every time parses as a full date-time text.
        for (int i = 1; i <= 25; ++i)
            values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + ",'买家" + std::to_string(i) +
                      "'," + std::to_string(i) + ".50,'2026-01-" + (i < 10 ? "0" : "") + std::to_string(i) +
                      " 08:00:00')";
        exec("insert into T_LvOrders values " + values);
    }
    TPageDataParams Params()
    {
        TPageDataParams params;
        params.table = "T_LvOrders";
        params.keyField = "TradeID";
        params.orderBy = "TradeID";
        // Total > 2 keeps TradeID 2..25, since 2.50 already passes.
        params.condition = "Total > 2";
        return params;
    }
};

TEST_F(ListViewDatabaseTest, LoadsPagesFromTheDatabaseAndRefreshesOneRow)
{
    TCommonListView list(m_view, "订单", {.summary = true});
    list.SetColumns({Col("TradeID"), Col("Buyer"), Col("Total"), Col("Created")});
    list.SetKeyField("TradeID");
    list.SetSumFields("Total");
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int loaded = 0;
    // Called with the number of rows each page load adds.
    list.OnPageLoaded = [&loaded](int rows) { loaded += rows; };

    // Page 2 with ten rows per page over the 24 matching orders (2..25) holds TradeIDs 12..21.
    EXPECT_EQ(list.LoadRows(Params(), 2, 10), 10);
    EXPECT_EQ(loaded, 10);
    EXPECT_EQ(list.KeyOf(0), "12"); // rows 3..25 pass the condition; page 2 starts at the 11th
    EXPECT_EQ(list.CellText(0, "Created"), "2026-01-12 08:00:00");
    // 12.5 + 13.5 + … + 21.5 = (12.5 + 21.5) × 10 / 2 = 170.
    EXPECT_EQ(list.TotalsText("Total"), "170"); // 12.5 + … + 21.5

    exec("update T_LvOrders set Buyer='改名', Total=100 where TradeID=12");
    // The row is read again by its key, and the totals follow: 170 - 12.5 + 100 = 257.5.
    EXPECT_TRUE(list.RefreshRow("12"));
    EXPECT_EQ(list.CellText(0, "Buyer"), "改名");
    EXPECT_EQ(list.TotalsText("Total"), "257.5");

    exec("delete from T_LvOrders where TradeID=13");
    // A key the source no longer returns makes RefreshRow return false and removes the row: 10 - 1
    // = 9 rows and 257.5 - 13.5 = 244.
    EXPECT_FALSE(list.RefreshRow("13"));
    EXPECT_EQ(list.RowCount(), 9);
    EXPECT_EQ(list.FindRow("13"), -1);
    EXPECT_EQ(list.TotalsText("Total"), "244");

    // a paging call text goes to the data service as it stands
    EXPECT_TRUE(IsPageDataCallText("FUN(GetPageData,x)"));
    // The call text returns TradeIDs 21..25, which replace the nine rows shown.
    EXPECT_EQ(list.LoadRows(std::string("Func(GetPageData,T_LvOrders,TradeID,,5,1,TradeID>20,,TradeID,0)")), 5);
    EXPECT_EQ(list.KeyOf(0), "21");
    // Appending the two rows with TradeID below 3 gives 5 + 2 = 7 rows.
    EXPECT_EQ(list.LoadRows(std::string("select * from T_LvOrders where TradeID < 3"), true), 2);
    EXPECT_EQ(list.RowCount(), 7);
}

// Export(true) runs the list's query again over all pages, while Export(false) writes only the
// rows loaded.
TEST_F(ListViewDatabaseTest, ExportOfAllPagesHoldsEveryRowOfTheQueryAsTheListShowsIt)
{
    TCommonListView list(m_view, "订单");
    list.SetColumns({Col("Auto_RecNo", "序"), Col("TradeID", "单号"), Col("Total", "交易金额"), Col("Created", "时间")});
    list.SetKeyField("TradeID");
    list.ExportInfo().viewRightKey = "vieworder";
    TPageDataParams params = Params();
    // With no condition, all 25 orders are in the query, though only one page of ten is loaded.
    params.condition = "";
    EXPECT_EQ(list.LoadRows(params, 1, 10), 10);
    ASSERT_NE(list.PopupMenu()->findChild<QAction *>("actExportAll"), nullptr);

    QTemporaryDir folder;
    const std::string all = folder.filePath("all.csv").toStdString();
    const std::string shown = folder.filePath("shown.csv").toStdString();
    // The next save dialog is answered with this path, so the queue must be filled before each
    // export.
    m_ui->QueueFile(all);
    list.PopupMenu()->findChild<QAction *>("actExportAll")->trigger();
    m_ui->QueueFile(shown);
    EXPECT_EQ(list.Export(false), 10);

    auto lines = [](const std::string &file) {
        QFile in(QString::fromStdString(file));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QStringList result = QString::fromUtf8(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString &line : result)
            line.remove(QChar(0xFEFF));
        return result;
    };
    const QStringList allLines = lines(all);
    // A header line plus 25 rows, not the 10 loaded.
    ASSERT_EQ(allLines.size(), 26); // the caption line and the table's 25 rows, not just the page shown
    EXPECT_TRUE(allLines[0].contains(QStringLiteral("单号"))) << allLines[0].toStdString();
    // The record-number column is left out of the export.
    EXPECT_FALSE(allLines[0].contains(QStringLiteral("序")));
    // The amount column is written formatted to two decimals, as its caption gives it in the list.
    EXPECT_TRUE(allLines[25].contains(QStringLiteral("25.50"))) << allLines[25].toStdString();
    EXPECT_TRUE(allLines[25].contains(QStringLiteral("2026-01-25 08:00:00")));
    EXPECT_EQ(lines(shown).size(), 11);
}

// The lines of a written CSV file, the byte-order mark left out.
QStringList CsvLines(const std::string &file)
{
    QFile in(QString::fromStdString(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    // Lines are split on CRLF, and empty pieces are dropped so a trailing line break adds no line.
    QStringList result = QString::fromUtf8(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString &line : result)
        line.remove(QChar(0xFEFF));
    return result;
}

// For each kind of load, "export all" and RefreshRow use the source of the rows now shown, never
// an earlier load's query.
TEST_F(ListViewDatabaseTest, ExportAllAndRowRefreshFollowTheSourceOfTheRowsShownForEveryLoadKind)
{
    TCommonListView list(m_view, "订单");
    list.SetColumns({Col("TradeID", "单号"), Col("Buyer", "买家")});
    list.SetKeyField("TradeID");
    QTemporaryDir folder;
    int files = 0;
    // Each call writes to a new numbered file, queues it for the save dialog, checks the row count
    // Export returns and reads the file back.
    auto exportAll = [&](long long expectedRows) {
        const std::string file = folder.filePath(QString("all%1.csv").arg(++files)).toStdString();
        m_ui->QueueFile(file);
        EXPECT_EQ(list.Export(true), expectedRows);
        return CsvLines(file);
    };
    // A page of a paged query comes first: the later loads must not fall back on its query.
    EXPECT_EQ(list.LoadRows(Params(), 1, 10), 10);

    // Rows from a dataset name no query: "导出全部" writes exactly these rows, and a row cannot be
    // read again.
    Dataset rows = Rows({"TradeID", "Buyer"}, {{"7", "甲"}, {"3", "乙"}});
    ASSERT_EQ(list.LoadRows(rows), 2);
    // A dataset load has no query, so exporting all writes just the two rows shown, in their shown
    // order.
    EXPECT_EQ(exportAll(2), (QStringList{"单号,买家", "7,甲", "3,乙"}));
    // RefreshRow throws for dataset rows and leaves the row as it was.
    EXPECT_THROW(list.RefreshRow("7"), OrvaError);
    EXPECT_EQ(list.CellText(0, "Buyer"), "甲");

    // A plain query: "导出全部" writes its rows in its own order; a row is read again through it.
    ASSERT_EQ(list.LoadRows(std::string("select TradeID, Buyer from T_LvOrders where TradeID in (5,2,9) "
                                        "order by Buyer desc")),
              3);
    // Buyer names compare as text, so descending gives 买家9, 买家5, 买家2.
    EXPECT_EQ(exportAll(3), (QStringList{"单号,买家", "9,买家9", "5,买家5", "2,买家2"}));
    exec("update T_LvOrders set Buyer='改名' where TradeID in (5,12)");
    EXPECT_TRUE(list.RefreshRow("5"));
    EXPECT_EQ(list.CellText(list.FindRow("5"), "Buyer"), "改名");
    exec("update T_LvOrders set TradeID=109 where TradeID=9"); // no longer returned by the query
    // TradeID 9 became 109 and no longer matches the query, so its row is dropped and the next
    // export has two rows.
    EXPECT_FALSE(list.RefreshRow("9"));
    EXPECT_EQ(exportAll(2), (QStringList{"单号,买家", "5,改名", "2,买家2"}));
    // "ExportAll_MaxNum" holds for the rows shown too
    exec("insert into G_Cfg_Sys(CfgKey, CfgValue) values ('ExportAll_MaxNum','1')");
    tableCache().Refresh("G_Cfg_Sys");
    // An ExportAll_MaxNum of 1 cuts the export to the first row and shows a message with that
    // limit.
    EXPECT_EQ(exportAll(1), (QStringList{"单号,买家", "5,改名"}));
    EXPECT_EQ(m_ui->MessageTexts().back(), "数据超过1条，只导出了前1条。");
    exec("delete from G_Cfg_Sys where CfgKey='ExportAll_MaxNum'");
    tableCache().Refresh("G_Cfg_Sys");

    // A paging call text shows one page of its request: "导出全部" pages through all of it, and a
    // row is read again through it.
    ASSERT_EQ(list.LoadRows(std::string("Func(GetPageData,T_LvOrders,TradeID,,5,1,TradeID>20,,TradeID,0)")), 5);
    // The condition TradeID>20 now also matches the renumbered 109, so all pages hold six rows,
    // with 109 last in TradeID order.
    const QStringList all = exportAll(6); // 21..25 and 109
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all[1], "21,买家21");
    EXPECT_EQ(all[6], "109,买家9");
    exec("update T_LvOrders set Buyer='又改' where TradeID=22");
    EXPECT_TRUE(list.RefreshRow("22"));
    EXPECT_EQ(list.CellText(list.FindRow("22"), "Buyer"), "又改");

    // Rows appended from another source: "导出全部" writes the rows shown.
    ASSERT_EQ(list.LoadRows(std::string("select TradeID, Buyer from T_LvOrders where TradeID = 1"), true), 1);
    // After rows from a different source are appended, exporting all writes the six rows shown
    // (five from the page plus the appended one) instead of requerying.
    EXPECT_EQ(exportAll(6).size(), 7);
}

TEST_F(ListViewDatabaseTest, RowQueryTexts)
{
    // Empty conditions are skipped and each other one is added as " AND …" after "WHERE 1=1 ",
    // which leaves a double space; a count of -1 adds no LIMIT.
    EXPECT_EQ(BuildListRowQuery("T", "", {"a=1", "", "b=2"}, "", "", 0, -1), "SELECT * FROM T WHERE 1=1  AND a=1 AND b=2");
    // The last two arguments become "LIMIT 30,15", offset first and count second.
    EXPECT_EQ(BuildListRowQuery("T", "x,y", {}, "x", "y desc", 30, 15),
              "SELECT x,y FROM T WHERE 1=1  GROUP BY x ORDER BY y desc LIMIT 30,15");
    // Matching ignores case and accepts both FUN( and FUNC( before GetPageData; the text only
    // needs to start that way.
    for (const char *text : {"func(getpagedata,a)", "Fun(GetPageData,b)", "FUNC(GETPAGEDATA"})
        EXPECT_TRUE(IsPageDataCallText(text)) << text;
    // A leading space, any other prefix or a truncated name is rejected.
    for (const char *text : {"select func(getpagedata", " func(getpagedata", "func(getpage"})
        EXPECT_FALSE(IsPageDataCallText(text)) << text;
}

TEST_F(ListViewDatabaseTest, ConstructionReadsTheSystemRules)
{
    {
        TCommonListView list(m_view, "订单");
        // With no G_Cfg_Sys rows, the defaults are used.
        EXPECT_EQ(list.Settings().showProcessLevelCount, 300);
        EXPECT_EQ(list.Settings().exportAllPageSize, 15000);
        EXPECT_EQ(list.Settings().exportCustomName, "");
    }
    exec("insert into G_Cfg_Sys(CfgKey, CfgValue) values ('ShowProcessLevelCount','5'),('ExportAll_MaxNum','-3'),"
         "('ExportAll_PageSize','0'),('VirtualLoad_PageSize','200'),('ExportListView_CustomName','订单导出')");
    tableCache().Refresh("G_Cfg_Sys");
    TCommonListView list(m_view, "订单");
    EXPECT_EQ(list.Settings().showProcessLevelCount, 5);
    // A negative ExportAll_MaxNum is not taken; the setting becomes 500000.
    EXPECT_EQ(list.Settings().exportAllMaxNum, 500000);
    // A page size of 0 is not taken; the default 15000 stays.
    EXPECT_EQ(list.Settings().exportAllPageSize, 15000);
    EXPECT_EQ(list.Settings().virtualLoadPageSize, 200);
    EXPECT_EQ(list.Settings().exportCustomName, "订单导出");

    // with progress shown from five rows on, a load of all rows runs through without blocking
    list.SetColumns({Col("TradeID")});
    m_form->show();
    // The form is shown and progress starts at five rows, and the load of all 25 rows still
    // completes and returns the count.
    EXPECT_EQ(list.LoadRows(std::string("select * from T_LvOrders")), 25);
}

TEST_F(CommonListViewTest, FormClosedWhileLoadingStopsTheLoadAndTellsTheUser)
{
    ScriptedInteraction ui;
    TCommonListView list(m_view, "测试列表");
    list.SetColumns({Col("Name")});
    int seen = 0;
    // OnCellText is called for each cell as it is filled; on the third call the form, and with it
    // the view, is destroyed.
    list.OnCellText = [this, &seen](const std::string &, const std::string &text, Dataset &) {
        if (++seen == 3)
            m_form.reset(); // the user closed the form meanwhile
        return text;
    };
    Dataset rows = Rows({"Name"}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    // The load stops at the row where the view vanished, returns 3, and keeps the rows already
    // loaded.
    EXPECT_EQ(list.LoadRows(rows), 3);
    // The list has dropped its view pointer instead of using the destroyed view.
    EXPECT_EQ(list.view(), nullptr);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"页面被强制关闭，数据加载终止，点击确定后继续操作"});
    EXPECT_EQ(list.RowCount(), 3);
}

TEST_F(CommonListViewTest, CopyCellGoesToTheClipboardAndVirtualIndexesAreChecked)
{
    ScriptedInteraction ui;
    // In virtual mode, cell lookups check the row index against the row count.
    TCommonListView list(m_view, "测试列表", {.virtualMode = true});
    list.SetColumns({Col("Name"), Col("Code")});
    Dataset rows = Rows({"Name", "Code"}, {{"甲", "A1"}, {"乙", "B2"}});
    list.LoadRows(rows);
    // Selects row 1, column 1, which is "B2", as the current cell.
    m_view->setCurrentIndex(m_view->model()->index(1, 1));
    EXPECT_EQ(list.SelectedRow(), 1);
    list.PopupMenu()->findChild<QAction *>("actCopyCell")->trigger();
    // Copying the cell puts exactly the current cell's text on the clipboard.
    EXPECT_EQ(ui.Clipboard(), std::vector<std::string>{"B2"});

    EXPECT_EQ(list.CellText(1, "Name"), "乙");
    try {
        list.CellText(5, "Name");
        ADD_FAILURE() << "no error for an index past the rows";
    } catch (const OrvaError &error) {
        // The error text gives the requested index and the row count, here 5 and 2.
        EXPECT_STREQ(error.what(), "virtualitemlist index out of range(5,2)！");
    }
}

} // namespace
} // namespace orva::test
