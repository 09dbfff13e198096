/*
 * Tests the grid sum widgets and the grid design search bar against Qt models built in memory.
 * SumCells is checked directly on string cells. TGridSumField is attached to a QTableView over a
 * three-column QStandardItemModel and checked after an explicit Recalculate and again through its
 * own timer. Tfrm_GridDesignSearch is attached to a QTreeWidget of column definitions and checked
 * twice: once for an immediate search on Enter, once for a delayed search after typing. Each
 * fixture rebuilds its rows in SetUp, so every test starts from the same data.
 */
#include "listview/frm_griddesignsearch.h"
#include "listview/gridsumfield.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

// The cases fix the text format. Blank and whitespace cells count as zero. Trailing zeros are
// dropped, so 12.30 + 7.7 gives "20". Large sums print without exponent or grouping. The first
// cell that does not parse (a unit suffix, a thousands separator or "nan") replaces the sum with
// the error text naming that cell, even when a later cell is bad too.
TEST(GridSumCells, SumsAndTheFirstBadCell)
{
    struct Case
    {
        std::vector<std::string> cells;
        const char *text;
    };
    const std::vector<Case> cases = {
        {{}, "0"},
        {{"", " ", ""}, "0"},
        {{"1", "2.5", "", "-0.5"}, "3"},
        {{"0.1", "0.2"}, "0.3"},
        {{"12.30", "7.7"}, "20"},
        {{"1000000", "234567.89"}, "1234567.89"},
        {{"-3", "1"}, "-2"},
        {{"1", "12元", "x", "3"}, " 异常数据[12元]"},
        {{"1,000"}, " 异常数据[1,000]"},
        {{"nan"}, " 异常数据[nan]"},
    };
    for (const Case &c : cases) {
        // Tagging each pass with the expected text lets a failure name its case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SumCells(c.cells).Text(), c.text);
    }
}

class SumFieldTest : public ::testing::Test
{
protected:
    // Row B has a blank quantity and row C a blank amount. The sums are therefore 10.5 + 4.5 = 15
    // for the amount and 2 + 3 = 5 for the quantity.
    void SetUp() override
    {
        m_model.setHorizontalHeaderLabels({"货品", "数量", "金额"});
        addRow("A", "2", "10.5");
        addRow("B", "", "4.5");
        addRow("C", "3", "");
        m_view.setModel(&m_model);
    }
    void addRow(const char *name, const char *quantity, const char *amount)
    {
        m_model.appendRow({new QStandardItem(name), new QStandardItem(quantity), new QStandardItem(amount)});
    }
    QStandardItemModel m_model;
    QTableView m_view;
};

TEST_F(SumFieldTest, ShowsTheSumsAndReportsANonNumericCell)
{
    QWidget host;
    auto *sums = new TGridSumField(&host);
    // A field is found by header caption, or by column index when the caption is empty, as with
    // "Qty" on column 1. "Missing" names a header the model lacks and yields "0" rather than an
    // error.
    sums->Attach(&m_view, {{"Amount", "金额", -1}, {"Qty", "", 1}, {"Missing", "无此列", -1}});
    EXPECT_EQ(sums->findChild<QLabel *>("lblSum")->text().toStdString(), "合计：");
    EXPECT_EQ(sums->SumEdit("Amount")->text().toStdString(), "15");
    EXPECT_TRUE(sums->SumEdit("Amount")->isReadOnly());
    EXPECT_EQ(sums->SumEdit("Qty")->text().toStdString(), "5");
    EXPECT_EQ(sums->SumEdit("Missing")->text().toStdString(), "0");
    EXPECT_TRUE(sums->Timer()->isActive());

    // Making a cell non-numeric and appending row D changes both sums. Recalculate is called
    // directly so these checks do not depend on the timer.
    m_model.item(1, 1)->setText("abc");
    addRow("D", "1", "0.25");
    sums->Recalculate();
    EXPECT_EQ(sums->SumEdit("Qty")->text().toStdString(), " 异常数据[abc]");
    EXPECT_EQ(sums->SumEdit("Amount")->text().toStdString(), "15.25");

    // The timer picks up later changes on its own.
    m_model.item(1, 1)->setText("4");
    // Once the bad cell becomes 4, the quantity is 2 + 4 + 3 + 1 = 10. qWaitFor runs the event
    // loop for up to ten seconds so the field's timer can fire.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sums->SumEdit("Qty")->text() == "10"; }, 10000));
}

class SearchBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The columns are caption, field name and width. The bar's column combo is expected to
        // offer exactly these three.
        m_list.setHeaderLabels({"列名", "字段", "宽度"});
        for (const auto &[caption, field] : std::vector<std::pair<QString, QString>>{
                 {"姓名", "StaffName"}, {"工号", "StaffNO"}, {"部门", "DeptID"}, {"部门负责人", "DeptHead"}})
            new QTreeWidgetItem(&m_list, {caption, field, "80"});
        // Row 0 is made current before attaching, so a search with no match can be seen to leave
        // the selection where it was.
        m_list.setCurrentItem(m_list.topLevelItem(0));
        m_bar.Attach(&m_list);
        m_key = m_bar.findChild<QLineEdit *>("edtKey");
        m_field = m_bar.findChild<QComboBox *>("cbbField");
        ASSERT_NE(m_key, nullptr);
        ASSERT_NE(m_field, nullptr);
    }
    int currentRow() { return m_list.indexOfTopLevelItem(m_list.currentItem()); }

    QTreeWidget m_list;
    Tfrm_GridDesignSearch m_bar;
    QLineEdit *m_key = nullptr;
    QComboBox *m_field = nullptr;
};

TEST_F(SearchBarTest, EnterSearchesTheChosenColumnAtOnce)
{
    EXPECT_EQ(m_bar.findChild<QLabel *>("lblSearch")->text().toStdString(), "关键词搜索：");
    EXPECT_EQ(m_field->count(), 3);
    struct Case
    {
        const char *column, *key;
        int row;
    };
    // Matching ignores case and surrounding spaces, so " DEPT " lands on DeptID at row 2. "部门"
    // matches rows 2 and 3 and lands on row 2. The cases run in order, so each one starts from the
    // row the previous case left current.
    const std::vector<Case> cases = {
        {"字段", "staffno", 1},  {"字段", " DEPT ", 2}, {"列名", "负责", 3},
        {"列名", "部门", 2},     {"字段", "nothing", 2}, // no match keeps the current entry
        {"列名", "StaffName", 2}, // searched in the captions only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        m_field->setCurrentIndex(m_field->findText(c.column));
        m_key->clear();
        m_key->insert(QString::fromUtf8(c.key)); // Chinese arrives through the input method
        QTest::keyClick(m_key, Qt::Key_Return);
        // Enter searches at once and leaves the delay timer stopped.
        EXPECT_FALSE(m_bar.Timer()->isActive());
        EXPECT_EQ(currentRow(), c.row);
    }
}

TEST_F(SearchBarTest, TypingSearchesAfterThePause)
{
    // Typed keys leave the delay timer running. Changing the column while it runs keeps it
    // running, and the search then uses the column selected when the timer fires: "StaffNO" only
    // matches in the field column, at row 1.
    QTest::keyClicks(m_key, "StaffNO");
    EXPECT_TRUE(m_bar.Timer()->isActive());
    m_field->setCurrentIndex(m_field->findText("字段"));
    EXPECT_TRUE(m_bar.Timer()->isActive());
    EXPECT_EQ(currentRow(), 0); // nothing searched while typing
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentRow() == 1; }, 10000));
    EXPECT_FALSE(m_bar.Timer()->isActive());
}

} // namespace
} // namespace orva::test
