// The shell's "宿主调用" menu: every module operation that opens a window, called as the host's own
// screens call it, with the result or the raised message in the status bar.
#include "host/app/hostoperationcalls.h"
#include "host/app/mainwindow.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace {

// Tests the main window's host-call menu. The fixture installs the module and an argument prompt
// that answers from m_typed, where std::nullopt stands for a cancelled prompt, and records each
// caption/label pair in m_asked. Each test fills that queue, then either triggers a menu entry or
// calls CallHostOperation directly. It then checks the status-bar text, that the queue was used
// up, and how many modal dialogs ScriptedInteraction saw. action(slot) finds an entry by the
// object name "mniHostCall" followed by the slot number.
class HostCallMenuTest : public orva::test::HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        application().SetModule(module());
        // The prompts answer from a queue and record what they asked.
        application().SetArgumentPrompt([this](const QString &caption, const orva::host::HostCallArgument &argument)
                                            -> std::optional<QString> {
            m_asked << caption + QLatin1Char('/') + argument.label;
            // An exhausted queue answers the same way as a cancelled prompt.
            if (m_typed.empty())
                return std::nullopt;
            const std::optional<QString> typed = m_typed.front();
            m_typed.pop_front();
            return typed;
        });
    }
    QAction *action(int slot)
    {
        return application().menuBar()->findChild<QMenu *>("mnuHostCall")->findChild<QAction *>(
            QStringLiteral("mniHostCall%1").arg(slot));
    }

    std::deque<std::optional<QString>> m_typed;
    QStringList m_asked;
};

TEST_F(HostCallMenuTest, MenuOffersEveryOperationThatOpensAWindow)
{
    auto *menu = application().menuBar()->findChild<QMenu *>("mnuHostCall");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "宿主调用");
    // Compared as a vector, so both the slot set and the menu order must match.
    const std::vector<int> expected = {1,  14, 15, 16, 18, 19, 21, 22, 28, 29, 30, 31, 32, 33,
                                       34, 35, 36, 38, 40, 41, 42, 43, 44, 48, 49, 50};
    std::vector<int> offered;
    for (QAction *entry : menu->actions()) {
        // The slot is what remains after stripping the prefix, so "mniHostCall35" gives 35.
        offered.push_back(entry->objectName().mid(QStringLiteral("mniHostCall").size()).toInt());
        EXPECT_TRUE(entry->isEnabled()) << entry->objectName().toStdString();
        // Each label is the slot number, two spaces, then the name, as in "35  选择时间".
        EXPECT_TRUE(entry->text().startsWith(QString::number(offered.back()) + "  ")) << entry->text().toStdString();
    }
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(action(35)->text(), "35  选择时间");

    // Without the module the menu is there but disabled, and a call does nothing.
    orva::host::MainWindow bare([](std::intptr_t, orva::Application *) { return nullptr; });
    EXPECT_FALSE(bare.menuBar()->findChild<QAction *>("mniHostCall35")->isEnabled());
    // With no module the call returns an empty string instead of a status message.
    EXPECT_EQ(bare.CallHostOperation(35), "");
}

TEST_F(HostCallMenuTest, StatusBarShowsTheReturnedTextOrTheRaisedMessage)
{
    struct Case
    {
        int slot;
        std::vector<QString> typed;
        const char *button; // pressed in the module's dialog; nullptr: no dialog may open
        QString status;
    };
    // Cases with a nullptr button must fail before any dialog opens. "明天" is rejected as a time
    // and "abc" as a 32-bit integer, yet the "0" queued after "abc" must still be consumed for the
    // check on m_typed to pass.
    const std::vector<Case> cases = {
        {35, {"2024-05-06 07:08:09"}, "btnOK", "「选择时间」(35)：返回：是；2024-05-06 07:08:09"},
        {35, {"2024-05-06 07:08:09"}, "btnCancel", "「选择时间」(35)：返回：否；2024-05-06 07:08:09"},
        {35, {"明天"}, nullptr, "「选择时间」(35)：时间格式不正确：明天"},
        {42, {}, "btnCancel", "「选择打印机」(42)：返回："},
        {36, {}, "btnCancel", "「选择图片」(36)：返回："},
        {14, {"abc", "0"}, nullptr, "「选择仓库」(14)：请输入32位整数：abc"},
        {30, {}, "btnCancel", "「选择BOM」(30)：返回：0 条；，，，"},
        {38, {"员工目录", "pmListView"}, "btnCancel", "「右键菜单配置」(38)：已完成"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        orva::test::ScriptedInteraction interaction;
        // The dialog's own result after the click becomes the modal result the module sees.
        interaction.OnModal([&c](QDialog &dialog) {
            EXPECT_NE(c.button, nullptr) << "unexpected dialog " << dialog.objectName().toStdString();
            if (c.button)
                QTest::mouseClick(dialog.findChild<QAbstractButton *>(c.button), Qt::LeftButton);
            return dialog.result();
        });
        // The queue is refilled for each case, and the empty check further down proves that every
        // answer was asked for.
        m_typed.assign(c.typed.begin(), c.typed.end());
        action(c.slot)->trigger();
        EXPECT_EQ(application().statusBar()->currentMessage(), c.status);
        EXPECT_TRUE(m_typed.empty());
        EXPECT_EQ(interaction.ModalDialogs().size(), c.button ? 1u : 0u);
    }
}

TEST_F(HostCallMenuTest, ACancelledPromptCallsNothing)
{
    orva::test::ScriptedInteraction interaction; // any dialog would fail the test
    // The first prompt receives "0" and the second is cancelled, so the call ends as cancelled
    // after both captions were asked, in that order.
    m_typed = {QStringLiteral("0"), std::nullopt};
    EXPECT_EQ(application().CallHostOperation(14), "「选择仓库」(14)：已取消");
    EXPECT_EQ(m_asked, (QStringList{"选择仓库/模式（32位整数）", "选择仓库/多选（1/0）"}));
    EXPECT_TRUE(interaction.ModalDialogs().empty());
    EXPECT_EQ(application().statusBar()->currentMessage(), "「选择仓库」(14)：已取消");
}

} // namespace
