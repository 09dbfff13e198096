/*
 * Checks TQmVirtualListView through its real widget. The fixture gives the view three columns
 * typed as string, number and date-time. OnItemString maps each item's ItemObject back to an index
 * into kRows, and the five rows are added inside one BeginUpdate/EndUpdate pair while a
 * QAbstractItemModelTester watches the model. Each test then sends real mouse or key events:
 * header clicks sort by column type and toggle direction, check-box clicks and the space key
 * report their cause through OnItemSelect, and Delete and Clear hand items to OnItemDestroy.
 * Order() reads the shown order back as kRows indices.
 */
#include "controls/qmvirtuallistview.h"
#include "controls/vlvsortkey.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orva::test {
namespace {

// One row of display text per column; amount and date stay text, so the sort keys must parse them.
struct Row
{
    QString name, amount, date;
};

// Amount and date sort differently as values than as text: "9.5" against "10", two times on one
// day a second apart, and row 3 holding an unreadable amount and an empty date.
const std::vector<Row> kRows = {
    {"张三", "10", "2024-03-01 08:00:00"},
    {"李四", "9.5", "2023-12-31"},
    {"王五", "-3", "2024-03-01 07:59:59"},
    {"阿大", "abc", ""},
    {"Bob", "100", "2024-01-15 12:00"},
};

class VirtualListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.SetColumns({"名称", "金额", "日期"});
        view.AddColumnType(0, VLVCT_COLUMNTYPE_STRING);
        view.AddColumnType(1, VLVCT_COLUMNTYPE_NUMBER);
        view.AddColumnType(2, VLVCT_COLUMNTYPE_DATETIME);
        // Add(i) stored the kRows index as ItemObject. Column 0 gives the name, column 1 the
        // amount, and any other column the date.
        view.OnItemString = [](const TVItemInfo &item, int column) {
            const Row &r = kRows[static_cast<std::size_t>(item.ItemObject.toInt())];
            return column == 0 ? r.name : column == 1 ? r.amount : r.date;
        };
        // The tester is made before the rows are added, so it checks each insert as it happens;
        // Fatal ends the test on the first model rule it finds broken.
        tester = std::make_unique<QAbstractItemModelTester>(view.Model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        view.BeginUpdate();
        for (int i = 0; i < static_cast<int>(kRows.size()); ++i)
            view.Add(i);
        view.EndUpdate();
    }

    // Returns kRows indices in display order, so a sort shows up as a permutation of 0..4.
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (int i = 0; i < view.GetCount(); ++i)
            order.push_back(view.GetItemObject(i).toInt());
        return order;
    }

    // Declared before tester, so the tester, which watches this view's model, is destroyed first.
    TQmVirtualListView view;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(VirtualListViewTest, HeaderClicksSortByTheColumnTypeAndToggle)
{
    // The header sections only get geometry once the widget is shown and exposed, and the clicks
    // below depend on it.
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QHeaderView *header = view.View()->header();
    auto clickHeader = [&](int column) {
        // Clicks the middle of the section in viewport coordinates; sectionViewportPosition allows
        // for any horizontal scroll.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };

    clickHeader(1); // numbers by value, the non-number last
    // Amounts 10, 9.5, -3, abc, 100 sort as -3 (row 2), 9.5 (1), 10 (0), 100 (4), then the
    // unreadable "abc" (3).
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0, 4, 3}));
    EXPECT_EQ(view.GetItemInfo(0).SortText, "-3");
    // A second click on the same column turns the sort descending and reverses the whole order, so
    // "abc" now comes first.
    clickHeader(1);
    EXPECT_EQ(view.SortDirection(), VLVCS_COLUMNSORT_DESC);
    EXPECT_EQ(Order(), (std::vector<int>{3, 4, 0, 1, 2}));

    // Dates ascending: 2023-12-31 (row 1), 2024-01-15 12:00 (4), 2024-03-01 07:59:59 (2), 08:00:00
    // (0), then the empty date (3). The direction goes back to ascending because the column
    // changed.
    clickHeader(2); // date-times by time, the empty date last
    EXPECT_EQ(view.SortDirection(), VLVCS_COLUMNSORT_ASC);
    EXPECT_EQ(Order(), (std::vector<int>{1, 4, 2, 0, 3}));
}

TEST(VlvSortKey, TextColumnsUseTheChineseCollation)
{
    std::vector<QString> texts = {"张三", "阿大", "李四", "王五"};
    // Less is used as the strict weak ordering, so stable_sort shows the plain key order with no
    // view involved.
    std::stable_sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        return TVSortKey::Less(TVSortKey::Make(VLVCT_COLUMNTYPE_STRING, a),
                               TVSortKey::Make(VLVCT_COLUMNTYPE_STRING, b));
    });
    // Pinyin order: a, li, wang, zhang.
    EXPECT_EQ(texts, (std::vector<QString>{"阿大", "李四", "王五", "张三"}));
    // A number column orders values, not text ("9.5" before "10").
    EXPECT_TRUE(TVSortKey::Less(TVSortKey::Make(VLVCT_COLUMNTYPE_NUMBER, "9.5"),
                                TVSortKey::Make(VLVCT_COLUMNTYPE_NUMBER, "10")));
}

TEST_F(VirtualListViewTest, CheckChangesByUserReportTheirCause)
{
    std::vector<std::tuple<int, bool, TVLVSelectType>> events;
    view.OnItemSelect = [&](int index, bool checked, TVLVSelectType cause) {
        events.emplace_back(index, checked, cause);
    };
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTreeView *tree = view.View();

    // Row 1, column 0: the cell that carries the check box.
    const QModelIndex first = view.Model()->index(1, 0);
    // Builds a style option the way an item delegate would, so subElementRect gives the check
    // indicator's rect for whatever style is running and the click lands on the box.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualRect(first);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_tuple(1, true, VLVST_MOUSEDOWN));
    EXPECT_TRUE(view.GetCheckInfo(1));

    // The space key only toggles the current index of a focused tree, so both are set before the
    // key press reaches row 3.
    tree->setFocus();
    tree->setCurrentIndex(view.Model()->index(3, 0));
    QTest::keyClick(tree, Qt::Key_Space);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_tuple(3, true, VLVST_KEYPRESS));
    EXPECT_EQ(view.GetCheckCount(), 2);

    // Changes made in code raise nothing.
    view.ReverseSelect();
    // Rows 1 and 3 were checked; inverting all five leaves rows 0, 2 and 4 checked, which is
    // three.
    EXPECT_EQ(view.GetCheckCount(), 3);
    view.SetChecked(0, false);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(VirtualListViewTest, DeleteAndClearHandItemsToOnItemDestroy)
{
    std::vector<int> destroyed;
    view.OnItemDestroy = [&](TVItemInfo &item) { destroyed.push_back(item.ItemObject.toInt()); };
    // Delete(1) hands row 1 over first. Clear then hands over the rest in display order 0, 2, 3,
    // 4, and the view ends empty.
    view.Delete(1);
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3, 4}));
    view.Clear();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 0, 2, 3, 4}));
    EXPECT_EQ(view.GetCount(), 0);
}

} // namespace
} // namespace orva::test
