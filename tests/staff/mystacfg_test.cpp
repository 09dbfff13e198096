/*
 * Drives the custom-statistics configuration form opened by menu 2035. It covers listing items in
 * a tree, creating, renaming, disabling and deleting them, binding a right, and running a
 * statement into a grid. It also covers saving the statement and column layout, and loading a
 * statement from a file. SetUp seeds three rights and three items: a plain one, one bound to right
 * 501 and disabled, and one with isParamIn set. Helpers find children by object name and click
 * them, then process events so slot effects are visible before assertions. Names, yes/no answers
 * and file names come from ScriptedInteraction, which also records every message shown.
 */
#include "module/menudispatch.h"
#include "staff/form_mystacfg_main.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

// Expected refusal for a name with a forbidden character. The double quote is appended as a
// separate char, and the text, double space included, must match the form's message exactly.
const std::string kForbidden = std::string("名称不能包含：/ : * ?  \\ < > | ") + '"' + "，请重新输入！";

class MyStaCfgTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Rights 501 and 502 share class 10 with OrderPos 2 and 1, and 503 is class 4. This gives
        // the order the bind test expects in the selection list.
        exec("insert into g_cfg_rightlist(RightID,RightName,Summary,RightClass,OrderPos) values"
             "(501,'查看利润','利润统计',10,2),(502,'查看成本','成本统计',10,1),(503,'导出订单','',4,1)");
        // Item 3 has isParamIn 1, which keeps it out of the tree; item 2 is bound to right 501 and
        // disabled.
        exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL,RightID,bBlockUp,isParamIn) values"
             "(1,'order stat','select 1 as a',0,0,0),(2,'利润','select 2 as b',501,1,0),(3,'运行时条件','select 3',0,0,1)");
    }
    void TearDown() override
    {
        // The QPointer is null if the form was already destroyed, and deleting null does nothing.
        // The form goes before the interaction and the fixture it uses.
        delete m_form.data();
        m_interaction.reset();
        HostFixture::TearDown();
    }

    TForm_MyStaCfg_main &open()
    {
        QWidget *widget = queryMenuForm(2035);
        // dynamic_cast yields null if the menu built another widget type.
        m_form = dynamic_cast<TForm_MyStaCfg_main *>(widget);
        EXPECT_NE(m_form.data(), nullptr);
        // The form is shown so that clicks, item rectangles and header sections act on a laid-out
        // widget.
        m_form->show();
        return *m_form;
    }
    template<typename T = QWidget>
    T *child(const QString &name)
    {
        T *found = m_form->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString &name)
    {
        // The click goes through QTest so the button's own signal path runs. processEvents then
        // flushes anything queued by the slot.
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    }
    QTreeWidget *tree() { return child<QTreeWidget>("tvItems"); }
    std::vector<std::string> nodeTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            texts.push_back(tree()->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    // Changing the current node loads that item's statement into mmoSQL, as the first test checks.
    void select(int row) { tree()->setCurrentItem(tree()->topLevelItem(row)); }
    void setSql(const std::string &text) { child<QPlainTextEdit>("mmoSQL")->setPlainText(QString::fromStdString(text)); }
    std::string sqlText() { return child<QPlainTextEdit>("mmoSQL")->toPlainText().toStdString(); }
    std::string status() { return child<QStatusBar>("sbStatus")->currentMessage().toStdString(); }
    // The name input answers with `name` (OK) or is cancelled when `name` is empty.
    void answerName(const QString &name)
    {
        // Each call replaces the handler, so it answers only the next name input.
        m_interaction->OnModal([name](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName().toStdString(), "TForm_MyStaNameInput");
            EXPECT_EQ(dialog.windowTitle().toStdString(), "请输入项目名称");
            auto *edit = dialog.findChild<QLineEdit *>("edtName");
            EXPECT_EQ(edit->maxLength(), 255);
            edit->clear();
            // insert is used instead of typing because QTest types ASCII only, and these names
            // include Chinese text and quotes.
            edit->insert(name); // typed text (QTest types ASCII only)
            QTest::mouseClick(dialog.findChild<QAbstractButton *>(name.isEmpty() ? "btnCancel" : "btnOK"), Qt::LeftButton);
            return dialog.result();
        });
    }
    std::string lastMessage()
    {
        // Returns an empty string when nothing was shown, so comparisons fail cleanly instead of
        // reading past the end.
        return m_interaction->Messages().empty() ? std::string() : m_interaction->Messages().back().text;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    QPointer<TForm_MyStaCfg_main> m_form;
};

TEST_F(MyStaCfgTest, Menu2035ListsTheItemsAndShowsTheStatementOfTheCurrentOne)
{
    TForm_MyStaCfg_main &form = open();
    EXPECT_EQ(form.windowTitle().toStdString(), "自定义统计配置");
    // The open form is reachable through CustomStatisticsForm.
    EXPECT_EQ(CustomStatisticsForm(), &form);
    // Items filled in at run time are not listed; a bound right and a disabled item show in the text.
    EXPECT_EQ(nodeTexts(), (std::vector<std::string>{"order stat", "利润(查看利润)【已禁用】"}));
    // Node 1 is item 2, whose statement replaces item 1's in the editor.
    select(1);
    EXPECT_EQ(sqlText(), "select 2 as b");
    select(0);
    EXPECT_EQ(sqlText(), "select 1 as a");
}

TEST_F(MyStaCfgTest, NewItemRefusesForbiddenAndTakenNamesAndCreatesTheRow)
{
    open();
    struct Case
    {
        QString name;
        std::string message;
    };
    std::vector<Case> cases;
    // Each forbidden character is tried alone, and each try must raise exactly one message and
    // write no row.
    for (const char *bad : {"a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\\b"})
        cases.push_back({QString::fromUtf8(bad), kForbidden});
    cases.push_back({"order stat", "该名称已经存在或跟系统其它统计名称重名！"});
    cases.push_back({"ORDER Stat", "该名称已经存在或跟系统其它统计名称重名！"}); // the collation ignores case
    cases.push_back({"利润", "该名称已经存在或跟系统其它统计名称重名！"});
    for (const Case &c : cases) {
        m_interaction->ClearMessages();
        answerName(c.name);
        click("btnNew");
        ASSERT_EQ(m_interaction->Messages().size(), 1u) << c.name.toStdString();
        EXPECT_EQ(m_interaction->Messages()[0].text, c.message) << c.name.toStdString();
        EXPECT_EQ(m_interaction->Messages()[0].title, "提示");
    }
    // Still only the three seeded rows after all refusals.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MySta"), "3");

    m_interaction->ClearMessages();
    answerName(""); // cancelled
    click("btnNew");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MySta"), "3");

    // Surrounding spaces are trimmed and inner single quotes kept. The new row gets RecordCount 30
    // and isParamIn 0, and its node is appended and made current.
    answerName("  发货统计 'x' ");
    click("btnNew");
    EXPECT_TRUE(m_interaction->Messages().empty());
    // Seeded IDs are 1 to 3, so ItemID>3 picks only the new row.
    const Dataset row = rows("select ItemID,ItemName,RecordCount,isParamIn,RightID,bBlockUp from G_Cfg_MySta where ItemID>3");
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.FieldByName("ItemName").AsString(), "发货统计 'x'");
    EXPECT_EQ(row.FieldByName("RecordCount").AsString(), "30");
    EXPECT_EQ(row.FieldByName("isParamIn").AsString(), "0");
    EXPECT_EQ(nodeTexts().back(), "发货统计 'x'");
    EXPECT_EQ(tree()->currentItem()->text(0).toStdString(), "发货统计 'x'");
}

TEST_F(MyStaCfgTest, RenameExcludesTheItemItselfFromTheNameCheck)
{
    open();
    select(0);
    // Renaming item 1 to item 2's name is refused, and so is a name with a bar; the stored name
    // stays unchanged.
    answerName("利润");
    click("btnRename");
    EXPECT_EQ(lastMessage(), "该名称已经存在或跟系统其它统计名称重名！");
    answerName("order|stat");
    click("btnRename");
    EXPECT_EQ(lastMessage(), kForbidden);
    EXPECT_EQ(scalar("select ItemName from G_Cfg_MySta where ItemID=1"), "order stat");

    m_interaction->ClearMessages();
    answerName("Order Stat"); // only its own name differs in case
    // A case-only change of its own name passes. Item 1 is left out of the check, which otherwise
    // ignores case.
    click("btnRename");
    EXPECT_TRUE(m_interaction->Messages().empty());
    EXPECT_EQ(scalar("select ItemName from G_Cfg_MySta where ItemID=1"), "Order Stat");
    EXPECT_EQ(nodeTexts().front(), "Order Stat");
}

TEST_F(MyStaCfgTest, DisableAndEnableAskFirstAndRebuildTheNodeText)
{
    open();
    select(0);
    // The answer No leaves the flag alone. The button disables an enabled item and enables a
    // disabled one, asking a different question for each.
    m_interaction->QueueAnswer(MessageAnswer::No);
    click("btnBlockUp");
    EXPECT_EQ(scalar("select bBlockUp from G_Cfg_MySta where ItemID=1"), "0");

    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click("btnBlockUp");
    EXPECT_EQ(scalar("select bBlockUp from G_Cfg_MySta where ItemID=1"), "1");
    EXPECT_EQ(nodeTexts().front(), "order stat【已禁用】");

    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click("btnBlockUp");
    EXPECT_EQ(scalar("select bBlockUp from G_Cfg_MySta where ItemID=1"), "0");
    EXPECT_EQ(nodeTexts().front(), "order stat");

    const auto &messages = m_interaction->Messages();
    // The refused first click still counts, so there are three questions, all Yes/No.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "是否确定禁用该项目？");
    EXPECT_EQ(messages[1].text, "是否确定禁用该项目？");
    EXPECT_EQ(messages[2].text, "是否确定取消禁用该项目？");
    for (const auto &message : messages) {
        EXPECT_EQ(message.title, "询问");
        EXPECT_EQ(message.buttons, MessageButtons::YesNo);
    }
}

TEST_F(MyStaCfgTest, BindARightByDoubleClickAndUnbindIt)
{
    open();
    // With no current item the unbind refuses; with item 1 selected but RightID 0 it reports that
    // no right is bound.
    click("btnUnbindRight");
    EXPECT_EQ(lastMessage(), "请选择要解除关联权限的项目！");
    select(0);
    click("btnUnbindRight");
    EXPECT_EQ(lastMessage(), "该项目未关联权限！");

    std::vector<std::string> listed;
    // The handler collects the right names from column 1, then double-clicks row 1 to choose it.
    m_interaction->OnModal([&listed](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TForm_MyStaCfg_selRight");
        auto *list = dialog.findChild<QTreeWidget *>("lvRight");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.push_back(list->topLevelItem(i)->text(1).toStdString());
        QTreeWidgetItem *pick = list->topLevelItem(1);
        const QPoint at = list->visualItemRect(pick).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); // the press a double click follows
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return dialog.result();
    });
    click("btnBindRight");
    EXPECT_EQ(listed, (std::vector<std::string>{"导出订单", "查看成本", "查看利润"})); // RightClass, OrderPos
    // The list is ordered by RightClass then OrderPos: 503 (class 4), then 502 and 501 (class 10,
    // OrderPos 1 and 2). Row 1 is therefore 502, which the double click binds.
    EXPECT_EQ(scalar("select RightID from G_Cfg_MySta where ItemID=1"), "502");
    EXPECT_EQ(nodeTexts().front(), "order stat(查看成本)");

    m_interaction->ClearMessages();
    // No keeps the binding; Yes clears RightID to 0 and drops the right from the node text. Both
    // questions are recorded, so the Yes question is message 1.
    m_interaction->QueueAnswer(MessageAnswer::No);
    click("btnUnbindRight");
    EXPECT_EQ(scalar("select RightID from G_Cfg_MySta where ItemID=1"), "502");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click("btnUnbindRight");
    EXPECT_EQ(scalar("select RightID from G_Cfg_MySta where ItemID=1"), "0");
    EXPECT_EQ(nodeTexts().front(), "order stat");
    ASSERT_EQ(m_interaction->Messages().size(), 2u);
    EXPECT_EQ(m_interaction->Messages()[1].text, "确定解除关联的权限吗？");
    EXPECT_EQ(m_interaction->Messages()[1].title, "请确认");
}

TEST_F(MyStaCfgTest, DeleteRemovesTheItemWithItsColumnLayoutOnly)
{
    // Two layout rows belong to item 1 and one to item 2, so the delete must remove only item 1's.
    exec("insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'a',90),(1,'b',80),(2,'b',70)");
    open();
    select(0);
    m_interaction->QueueAnswer(MessageAnswer::No);
    click("btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MySta where ItemID=1"), "1");

    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click("btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MySta where ItemID=1"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MyStaColCfg where ItemID=1"), "0");
    EXPECT_EQ(scalar("select group_concat(FieldName) from G_Cfg_MyStaColCfg"), "b");
    EXPECT_EQ(m_interaction->Messages().back().text, "是否确定删除该项目？");
    EXPECT_EQ(m_interaction->Messages().back().title, "询问");
    // Only item 2's node remains, since item 3 is never listed.
    EXPECT_EQ(nodeTexts(), (std::vector<std::string>{"利润(查看利润)【已禁用】"}));
}

TEST_F(MyStaCfgTest, Right189GuardsNewDisableAndDelete)
{
    // Without right 189, each guarded button shows exactly one no-right message and opens no
    // dialog.
    limitRights({{189, 0}});
    open();
    select(0);
    for (const char *button : {"btnNew", "btnBlockUp", "btnDelete"}) {
        m_interaction->ClearMessages();
        click(button); // no input box or question may come up
        ASSERT_EQ(m_interaction->Messages().size(), 1u) << button;
        EXPECT_NE(m_interaction->Messages()[0].text.find("您无【"), std::string::npos) << button;
    }
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());
    // Still three rows with one disabled, so nothing was created, disabled or deleted.
    EXPECT_EQ(scalar("select concat(count(*),'/',sum(bBlockUp)) from G_Cfg_MySta"), "3/1");
}

TEST_F(MyStaCfgTest, RunRefusesEmptyAndRiskyStatementsAndShowsResultsOrErrors)
{
    TForm_MyStaCfg_main &form = open();
    (void)form;
    struct Refusal
    {
        std::string sql;
        std::string message;
    };
    // The refusals, in order: a blank statement, one touching g_cfg_sys, a query on another
    // database, and a large table read without a where clause. Each must raise exactly one
    // message.
    const std::vector<Refusal> refusals{
        {" \n ", "请输入SQL语句！"},
        {"select * from g_cfg_sys", "由于包含可能导致风险的语句，请重新输入！"},
        {"select user from mysql.user", "不允许跨数据库查询，请重新输入！"},
        {"select * from g_trade_tradelist", "查询大数据表时必须存在where条件，请重新输入！"},
    };
    for (const Refusal &r : refusals) {
        m_interaction->ClearMessages();
        setSql(r.sql);
        click("btnRun");
        ASSERT_EQ(m_interaction->Messages().size(), 1u) << r.sql;
        EXPECT_EQ(m_interaction->Messages()[0].text, r.message);
    }

    m_interaction->ClearMessages();
    // A successful run fills the grid with every column 80 wide and headers centered, sets the
    // success status, and shows no message.
    setSql("select ItemID, ItemName from G_Cfg_MySta order by ItemID");
    click("btnRun");
    EXPECT_TRUE(m_interaction->Messages().empty());
    auto *grid = child<QTableView>("dbgResult");
    ASSERT_EQ(grid->model()->columnCount(), 2);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "ItemName");
    // Ordered by ItemID, row 1 is item 2.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString().toStdString(), "利润");
    EXPECT_EQ(grid->columnWidth(0), 80);
    EXPECT_EQ(grid->columnWidth(1), 80);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    EXPECT_EQ(status(), "统计完成。");

    // A failing run sets the error status and switches to the error tab, whose text names the bad
    // column. It also empties the grid and shows no message box.
    setSql("select NoSuchColumn from G_Cfg_MySta");
    click("btnRun");
    EXPECT_EQ(status(), "统计出错。");
    auto *tabs = child<QTabWidget>("pcResult");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), "错误信息");
    EXPECT_NE(child<QPlainTextEdit>("mmoError")->toPlainText().toStdString().find("NoSuchColumn"), std::string::npos);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(MyStaCfgTest, SaveOnlyWhatRanUnchanged)
{
    open();
    select(0);
    setSql("");
    click("btnSave");
    EXPECT_EQ(lastMessage(), "请输入SQL语句！");
    // A statement that has not run is refused even though it is not empty.
    setSql("select 5 as five");
    click("btnSave");
    EXPECT_EQ(lastMessage(), "执行成功过的语句才允许保存！");

    click("btnRun");
    auto *editor = child<QPlainTextEdit>("mmoSQL");
    editor->moveCursor(QTextCursor::End);
    // One appended space makes the text differ from what ran, so the save is refused and the
    // stored statement stays as seeded.
    QTest::keyClicks(editor, " ");
    click("btnSave");
    EXPECT_EQ(lastMessage(), "SQL语句已变更，请先执行再保存！");
    EXPECT_EQ(scalar("select sSQL from G_Cfg_MySta where ItemID=1"), "select 1 as a");

    m_interaction->ClearMessages();
    // After a rerun the save stores the exact text, trailing space included.
    click("btnRun");
    click("btnSave");
    EXPECT_TRUE(m_interaction->Messages().empty());
    EXPECT_EQ(scalar("select sSQL from G_Cfg_MySta where ItemID=1"), "select 5 as five ");

    // A run of another item's statement does not carry over to it.
    select(1);
    // The successful run belonged to item 1, so item 2 cannot be saved without its own run.
    click("btnSave");
    EXPECT_EQ(lastMessage(), "执行成功过的语句才允许保存！");
}

TEST_F(MyStaCfgTest, BackslashesReadBackAndRunAsTyped)
{
    open();
    select(0);
    // The C++ literal yields SQL with escaped backslashes and an escaped quote, which run to a\b,
    // it's and C:\temp\. The save must store this text unchanged.
    const std::string typed = "select 'a\\\\b' as p, 'it\\'s' as q, 'C:\\\\temp\\\\' as r";
    setSql(typed);
    click("btnRun");
    auto *grid = child<QTableView>("dbgResult");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString().toStdString(), "a\\b");
    EXPECT_EQ(grid->model()->index(0, 1).data().toString().toStdString(), "it's");
    click("btnSave");
    EXPECT_EQ(scalar("select sSQL from G_Cfg_MySta where ItemID=1"), typed);

    // Read back through the form: the editor holds the very text, and it runs the same.
    select(1);
    select(0);
    EXPECT_EQ(sqlText(), typed);
    click("btnRun");
    EXPECT_EQ(grid->model()->index(0, 0).data().toString().toStdString(), "a\\b");
    EXPECT_EQ(grid->model()->index(0, 2).data().toString().toStdString(), "C:\\temp\\");
}

TEST_F(MyStaCfgTest, ColumnLayoutSavesTheShownColumnsInDisplayOrder)
{
    // An old layout row for item 1 that saving must replace; afterwards only three rows remain.
    exec("insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'old',50)");
    open();
    select(0);
    // Before any run there are no shown columns, so saving the layout is refused.
    click("btnSaveCol");
    EXPECT_EQ(lastMessage(), "当前显示列不存在，请输入SQL语句运行后再保存！");
    EXPECT_EQ(m_interaction->Messages().back().title, "提示");

    setSql("select ItemID, ItemName, RightID from G_Cfg_MySta");
    click("btnRun");
    QHeaderView *header = child<QTableView>("dbgResult")->horizontalHeader();
    // RightID is moved to the first visual position, and logical column 1 (ItemName) is widened to
    // 150. Saved in display order, this gives RightID:80, ItemID:80, ItemName:150.
    header->moveSection(2, 0);
    header->resizeSection(1, 150);
    click("btnSaveCol");
    const Dataset saved = rows("select FieldName,ColWidth from G_Cfg_MyStaColCfg where ItemID=1 order by RecID");
    std::vector<std::string> layout;
    for (int r = 0; r < saved.PhysicalRowCount(); ++r)
        layout.push_back(*saved.PhysicalRow(r)[0] + ":" + *saved.PhysicalRow(r)[1]);
    EXPECT_EQ(layout, (std::vector<std::string>{"RightID:80", "ItemID:80", "ItemName:150"}));
}

TEST_F(MyStaCfgTest, LoadsAStatementFromATextFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("统计.TXT");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is written with a UTF-8 byte order mark and a CRLF line end. The loaded text
        // must contain neither.
        file.write("\xEF\xBB\xBFselect '中文' as c\r\nfrom dual");
    }
    open();
    select(0);
    // An empty file name counts as cancelled and leaves the editor unchanged.
    m_interaction->QueueFile("");
    click("btnLoadFile");
    EXPECT_EQ(sqlText(), "select 1 as a");
    m_interaction->QueueFile(path.toStdString());
    click("btnLoadFile");
    EXPECT_EQ(sqlText(), "select '中文' as c\nfrom dual");
    // Each click opened one file dialog, so there are two captions.
    EXPECT_EQ(m_interaction->FileDialogCaptions().size(), 2u);
    // What was loaded has not run yet.
    click("btnSave");
    EXPECT_EQ(lastMessage(), "执行成功过的语句才允许保存！");
}

} // namespace
} // namespace orva::test
