/*
 * Tests the process-wide operation blockers of kinds 0 and 1. Register returns false when it
 * accepts an operation and true when it refuses one because an operation of the same key is
 * already registered; keys that differ only in letter case clash. On a refusal a message dialog
 * names the running operation's caption. The fixture scripts each modal dialog to record its label
 * text and size and answer OK. TearDown expects both blockers to be empty, so each test must
 * destroy or unregister every operation it registered. The cases cover freed keys, null queries, a
 * two-thread race, per-form and per-order scoping, the scope guard and a refused list export.
 */
#include "listview/commonlistview.h"
#include "ui/operateblocker/instanceoperate.h"
#include "ui/operateblocker/moduleoperate.h"
#include "ui/operateblocker/operateblockedmessage.h"
#include "ui/operateblocker/operateblockerguard.h"
#include "ui/operateblocker/operatetrade.h"
#include "ui/operateblocker/operatetradeblocker.h"
#include "ui/operateblocker/operatetradeblockermanager.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace orva::test {
namespace {

using namespace OperateBlocker;

// The blockers are the module's own (one per process): every test ends with nothing registered.
class OperateBlockerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh script per test, so the recorded texts start empty; it is released in TearDown
        // only after the blocker lists are checked.
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Each message shown: its text and size, answered with OK.
        m_interaction->OnModal([this](QDialog &dialog) {
            // A dialog without an "lblMessage" label records an empty string, so shown and sizes
            // stay index for index.
            auto *label = dialog.findChild<QLabel *>("lblMessage");
            shown.push_back(label ? label->text().toStdString() : std::string());
            sizes.push_back(dialog.size());
            // Lets a test act while the message is still open, before it is answered.
            if (whileShown)
                whileShown();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // A leaked registration would otherwise carry into the next test, because every test
        // shares the same blocker instances.
        EXPECT_EQ(blocker(0).List().Count(), 0u);
        EXPECT_EQ(blocker(1).List().Count(), 0u);
        m_interaction.reset();
    }
    // Always served from the manager's single instance; a kind other than 0 or 1 throws OrvaError.
    static TOperateTradeBlocker &blocker(int kind) { return TOperateTradeBlockerManager::Instance().GetBlocker(kind); }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::vector<std::string> shown;
    std::vector<QSize> sizes;
    std::function<void()> whileShown;
};

TEST_F(OperateBlockerTest, SameKeyInAnyCaseIsRefusedNamingTheFirstOperation)
{
    TModuleOperate first("Export_Orders", "导出订单");
    // False means accepted: the operation is now registered and no message was shown.
    EXPECT_FALSE(blocker(0).Register(&first));
    EXPECT_TRUE(first.Registered());
    EXPECT_TRUE(shown.empty());

    TModuleOperate second("EXPORT_orders", "再次导出");
    // "EXPORT_orders" matches "Export_Orders" despite the case, so it is refused and the message
    // names the first caption "导出订单", not its own.
    EXPECT_TRUE(blocker(0).Register(&second));
    EXPECT_FALSE(second.Registered());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "正在进行“导出订单”，请稍候！");
    // The blocked message always opened at 400 by 300 here.
    EXPECT_EQ(sizes[0], QSize(400, 300));
    EXPECT_EQ(m_interaction->ModalDialogs(), std::vector<std::string>{"TOperateBlockedMessage"});

    // a key of other letters runs beside it; the other blocker kind knows nothing of it
    TModuleOperate other("Import_Orders", "导入订单");
    EXPECT_FALSE(blocker(0).Register(&other));
    TModuleOperate elsewhere("export_orders", "导出订单");
    // Each kind keeps its own list, so the same key under kind 1 is accepted.
    EXPECT_FALSE(blocker(1).Register(&elsewhere));
    // Only first and other, because second was refused.
    EXPECT_EQ(blocker(0).List().Count(), 2u);
}

TEST_F(OperateBlockerTest, DestroyingAnOperationFreesItsKeyAtOnce)
{
    auto first = std::make_unique<TModuleOperate>("导出全部", "导出全部");
    ASSERT_FALSE(blocker(0).Register(first.get()));
    EXPECT_TRUE(blocker(0).List().Running("导出全部"));
    // The destructor unregisters at once: Running is false on the next line without any event
    // processing.
    first.reset();
    EXPECT_FALSE(blocker(0).List().Running("导出全部"));
    TModuleOperate again("导出全部", "导出全部");
    EXPECT_FALSE(blocker(0).Register(&again));
    EXPECT_TRUE(shown.empty());
}

TEST_F(OperateBlockerTest, WithoutAnOperationRegisterTellsWhetherAnythingRuns)
{
    // With nullptr, Register only asks whether anything runs; on an empty list it answers false
    // and shows nothing.
    EXPECT_FALSE(blocker(0).Register(nullptr));
    {
        TModuleOperate running("Sync", "同步库存");
        ASSERT_FALSE(blocker(0).Register(&running));
        // With an operation running, the null query answers true and also shows a message naming
        // that operation, as the check after the block shows.
        EXPECT_TRUE(blocker(0).Register(nullptr));
    }
    EXPECT_EQ(shown, std::vector<std::string>{"正在进行“同步库存”，请稍候！"});
    // Leaving the block destroyed running, which emptied the list again.
    EXPECT_FALSE(blocker(0).Register(nullptr));
}

TEST_F(OperateBlockerTest, OnlyKindsZeroAndOneExist)
{
    EXPECT_EQ(blocker(0).Kind(), 0);
    EXPECT_EQ(&blocker(1), &blocker(1));
    // 2 is one past the last kind and -1 is below the first; each must throw with the kind in its
    // text.
    for (int kind : {2, -1}) {
        try {
            blocker(kind);
            ADD_FAILURE() << "kind " << kind << " was served";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), "unknow blocker(" + std::to_string(kind) + ")");
        }
    }
}

TEST_F(OperateBlockerTest, OfTwoThreadsRegisteringOneKeyOneWins)
{
    // Twenty rounds give the race many chances to interleave; a and b are destroyed at the end of
    // each round, which frees the key for the next.
    for (int round = 0; round < 20; ++round) {
        TModuleOperate a("批量审核", "批量审核A"), b("批量审核", "批量审核B");
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        // Each thread counts itself ready and then spins until go, so the two Register calls start
        // as close together as possible.
        auto attempt = [&](TModuleOperate *operate) {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            return blocker(0).Register(operate);
        };
        auto first = std::async(std::launch::async, attempt, &a);
        auto second = std::async(std::launch::async, attempt, &b);
        while (ready.load() < 2)
            std::this_thread::yield();
        go = true;
        const bool blockedA = first.get(), blockedB = second.get();
        // Exactly one thread is refused, so the two results must differ.
        ASSERT_NE(blockedA, blockedB) << "round " << round;
        EXPECT_EQ(blocker(0).List().Count(), 1u);
        // the loser's message reaches the main thread, naming the winner
        QApplication::processEvents();
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(round + 1));
        // If a was refused, b won, so the message names "批量审核B".
        EXPECT_EQ(shown.back(), OperateBlockedText(blockedA ? "批量审核B" : "批量审核A"));
    }
}

TEST_F(OperateBlockerTest, TheRunningOperationCanEndWhileTheMessageShows)
{
    auto running = std::make_unique<TModuleOperate>("打印快递单", "打印快递单");
    ASSERT_FALSE(blocker(0).Register(running.get()));
    bool endedInTime = false;
    std::future<void> ending;
    // This runs inside the modal handler, after the refusal has been decided and while the message
    // is open.
    whileShown = [&] {
        // the first operation finishes on its worker thread while the user reads the message
        ending = std::async(std::launch::async, [&] { running.reset(); });
        // The wait is bounded at five seconds, so a destructor that cannot unregister while the
        // message is open fails this check instead of hanging the test.
        endedInTime = ending.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    TModuleOperate second("打印快递单", "打印快递单");
    EXPECT_TRUE(blocker(0).Register(&second));
    // Wait for the worker before checking, so running is not reset while the test reads the list.
    ending.wait();
    EXPECT_TRUE(endedInTime);
    EXPECT_FALSE(blocker(0).List().Running("打印快递单"));
}

TEST_F(OperateBlockerTest, InstanceOperationsAreScopedToTheirForm)
{
    int formA = 0, formB = 0;
    // Instance keys are scoped by the form pointer, so "Save" on formA and "save" on formB do not
    // clash.
    TInstanceOperate a(&formA, "Save", "保存"), b(&formB, "save", "保存");
    EXPECT_FALSE(blocker(0).Register(&a));
    EXPECT_FALSE(blocker(0).Register(&b));
    EXPECT_TRUE(blocker(0).List().InstanceBusy(&formA));
    TInstanceOperate again(&formA, "SAVE", "保存A");
    // Same form and a key that differs only in case: refused, and the message names a's caption.
    EXPECT_TRUE(blocker(0).Register(&again));
    EXPECT_EQ(shown, std::vector<std::string>{"正在进行“保存”，请稍候！"});
    // Unregister frees formA while b still keeps formB busy; again was never registered.
    a.Unregister();
    EXPECT_FALSE(blocker(0).List().InstanceBusy(&formA));
    EXPECT_TRUE(blocker(0).List().InstanceBusy(&formB));
}

TEST_F(OperateBlockerTest, OrderOperationsClashOnASharedOrder)
{
    // Trade operations clash on shared order ids. ship shares 12 with audit and is refused. other
    // holds only 14, so it runs even though it has the key of the refused ship.
    TOperateTrade audit("审核", "审核订单", 0, {11, 12});
    ASSERT_FALSE(blocker(1).Register(&audit));
    TOperateTrade ship("发货", "订单发货", 0, {12, 13});
    EXPECT_TRUE(blocker(1).Register(&ship));
    TOperateTrade other("发货", "订单发货", 0, {14});
    EXPECT_FALSE(blocker(1).Register(&other));
    EXPECT_TRUE(blocker(1).List().TradeHeld(11));
    EXPECT_EQ(shown, std::vector<std::string>{"正在进行“审核订单”，请稍候！"});
}

TEST_F(OperateBlockerTest, TheGuardHoldsItsScope)
{
    {
        // For kind 0 the code is ignored and Code() reads 0, so a second guard of the same caption
        // with code 8 is still blocked.
        const TOperateBlockerGuard first(7, 0, "重算库存");
        EXPECT_FALSE(first.Blocked());
        EXPECT_EQ(first.Code(), 0); // kind 0 uses no code
        const TOperateBlockerGuard second(8, 0, "重算库存");
        EXPECT_TRUE(second.Blocked());
    }
    {
        // For kind 1 the code acts as the order, so 101 and 102 run side by side. A different
        // caption on 101 is refused, with a message naming "拆分订单".
        const TOperateBlockerGuard order1(101, 1, "拆分订单");
        const TOperateBlockerGuard order2(102, 1, "拆分订单");
        EXPECT_EQ(order1.Code(), 101);
        EXPECT_FALSE(order1.Blocked());
        EXPECT_FALSE(order2.Blocked());
        const TOperateBlockerGuard merge(101, 1, "合并订单");
        EXPECT_TRUE(merge.Blocked());
    }
    // Each block's guards released their registrations when they were destroyed, so the same guard
    // as first runs again.
    const TOperateBlockerGuard after(7, 0, "重算库存");
    EXPECT_FALSE(after.Blocked());
    // Only the two refused guards showed messages.
    EXPECT_EQ(shown, (std::vector<std::string>{"正在进行“重算库存”，请稍候！", "正在进行“拆分订单”，请稍候！"}));
}

// "导出全部" of a list registers: while one runs, the list's own refuses without asking for a file.
class ListExportBlockerTest : public HostFixture
{
};

TEST_F(ListExportBlockerTest, ExportAllIsRefusedWhileAnotherRuns)
{
    ScriptedInteraction interaction;
    std::vector<std::string> shown;
    interaction.OnModal([&](QDialog &dialog) {
        shown.push_back(dialog.findChild<QLabel *>("lblMessage")->text().toStdString());
        return static_cast<int>(QDialog::Accepted);
    });
    QTreeView view;
    TCommonListView list(&view, "导出测试");
    TGridLayoutColumn name;
    name.fieldName = "FlagName";
    name.fieldCaption = "名称";
    list.SetColumns({name});
    {
        // The guard holds kExportAllOperation in kind 0, so the list's own export-all registration
        // clashes with it.
        const TOperateBlockerGuard running(0, 0, kExportAllOperation);
        ASSERT_FALSE(running.Blocked());
        // A refused export returns -1 before any file dialog is asked for, as the empty
        // FileDialogCaptions shows.
        EXPECT_EQ(list.Export(true), -1);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"正在进行“导出全部”，请稍候！"});
    EXPECT_TRUE(interaction.FileDialogCaptions().empty());
    // The guard released its key when it left the block; the list's refused attempt left nothing
    // behind.
    EXPECT_EQ(TOperateTradeBlockerManager::Instance().GetBlocker(0).List().Count(), 0u);
}

} // namespace
} // namespace orva::test
