// A list over seeded orders, driven as a user: masked cells at once, clear values arriving in the
// background in their own rows, the rights, the cache, the limit, failures and closing.
#include "buyerorders.h"

#include "host/db/buyerdataservice.h"
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/sensitiveinfocacheentity.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

// Among ids 1 to 40, the 8 multiples of 5 are shop 3 (35 included), 7, 14, 21 and 28 are shop 8,
// and the other 28 are shop 1.
constexpr int kOrders = 40;
// Selects every masked column plus the key, trade number, shop, EncryptType, mask id and a
// constant bNeedFuzzy of 1. Callers append the where and order clauses.
const char *kQuery = "select TradeID,TradeNO,ShopID,TradeNick,SndTo,Tel,Adr,EncryptType,ReceiverMaskID,"
                     "1 as bNeedFuzzy from G_Trade_TradeList";

class MaskedListTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // Seeds 40 orders and resets the service counters and the session cache, so each test's
        // request counts start from zero.
        HostFixture::SetUp();
        SeedBuyerOrders([this](const std::string &sql) { exec(sql); }, kOrders);
        host::ResetDecryptRequestCount();
        host::SetDecryptDelay(0);
        host::SetDecryptFailure("");
        TSensitiveInfoCacheEntity::Session().Clear();
        m_ui = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        // The raw pointer is cleared and the list destroyed before its view. Delay and failure are
        // reset so injected service behaviour cannot leak into the next test.
        m_sensitive = nullptr;
        m_list.reset();
        m_view.reset();
        host::SetDecryptDelay(0);
        host::SetDecryptFailure("");
        m_ui.reset();
        HostFixture::TearDown();
    }

    void setRule(const std::string &key, const std::string &value)
    {
        // replace into overwrites an existing rule row, and the refresh makes the new value
        // visible through the table cache.
        exec("replace into G_Cfg_Sys(CfgKey,CfgValue) values ('" + key + "','" + value + "')");
        tableCache().Refresh("G_Cfg_Sys");
    }

    void openList()
    {
        m_view = std::make_unique<QTableView>();
        m_list = std::make_unique<TCommonListView>(m_view.get(), "买家订单测试");
        m_list->SetColumns({{"TradeID", "订单编号", 80}, {"TradeNO", "平台单号", 100}, {"TradeNick", "客户网名", 100},
                            {"SndTo", "收件人", 100}, {"Tel", "电话", 100}, {"Adr", "地址", 200}});
        m_list->SetKeyField("TradeID");
        // Made before any load, so the first LoadRows is already masked.
        m_sensitive = new TCommonListViewSensitiveBase(*m_list);
    }

    void load(const std::string &order = " order by TradeID", const std::string &where = "")
    {
        // where must come before order. The defaults load every order sorted by TradeID.
        m_list->LoadRows(std::string(kQuery) + where + order);
    }

    // Pumps events in 20 ms slices, so queued answers reach the cells. After ms milliseconds it
    // returns false instead of failing, leaving the assert to the caller.
    bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Waits until the engine is idle and its values are applied.
    void settle()
    {
        // Engine() may be null, as the check allows. Two event rounds let values posted by the
        // engine, and updates they queue, be applied.
        if (m_sensitive->Engine())
            m_sensitive->Engine()->WaitIdle();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    std::string cell(const std::string &tradeId, const std::string &field)
    {
        return m_list->CellText(m_list->FindRow(tradeId), field);
    }

    // Every row shows its own order's clear values (address with its parts before the detail).
    void expectEveryRowClear()
    {
        for (int row = 0; row < m_list->RowCount(); ++row) {
            // Rows are matched by key, not position, so the check holds after any sort or reload.
            const int id = std::stoi(m_list->KeyOf(row));
            SCOPED_TRACE(id);
            EXPECT_EQ(m_list->CellText(row, "SndTo"), ClearName(id));
            EXPECT_EQ(m_list->CellText(row, "TradeNick"), ClearNick(id));
            EXPECT_EQ(m_list->CellText(row, "Tel"), ClearMobile(id));
            // Rebuilt from the seeded province, city, town and street followed by the clear
            // detail. For example, order 3 ends in '幸福路3号'.
            EXPECT_EQ(m_list->CellText(row, "Adr"), "浙江省杭州市西湖区西溪街道" + ClearDetail(id));
        }
    }

    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<QTableView> m_view;
    std::unique_ptr<TCommonListView> m_list;
    TCommonListViewSensitiveBase *m_sensitive = nullptr; // owned by the list
};

TEST_F(MaskedListTest, MaskedAtOnceThenClearInTheBackgroundOneRequestPerKey)
{
    // Shop 3 orders go to the agent under this rule. The 50 ms delay lets the first reads see the
    // masked texts before any answer arrives.
    setRule("SpecialDecryptPlats", "京东");
    host::SetDecryptDelay(50);
    openList();
    load();
    // at once: as delivered, encrypted ones starred
    EXPECT_EQ(cell("1", "SndTo"), "买*1");
    EXPECT_EQ(cell("1", "Tel"), "139****1");
    // Order 5 is encrypted (shop 3), so its cells show stars instead of the token.
    EXPECT_EQ(cell("5", "SndTo"), "******");
    EXPECT_EQ(cell("5", "Adr"), "******");
    // Four masked columns per order: 40 × 4 = 160 cells.
    ASSERT_TRUE(waitFor([this] { return m_sensitive->CellsFilled() == kOrders * 4; })) << m_sensitive->CellsFilled();
    settle();
    expectEveryRowClear();
    const long long requests = host::DecryptRequestCount();
    EXPECT_GT(requests, 0);

    // reloading asks nothing: the values come from the session's cache at once
    load();
    EXPECT_EQ(cell("7", "SndTo"), ClearName(7));
    settle();
    EXPECT_EQ(host::DecryptRequestCount(), requests);
    // the masked texts stay known for a masked export
    EXPECT_EQ(m_sensitive->MaskedText("1", "SndTo"), "买*1");
}

TEST_F(MaskedListTest, WithoutTheRightNothingIsAskedAndEncryptedValuesSayNoRight)
{
    // With every right removed, the list masks but never asks the service.
    limitRights({});
    openList();
    EXPECT_FALSE(m_sensitive->MayViewClear());
    load();
    settle();
    EXPECT_EQ(cell("1", "SndTo"), "买*1");
    // Encrypted cells say there is no right, while starred cells keep the platform text.
    EXPECT_EQ(cell("5", "SndTo"), "无权限查看");
    EXPECT_EQ(host::DecryptRequestCount(), 0);
    // asking by the menu entry is refused
    m_view->selectRow(0);
    QAction *action = m_list->PopupMenu()->findChild<QAction *>("actViewFuzzyData");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), "查看打码数据");
    action->trigger();
    EXPECT_EQ(m_ui->MessageTexts().back(), "无权限查看");
    EXPECT_EQ(host::DecryptRequestCount(), 0);
}

TEST_F(MaskedListTest, OverTheLimitNothingIsDecryptedUntilAsked)
{
    // A limit of 10 is below the 40 loaded orders, so the list is over the limit.
    setRule("SensitiveDecryptMaxNum", "10");
    openList();
    load();
    settle();
    EXPECT_TRUE(m_sensitive->IsOverLimit());
    EXPECT_EQ(m_sensitive->StatusText(), "订单加载量过多此次不解密");
    // ClearText reports the over-limit notice for a cell never decrypted.
    EXPECT_EQ(m_sensitive->ClearText("3", "SndTo"), "[订单加载量过多此次不解密，请点击订单或列表上方查看打码数据按钮查看。]");
    EXPECT_EQ(cell("3", "SndTo"), "买*3");
    EXPECT_EQ(host::DecryptRequestCount(), 0);
    // "查看打码数据" on one row answers that row only
    m_view->selectRow(m_list->FindRow("3"));
    // The action decrypts the selected row only, in one request.
    m_sensitive->ViewFuzzyAction()->trigger();
    EXPECT_EQ(cell("3", "SndTo"), ClearName(3));
    EXPECT_EQ(cell("4", "SndTo"), "买*4");
    EXPECT_EQ(host::DecryptRequestCount(), 1);
}

TEST_F(MaskedListTest, SortAndReloadWhileAnswersAreDelayedKeepEachValueInItsRow)
{
    // 300 ms per answer keeps answers in flight through the sort and reload, so each value must
    // follow its key rather than a row index.
    host::SetDecryptDelay(300);
    openList();
    load();
    m_list->SortByColumn(m_list->ColumnIndex("TradeID"), false); // answers still on their way
    ASSERT_TRUE(waitFor([this] { return m_sensitive->CellsFilled() > 0; }));
    load(" order by TradeNO desc"); // a reload in another order while more answers arrive
    m_list->SortByColumn(m_list->ColumnIndex("SndTo"), true);
    ASSERT_TRUE(waitFor([this] {
        for (int row = 0; row < m_list->RowCount(); ++row)
            if (m_list->CellText(row, "SndTo").find('*') != std::string::npos)
                return false;
        return true;
    }));
    settle();
    expectEveryRowClear();
    // a reload that drops rows: answers for the rows gone are dropped
    TSensitiveInfoCacheEntity::Session().Clear();
    load(" order by TradeID", " where TradeID > 30");
    settle();
    // Orders 31 to 40 remain: 10 rows.
    EXPECT_EQ(m_list->RowCount(), kOrders - 30);
    expectEveryRowClear();
}

TEST_F(MaskedListTest, ClosingWhileAnswersArePendingIsClean)
{
    host::SetDecryptDelay(200);
    openList();
    load();
    // Destroying the list while answers are pending. The test passes if this and the event round
    // below return without touching the destroyed list.
    m_list.reset(); // the engine's threads end before the list goes
    m_view.reset();
    m_sensitive = nullptr;
    QCoreApplication::processEvents(); // queued values for the list are dropped
    SUCCEED();
}

TEST_F(MaskedListTest, FailingServiceLogsAndCellsStayMasked)
{
    // Enables the log file read below.
    setRule("ListViewAsyncWriteLogEnable", "1");
    openList();
    load(" order by TradeID", " where TradeID <= 4");
    settle();
    // Orders 1 to 4 are decrypted while the service works, so their requests reach the log.
    EXPECT_EQ(cell("1", "SndTo"), ClearName(1));
    host::SetDecryptFailure("网关不可用");
    // Clearing the cache and loading other orders forces requests that now fail. The cells keep
    // their masked text.
    TSensitiveInfoCacheEntity::Session().Clear();
    load(" order by TradeID", " where TradeID between 11 and 14");
    settle();
    EXPECT_EQ(cell("11", "SndTo"), "买*11");
    ASSERT_NE(m_sensitive->Engine(), nullptr);
    QFile file(QString::fromStdString(m_sensitive->Engine()->Log().TodayFile()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string log = file.readAll().toStdString();
    EXPECT_NE(log.find("[Error]IntThd Exception：网关不可用"), std::string::npos) << log;
    EXPECT_NE(log.find("请求费润派接口："), std::string::npos);
    for (int id : {1, 2, 3, 4}) // requests only: no answer reaches the log
        EXPECT_EQ(log.find(ClearName(id)), std::string::npos);
}

TEST_F(MaskedListTest, BadListsGetTheirMessagesAndShowNoClearValue)
{
    openList();
    // no EncryptType in the dataset
    m_list->LoadRows("select TradeID,TradeNO,ShopID,TradeNick,SndTo,Tel,Adr,1 as bNeedFuzzy from G_Trade_TradeList");
    settle();
    EXPECT_EQ(m_ui->MessageTexts().back(), "missing EncryptType field in dataset");
    EXPECT_EQ(cell("1", "SndTo"), "买*1");
    EXPECT_EQ(host::DecryptRequestCount(), 0);
    // A dataset without bNeedFuzzy is reported as well.
    m_list->LoadRows("select TradeID,TradeNO,ShopID,TradeNick,SndTo,Tel,Adr,EncryptType from G_Trade_TradeList");
    EXPECT_EQ(m_ui->MessageTexts().back(), "missing bNeedFuzzy field in dataset");

    // no key field, a key of no known kind, a rule whose counts differ
    QTableView view;
    TCommonListView noKey(&view, "无关键字");
    // Returns the OrvaError message the construction throws, or an empty string when it throws
    // nothing.
    const auto message = [](const std::function<void()> &make) {
        try {
            make();
        } catch (const OrvaError &error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { TCommonListViewSensitiveBase masking(noKey); }), "Row unique identification field is not set");
    // A key field of no known kind is rejected by the masking constructor.
    noKey.SetKeyField("CustomerID");
    EXPECT_EQ(message([&] { TCommonListViewSensitiveBase masking(noKey); }),
              "Row unique identification fieldtype is not set");
    noKey.SetKeyField("TradeID");
    // The rule's first two parts list two entries each but the third lists one, so the constructor
    // rejects it.
    setRule("TradeSensitiveInfo", "收件人,电话[##]sndto,tel[##]1");
    EXPECT_EQ(message([&] { TCommonListViewSensitiveBase masking(noKey); }),
              "SensitiveInfo is not equal to FieldSensitiveInfo");
}

} // namespace
} // namespace orva::test
