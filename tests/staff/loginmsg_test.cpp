/*
 * Checks login reminders on two paths: the start-up step that shows a member's due reminders, and
 * the settings screen where staff keep them. SetUp seeds two departments, each with one staff
 * member. AddMsg writes reminder and receiver rows straight into the tables. StartFor runs
 * host::ShowDueLoginReminders and captures the text of the modal reminder window. Every dialog is
 * answered by a ScriptedInteraction handler, and each outcome is checked by reading the tables
 * back with scalar queries.
 */
#include "staff/frmloginmsgedit.h"
#include "staff/frmsetloginmsg.h"
#include "staff/loginmsgstore.h"
#include "host/app/loginreminders.h"
#include "session/hostrecord.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class LoginMsgTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The fixture's application is made current before any interaction or seed row exists, so
        // later steps and menu forms in the test run against it.
        SetCurrentApplication(&application());
        // A fresh interaction per test keeps one test's modal handlers and queued answers out of
        // the next.
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Department 1 holds staff 1 and department 2 holds staff 2. The first test shows that
        // receiver type 1 matches a department ID and type 2 matches a staff ID.
        exec("insert into G_Cfg_Dept(DeptID,DeptName,OrderPos) values(1,'客服部',1),(2,'仓储部',2)");
        exec("insert into G_Cfg_StaffList(StaffID,Name,DeptID) values(1,'张敏',1),(2,'李强',2)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    // Adds a reminder: period, everyone or receivers (type, id), once or always, disabled.
    void AddMsg(int id, const std::string &title, const std::string &begin, const std::string &end, bool all, bool once,
                bool blockUp = false, std::vector<std::pair<int, int>> receivers = {})
    {
        // The content is always the title plus a fixed suffix, so expected window text can be
        // written from titles alone.
        exec("insert into G_Cfg_LoginMsg(MsgID,Title,Content,BeginTime,EndTime,bAllStaff,bOnce,bBlockUp) values(" +
             std::to_string(id) + ",'" + title + "','" + title + "的内容','" + begin + "','" + end + "'," +
             (all ? "1" : "0") + "," + (once ? "1" : "0") + "," + (blockUp ? "1" : "0") + ")");
        // Receiver rows are written only for the pairs given, and every call here with all set
        // passes none.
        for (const auto &[type, receiver] : receivers)
            exec("insert into G_Cfg_LoginMsg_Receiver(MsgID,ReceiverType,ReceiverID) values(" + std::to_string(id) + "," +
                 std::to_string(type) + "," + std::to_string(receiver) + ")");
    }
    // Runs the start-up step for the member and returns the text the reminder window showed.
    std::string StartFor(int staffId, const std::string &at, int *shown = nullptr)
    {
        std::string text;
        // The handler must be registered before the call that opens the window. If no window
        // opens, text stays empty.
        m_interaction->OnModal([&](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), "TFrmLoginMsg");
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("系统提醒"));
            text = dialog.findChild<QPlainTextEdit *>("memMsg")->toPlainText().toStdString();
            return static_cast<int>(QDialog::Accepted);
        });
        // The returned count is the number of reminders shown; the first test checks it against 3.
        const int count = host::ShowDueLoginReminders(dataService(), *module(), application(), staffId, at);
        if (shown)
            *shown = count;
        return text;
    }

    // It is reset in TearDown before the fixture tears down, so the interaction goes away while
    // the application still exists.
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// At start the member's due reminders reach the reminder window; expired, future, disabled and other
// departments' ones do not; a once-only reminder is not shown again, an every-login one is.
TEST_F(LoginMsgTest, DueRemindersReachTheWindowAtStart)
{
    // This moment lies inside the periods of reminders 1 and 4 to 7. It falls after reminder 2
    // ends and before reminder 3 begins.
    const std::string at = "2026-12-13 09:00:00";
    AddMsg(1, "年终盘点", "2026-12-01 00:00:00", "2027-01-31 23:59:59", true, false);
    AddMsg(2, "已过期", "2026-11-01 00:00:00", "2026-11-30 23:59:59", true, true);
    AddMsg(3, "尚未开始", "2026-12-20 00:00:00", "2026-12-31 23:59:59", true, true);
    AddMsg(4, "已停用", "2026-12-01 00:00:00", "2026-12-31 23:59:59", true, true, true);
    // Reminders 5 and 6 go to departments 1 and 2, and reminder 7 goes to staff 1 alone.
    AddMsg(5, "客服排班", "2026-12-01 00:00:00", "2026-12-31 23:59:59", false, true, false, {{1, 1}});
    AddMsg(6, "仓储通知", "2026-12-01 00:00:00", "2026-12-31 23:59:59", false, true, false, {{1, 2}});
    AddMsg(7, "给张敏", "2026-12-01 00:00:00", "2026-12-31 23:59:59", false, true, false, {{2, 1}});
    int shown = 0;
    // Staff 1 gets reminder 1 (everyone), 5 (its department) and 7 (itself). Reminder 2 has
    // expired, 3 is in the future, 4 is disabled and 6 belongs to another department. The shown
    // reminders are joined in MsgID order, each as a bracketed title and its content, separated by
    // blank lines.
    EXPECT_EQ(StartFor(1, at, &shown),
              "【年终盘点】\n年终盘点的内容\n\n【客服排班】\n客服排班的内容\n\n【给张敏】\n给张敏的内容");
    EXPECT_EQ(shown, 3);
    // Only once-only reminders get a read row, so every-login reminder 1 leaves none.
    EXPECT_EQ(scalar("select group_concat(MsgID order by MsgID) from G_Cfg_LoginMsg_Read where StaffID = 1"), "5,7");
    // Reminders 5 and 7 now have read rows for staff 1, so only reminder 1 remains.
    EXPECT_EQ(StartFor(1, at), "【年终盘点】\n年终盘点的内容");
    // Read rows are kept per member, so staff 2 still gets reminder 1 plus its department's
    // reminder 6.
    EXPECT_EQ(StartFor(2, at), "【年终盘点】\n年终盘点的内容\n\n【仓储通知】\n仓储通知的内容");
    // Nothing due: the window is not opened.
    m_interaction->OnModal([](QDialog &) {
        ADD_FAILURE() << "no reminder was due";
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(host::ShowDueLoginReminders(dataService(), *module(), application(), 1, "2027-03-01 00:00:00"), 0);
}

// The settings screen adds, edits, disables and deletes reminders, each with a key-log line; the
// editor refuses incomplete reminders in order and writes nothing.
TEST_F(LoginMsgTest, SettingsScreenKeepsRemindersWithALog)
{
    // Menu 2042 should build the settings form; qobject_cast gives null if it built a different
    // type.
    auto *form = qobject_cast<TFrmSetLoginMsg *>(queryMenuForm(2042));
    ASSERT_NE(form, nullptr);
    Texts refusals;
    // Each OK click follows one more fix, so the four clicks raise the refusals in order: empty
    // title, empty content, end before begin, and chosen receivers with none ticked. The fifth
    // click then succeeds.
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TFrmLoginMsgEdit");
        auto *ok = dialog.findChild<QPushButton *>("btnOK");
        ok->click();
        dialog.findChild<QLineEdit *>("edtTitle")->setText(QStringLiteral("排班"));
        ok->click();
        dialog.findChild<QPlainTextEdit *>("memContent")->setPlainText(QStringLiteral("元旦排班已发布"));
        auto *end = dialog.findChild<QDateTimeEdit *>("dtEnd");
        auto *begin = dialog.findChild<QDateTimeEdit *>("dtBegin");
        // An end one second before the begin trips the order check; three days after the begin
        // passes it.
        end->setDateTime(begin->dateTime().addSecs(-1));
        ok->click();
        end->setDateTime(begin->dateTime().addDays(3));
        dialog.findChild<QRadioButton *>("rbChosen")->setChecked(true);
        ok->click();
        refusals = m_interaction->MessageTexts();
        // Ticking the second department row is stored as receiver type 1, id 2, as checked below.
        dialog.findChild<QListWidget *>("lstDept")->item(1)->setCheckState(Qt::Checked);
        // Frequency index 1 is stored as bOnce 0.
        dialog.findChild<QComboBox *>("cbFrequency")->setCurrentIndex(1);
        ok->click();
        // Returning the dialog's own result lets the form see what the final OK produced.
        return dialog.result();
    });
    form->findChild<QPushButton *>("btnNew")->click();
    EXPECT_EQ(refusals, (Texts{"提醒标题不能为空！", "提醒内容不能为空！", "结束时间不能早于开始时间！",
                               "请选择提醒的部门或员工！"}));
    EXPECT_EQ(scalar("select concat(Title,'|',Content,'|',bAllStaff,'|',bOnce,'|',bBlockUp) from G_Cfg_LoginMsg"),
              "排班|元旦排班已发布|0|0|0");
    EXPECT_EQ(scalar("select concat(ReceiverType,':',ReceiverID) from G_Cfg_LoginMsg_Receiver"), "1:2");
    auto *list = form->findChild<QTreeWidget *>("lvMsg");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Edit, disable and delete all act on the current row, so it must be selected first.
    list->setCurrentItem(list->topLevelItem(0));

    // Switching the reminder to everyone removes its receiver rows, as the count of 0 below shows.
    m_interaction->OnModal([](QDialog &dialog) {
        dialog.findChild<QRadioButton *>("rbAllStaff")->setChecked(true);
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result();
    });
    form->findChild<QPushButton *>("btnEdit")->click();
    EXPECT_EQ(scalar("select bAllStaff from G_Cfg_LoginMsg"), "1");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LoginMsg_Receiver"), "0");

    form->findChild<QPushButton *>("btnBlockUp")->click();
    EXPECT_EQ(scalar("select bBlockUp from G_Cfg_LoginMsg"), "1");
    // Column 5 of the list shows the disabled state right away.
    EXPECT_EQ(list->currentItem()->text(5), QStringLiteral("停用"));
    // The queued Yes answers the delete confirmation; without it the row would stay.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    form->findChild<QPushButton *>("btnDelete")->click();
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LoginMsg"), "0");
    // Each of the four actions writes one key-log line carrying the title, read back in RecID
    // order.
    EXPECT_EQ(scalar("select group_concat(event order by RecID) from G_Sys_Keylog"),
              "新建登录提醒：排班,修改登录提醒：排班,停用登录提醒：排班,删除登录提醒：排班");
}

} // namespace
} // namespace orva::test
