#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

constexpr int kTableRows = 2500;
constexpr int kPageRows = 1000;

TGridLayoutColumn Col(const std::string &field, const std::string &caption)
{
    TGridLayoutColumn column;
    column.fieldName = field;
    column.fieldCaption = caption;
    column.width = 80;
    return column;
}

// The amount of order i: 7919 is prime to 2500, so the amounts are 0 … 2499, each once, in an
// order unrelated to the ids.
long long AmountOf(int id) { return (static_cast<long long>(id) * 7919) % kTableRows; }

// A list in virtual mode over a real table of 2,500 orders, fetched 1,000 rows per request.
class VirtualListViewTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_ui = std::make_unique<ScriptedInteraction>();
        exec("create table T_LvVirtual (TradeID INT PRIMARY KEY, Buyer VARCHAR(50), Amount INT)");
        std::string values;
        for (int id = 1; id <= kTableRows; ++id)
            values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(id) + ",'买家" +
                      std::to_string(id) + "'," + std::to_string(AmountOf(id)) + ")";
        exec("insert into T_LvVirtual values " + values);
        exec("insert into G_Cfg_Sys(CfgKey, CfgValue) values ('VirtualLoad_PageSize','" + std::to_string(kPageRows) +
             "')");
        tableCache().Refresh("G_Cfg_Sys");

        m_form = std::make_unique<QWidget>();
        m_form->resize(600, 400);
        m_view = new QTreeView(m_form.get());
        m_view->resize(600, 400);
        m_list = std::make_unique<TCommonListView>(m_view, "虚拟订单",
                                                   TCommonListViewFlags{.summary = true, .virtualMode = true});
        m_list->SetColumns({Col("TradeID", "单号"), Col("Buyer", "买家"), Col("Amount", "金额")});
        m_list->SetKeyField("TradeID");
        m_list->SetSumFields("Amount");
    }
    void TearDown() override
    {
        m_list.reset();
        m_form.reset();
        m_ui.reset();
        HostFixture::TearDown();
    }

    static TPageDataParams Params(const std::string &condition = std::string())
    {
        TPageDataParams params;
        params.table = "T_LvVirtual";
        params.keyField = "TradeID";
        params.orderBy = "TradeID";
        params.condition = condition;
        return params;
    }

    // The sum of the amounts of orders 1 … lastId.
    static std::string AmountSum(int lastId)
    {
        long long sum = 0;
        for (int id = 1; id <= lastId; ++id)
            sum += AmountOf(id);
        return std::to_string(sum);
    }

    // The totals row is the model's last row and says so in its first column.
    void ExpectTotalsLast(const std::string &amountSum)
    {
        QAbstractItemModel *model = m_view->model();
        ASSERT_EQ(model->rowCount(), m_list->RowCount() + 1);
        const int last = model->rowCount() - 1;
        EXPECT_EQ(model->index(last, 0).data().toString().toStdString(), "（合计）");
        EXPECT_EQ(model->index(last, 2).data().toString().toStdString(), amountSum);
        EXPECT_EQ(m_list->TotalsText("Amount"), amountSum);
    }

    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<QWidget> m_form;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

TEST_F(VirtualListViewTest, ScrollingToTheEndFetchesThePagesUntilTheRowsRunOut)
{
    m_form->show();
    EXPECT_EQ(m_list->LoadRows(Params(), 1, 50), kPageRows); // the rule's page size, not the caller's
    EXPECT_EQ(m_list->RowCount(), 1000);
    EXPECT_EQ(m_list->KeyOf(999), "1000");
    EXPECT_TRUE(m_view->model()->canFetchMore(QModelIndex()));
    ExpectTotalsLast(AmountSum(1000));

    // laying the view out again (the tree view asks for more rows then) fetches nothing while the
    // end of the rows is out of sight
    m_view->doItemsLayout();
    QCoreApplication::processEvents();
    m_view->scrollTo(m_view->model()->index(500, 0));
    EXPECT_EQ(m_list->RowCount(), 1000);

    // the user goes to the end of the list: the view asks the model for more
    m_view->scrollToBottom();
    EXPECT_EQ(m_list->RowCount(), 2000);
    EXPECT_EQ(m_list->KeyOf(1999), "2000");
    ExpectTotalsLast(AmountSum(2000));

    m_view->scrollToBottom();
    EXPECT_EQ(m_list->RowCount(), 2500);
    EXPECT_EQ(m_list->KeyOf(2499), "2500");
    EXPECT_FALSE(m_view->model()->canFetchMore(QModelIndex()));
    EXPECT_FALSE(m_list->CanFetchMore());
    ExpectTotalsLast("3123750"); // 0 + 1 + … + 2499

    // at the end nothing more is fetched
    m_view->scrollToBottom();
    EXPECT_EQ(m_list->FetchMore(), 0);
    EXPECT_EQ(m_list->RowCount(), 2500);
    EXPECT_TRUE(m_ui->MessageTexts().empty());

    // a new load starts over at the first page
    EXPECT_EQ(m_list->LoadRows(Params("TradeID > 100"), 1, 50), kPageRows);
    EXPECT_EQ(m_list->RowCount(), 1000);
    EXPECT_EQ(m_list->KeyOf(0), "101");
    EXPECT_TRUE(m_list->CanFetchMore());
}

TEST_F(VirtualListViewTest, PagesEndWhereTheQueryEnds)
{
    struct Case
    {
        std::string condition;
        std::vector<int> rowsAfterEachFetch; // the first load, then each fetch
        int lastId;
    };
    const Case cases[] = {
        {"", {1000, 2000, 2500}, 2500},
        {"TradeID <= 2000", {1000, 2000, 2000}, 2000}, // the last full page is followed by an empty one
        {"TradeID <= 300", {300}, 300},
        {"TradeID > 5000", {0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(m_list->LoadRows(Params(c.condition), 1, 10), c.rowsAfterEachFetch.front());
        for (std::size_t i = 1; i < c.rowsAfterEachFetch.size(); ++i) {
            ASSERT_TRUE(m_list->model()->canFetchMore(QModelIndex()));
            m_list->FetchMore();
            EXPECT_EQ(m_list->RowCount(), c.rowsAfterEachFetch[i]);
        }
        EXPECT_FALSE(m_list->model()->canFetchMore(QModelIndex()));
        EXPECT_EQ(m_list->RowCount(), c.rowsAfterEachFetch.back());
        if (c.lastId > 0) {
            EXPECT_EQ(m_list->KeyOf(m_list->RowCount() - 1), std::to_string(c.lastId));
            ExpectTotalsLast(AmountSum(c.lastId));
        } else {
            EXPECT_EQ(m_list->model()->rowCount(), 0); // no rows, no totals row
        }
    }
}

TEST_F(VirtualListViewTest, ColumnClickOrdersTheWholeQueryNotJustTheLoadedRows)
{
    m_form->show();
    m_list->LoadRows(Params(), 1, 10);
    ASSERT_EQ(m_list->RowCount(), 1000);

    // a click on the header "金额": ascending first. The smallest amounts are spread over the whole
    // table (amount 0 belongs to order 2500, which was not loaded), so only a new query finds them.
    QHeaderView *header = m_view->header();
    emit header->sectionClicked(2);
    EXPECT_EQ(m_list->RowCount(), 1000);
    EXPECT_EQ(m_list->CellText(0, "Amount"), "0");
    EXPECT_EQ(m_list->KeyOf(0), "2500");
    EXPECT_EQ(m_list->CellText(999, "Amount"), "999");
    EXPECT_TRUE(m_list->CanFetchMore());
    m_list->FetchMore();
    EXPECT_EQ(m_list->CellText(1000, "Amount"), "1000"); // the next page goes on in the same order
    ExpectTotalsLast(std::to_string(1999LL * 2000 / 2));

    emit header->sectionClicked(2); // then descending, from the first page again
    EXPECT_EQ(m_list->RowCount(), 1000);
    EXPECT_EQ(m_list->CellText(0, "Amount"), "2499");
    EXPECT_EQ(m_list->CellText(999, "Amount"), "1500");
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // a text column orders by its field too; the ids break the ties of equal values
    emit header->sectionClicked(1);
    EXPECT_EQ(m_list->CellText(0, "Buyer"), "买家1");
    EXPECT_EQ(m_list->CellText(1, "Buyer"), "买家10");
    EXPECT_EQ(m_list->CellText(2, "Buyer"), "买家100");
    EXPECT_TRUE(m_ui->MessageTexts().empty());
}

TEST_F(VirtualListViewTest, QueryTextsArePagedToo)
{
    struct Case
    {
        std::string text;
        std::string firstKey;
        int pages; // rows come in these many fetches
    };
    const Case cases[] = {
        {"select * from T_LvVirtual where TradeID > 100 order by TradeID;", "101", 3},
        {"Func(GetPageData,T_LvVirtual,TradeID,,5,1,TradeID <= 1500,,TradeID desc,0)", "1500", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(m_list->LoadRows(c.text), kPageRows);
        EXPECT_EQ(m_list->KeyOf(0), c.firstKey);
        int fetches = 1;
        while (m_list->CanFetchMore() && m_list->FetchMore() > 0)
            ++fetches;
        EXPECT_EQ(fetches, c.pages);
        EXPECT_FALSE(m_list->CanFetchMore());
    }
    EXPECT_EQ(m_list->RowCount(), 1500);
    EXPECT_EQ(m_list->KeyOf(1499), "1");

    // plain SQL ordered by a column click: the query becomes the source of the ordered pages
    m_list->LoadRows(std::string("select TradeID, Buyer, Amount from T_LvVirtual where TradeID <= 1200"));
    m_list->ColumnClick(2);
    m_list->ColumnClick(2);
    EXPECT_EQ(m_list->RowCount(), 1000);
    long long largest = 0;
    for (int id = 1; id <= 1200; ++id)
        largest = std::max(largest, AmountOf(id));
    EXPECT_EQ(m_list->CellText(0, "Amount"), std::to_string(largest));
}

TEST_F(VirtualListViewTest, CheckedKeysCellTextsAndRowRefreshWorkOnTheFetchedRows)
{
    m_list->LoadRows(Params(), 1, 10);
    m_list->FetchMore();
    ASSERT_EQ(m_list->RowCount(), 2000);
    m_list->SetChecked(5, true);
    m_list->SetChecked(1500, true);
    EXPECT_EQ(m_list->CheckedKeys(), "6,1501");
    EXPECT_EQ(m_list->CheckedKeysInSql(), " in ('6','1501')");
    EXPECT_EQ(m_list->CellText(1500, "Buyer"), "买家1501");

    exec("update T_LvVirtual set Buyer='改名', Amount=Amount+100000 where TradeID=1501");
    EXPECT_TRUE(m_list->RefreshRow("1501"));
    EXPECT_EQ(m_list->CellText(1500, "Buyer"), "改名");
    EXPECT_TRUE(m_list->IsChecked(1500));
    ExpectTotalsLast(std::to_string(std::stoll(AmountSum(2000)) + 100000));

    // the rows fetched later keep the checks and sums of the earlier ones
    m_list->FetchMore();
    EXPECT_EQ(m_list->CheckedKeys(), "6,1501");
    ExpectTotalsLast(std::to_string(3123750LL + 100000));

    // an index past the loaded rows
    struct Case
    {
        int index;
        const char *message;
    };
    for (const Case &c : {Case{2500, "virtualitemlist index out of range(2500,2500)！"},
                          Case{-1, "virtualitemlist index out of range(-1,2500)！"}}) {
        try {
            m_list->CellText(c.index, "Buyer");
            ADD_FAILURE() << "no error for index " << c.index;
        } catch (const OrvaError &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(VirtualListViewTest, ModelStaysConsistentWhileRowsArriveAndAreReordered)
{
    // the tester checks the model after every change, and asks it for more rows itself
    m_form->show();
    QAbstractItemModelTester tester(m_list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    m_list->LoadRows(Params(), 1, 10);
    while (m_list->model()->canFetchMore(QModelIndex()))
        m_list->FetchMore();
    EXPECT_EQ(m_list->RowCount(), 2500);
    ExpectTotalsLast("3123750");
    m_list->ColumnClick(2);
    EXPECT_EQ(m_list->CellText(0, "Amount"), "0");
    m_list->SetChecked(3, true);
    m_list->Clear();
    EXPECT_EQ(m_list->model()->rowCount(), 0);
    EXPECT_FALSE(m_list->CanFetchMore());
}

TEST_F(VirtualListViewTest, AFailingFetchIsToldAndEndsTheFetching)
{
    m_form->show();
    m_list->LoadRows(Params(), 1, 10);
    exec("drop table T_LvVirtual");
    m_view->scrollToBottom(); // the view asks for more: the failure is told, nothing is thrown through the view
    ASSERT_EQ(m_ui->MessageTexts().size(), 1u);
    EXPECT_NE(QString::fromStdString(m_ui->MessageTexts().front()).toLower().indexOf(QStringLiteral("t_lvvirtual")), -1)
        << m_ui->MessageTexts().front();
    EXPECT_FALSE(m_list->CanFetchMore());
    EXPECT_EQ(m_list->RowCount(), 1000);
    ExpectTotalsLast(AmountSum(1000));
}

} // namespace
} // namespace orva::test
