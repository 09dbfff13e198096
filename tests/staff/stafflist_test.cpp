/*
 * Exercises the staff list window, the staff and department editors, the staff picker and the
 * pinyin initials helper against a test database. The fixture points notices at this test's
 * application, answers questions through ScriptedInteraction and seeds three departments, keeping
 * the third empty; each test adds its own staff rows. Tests act on widgets found by object name,
 * such as buttons, edits and tree views. They then check the database, the host's table cache,
 * local settings, and the notices or messages shown.
 */
#include "staff/form_deptedit.h"
#include "staff/form_selstaff.h"
#include "staff/form_stafflist.h"
#include "staff/form_stafflistedit.h"
#include "staff/staffliststore.h"
#include "data/pinyininitials.h"
#include "listview/commonlistview.h"
#include "controls/blockedrowdelegate.h"

#include "session/hostrecord.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

void Click(QWidget &form, const char *button)
{
    // A form without the named push button fails the test, and the output names the button.
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    // setText replaces the whole text at once, without key events.
    line->setText(QString::fromStdString(text));
}

bool Contains(const Texts &texts, const std::string &text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class StaffListTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Editors opened directly (not through a module entry) show notices under this test's shell.
        SetCurrentApplication(&application());
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Department 3 never gets staff. "全部" is not a row of this table, so the node of that name
        // comes from the form itself.
        exec("insert into G_Cfg_Dept(DeptID,DeptName,OrderPos) values(1,'客服部',1),(2,'仓储部',2),(3,'空部门',3)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    void AddStaff(int id, const std::string &name, int dept, int blockUp = 0, int store = 0,
                  const std::string &remark = std::string())
    {
        // OrderPos is set to the id, so the list order follows the ids. blockUp marks a departed
        // member and store marks a store account.
        exec("insert into G_Cfg_StaffList(StaffID,Name,DeptID,bBlockUp,bStore,OrderPos,Remark) values(" +
             std::to_string(id) + ",'" + name + "'," + std::to_string(dept) + "," + std::to_string(blockUp) + "," +
             std::to_string(store) + "," + std::to_string(id) + ",'" + remark + "')");
    }

    TForm_StaffList *Open()
    {
        // Opens the list through menu id 2008; a form of another class gives null and fails the
        // test.
        auto *form = qobject_cast<TForm_StaffList *>(queryMenuForm(2008));
        EXPECT_NE(form, nullptr);
        return form;
    }
    QTreeWidget *Depts(QWidget *form) { return form->findChild<QTreeWidget *>("tvDept"); }
    QTreeWidgetItem *DeptNode(QWidget *form, const QString &name)
    {
        // Only the first match is used; the department names in these tests are unique.
        const QList<QTreeWidgetItem *> found = Depts(form)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    void SelectDept(QWidget *form, const QString &name)
    {
        QTreeWidgetItem *node = DeptNode(form, name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        Depts(form)->setCurrentItem(node);
    }
    // The names the list shows, sorted.
    Texts Names(TForm_StaffList *form)
    {
        Texts names;
        for (int row = 0; row < form->List().RowCount(); ++row)
            names.push_back(form->List().CellText(row, "Name"));
        std::sort(names.begin(), names.end());
        return names;
    }
    void SelectRows(TForm_StaffList *form, const Texts &keys)
    {
        auto *view = form->findChild<QTreeView *>("lvStaff");
        // Each row is added to the selection, while NoUpdate moves only the current index. Earlier
        // rows therefore stay selected, and the last key ends up current.
        view->clearSelection();
        for (const std::string &key : keys) {
            const int row = form->List().FindRow(key);
            ASSERT_GE(row, 0) << key;
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }
    Texts NoticeTexts()
    {
        // Collects the host's notices, which are kept apart from the interaction's message boxes.
        Texts texts;
        for (const auto &notice : notices())
            texts.push_back(notice.text);
        return texts;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The count that keeps a department counts departed members too; an empty one goes, with the cache.
TEST_F(StaffListTest, DepartmentWithOnlyADepartedMemberIsKept)
{
    // The only member of department 2 has left (blockUp 1), yet the department is still refused.
    AddStaff(1, "赵磊", 2, 1);
    TForm_StaffList *form = Open();
    SelectDept(form, "仓储部");
    Click(*form, "btnDeptDelete");
    EXPECT_TRUE(Contains(NoticeTexts(), "部门下尚有员工，不能删除！"));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Dept where DeptID = 2"), "1");

    SelectDept(form, "全部");
    clearNotices();
    Click(*form, "btnDeptDelete");
    EXPECT_TRUE(Contains(NoticeTexts(), "请选择有效的部门！"));

    SelectDept(form, "空部门");
    // The delete asks first, and the queued Yes lets it go ahead.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDeptDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Dept where DeptID = 3"), "0");
    EXPECT_EQ(DeptNode(form, "空部门"), nullptr);
    // The empty lookup shows that the delete also took the department out of the host's table
    // cache.
    EXPECT_EQ(tableCache().LookupValue("G_Cfg_Dept", "DeptID", "3", "DeptName"), "");
}

// Deleting a member clears the seller of the member's distributors but not when a namesake stays,
// removes the member's log and leaves a key-log line; all in one batch.
TEST_F(StaffListTest, DeletionClearsOwnDistributorsNotANamesakesAndWritesTheKeyLog)
{
    AddStaff(1, "王伟", 1);
    AddStaff(2, "王伟", 2, 1);
    AddStaff(3, "李娜", 1);
    // Seller holds a name: 甲's seller is 王伟, a name borne by both member 1 and member 2.
    exec("insert into g_customer_fenxiao_list(FenxiaoName,Seller) values('甲','王伟'),('乙','李娜'),('丙','张三')");
    exec("insert into G_Cfg_StaffList_Log(StaffID,Operator,LogDetail) values(3,'x','a'),(1,'x','b')");
    TForm_StaffList *form = Open();
    SelectRows(form, {"3"});
    m_interaction->QueueAnswer(MessageAnswer::Ok);
    Click(*form, "btnDelete");
    // Only 乙, whose seller was the deleted 李娜, is cleared; 丙's seller was never a member.
    EXPECT_EQ(scalar("select group_concat(concat(FenxiaoName,'=',Seller) order by RecID) from g_customer_fenxiao_list"),
              "甲=王伟,乙=,丙=张三");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList_Log where StaffID = 3"), "0");
    EXPECT_EQ(scalar("select event from G_Sys_Keylog order by RecID desc limit 1"), "删除员工：李娜");
    EXPECT_EQ(form->List().FindRow("3"), -1);

    // 王伟 (1) goes while the departed 王伟 (2) stays: 甲 keeps its seller.
    SelectRows(form, {"1"});
    m_interaction->QueueAnswer(MessageAnswer::Ok);
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select Seller from g_customer_fenxiao_list where FenxiaoName = '甲'"), "王伟");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList_Log where StaffID = 1"), "0");
    // The last one bearing the name: now 甲 is cleared.
    StaffListStore::Delete({*StaffListStore::Find(2)});
    EXPECT_EQ(scalar("select Seller from g_customer_fenxiao_list where FenxiaoName = '甲'"), "");
    // Three deletions leave three key-log lines.
    EXPECT_EQ(scalar("select count(*) from G_Sys_Keylog where event like '删除员工：%'"), "3");

    // Nothing chosen, or a cancelled question, deletes nothing.
    AddStaff(4, "周杰", 1);
    // Refresh loads member 4. Clearing both the selection and the current index leaves nothing
    // chosen.
    form->findChild<QPushButton *>("btnRefresh")->click();
    form->findChild<QTreeView *>("lvStaff")->clearSelection();
    form->findChild<QTreeView *>("lvStaff")->setCurrentIndex(QModelIndex());
    clearNotices();
    Click(*form, "btnDelete");
    EXPECT_TRUE(Contains(NoticeTexts(), "请选择要删除的条目！"));
    SelectRows(form, {"4"});
    m_interaction->QueueAnswer(MessageAnswer::Cancel);
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList where StaffID = 4"), "1");
}

TEST_F(StaffListTest, DeletionNeedsItsRight)
{
    AddStaff(1, "王伟", 1);
    // With rights limited to this entry, the delete is refused: the row stays and the last message
    // names the delete right.
    limitRights({{130, 1}});
    TForm_StaffList *form = Open();
    SelectRows(form, {"1"});
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList"), "1");
    ASSERT_FALSE(m_interaction->MessageTexts().empty());
    EXPECT_NE(m_interaction->MessageTexts().back().find("员工-删除"), std::string::npos);
}

// Departed members show only when asked, in the legend's colour; store accounts never show.
TEST_F(StaffListTest, DepartedStaffOnlyWhenShownAndStoreAccountsNever)
{
    AddStaff(1, "在职甲", 1);
    AddStaff(2, "离职乙", 1, 1);
    // Members 3 and 4 are store accounts, hidden whether or not they have left.
    AddStaff(3, "门店丙", 1, 0, 1);
    AddStaff(4, "门店离职丁", 1, 1, 1);
    TForm_StaffList *form = Open();
    EXPECT_EQ(Names(form), (Texts{"在职甲"}));
    // Ticking the box reloads the list at once and stores the choice in the local config.
    form->findChild<QCheckBox *>("chkShowBlockUp")->setChecked(true);
    EXPECT_EQ(Names(form), (Texts{"在职甲", "离职乙"}));
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'StaffList_ShowBlockupStaff'"), "1");
    auto *view = form->findChild<QTreeView *>("lvStaff");
    auto *delegate = qobject_cast<TBlockedRowDelegate *>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // RowColour gives the delegate's colour for a departed row and an invalid colour for others.
    EXPECT_EQ(delegate->RowColour(form->List().FindRow("2")), delegate->Colour());
    EXPECT_FALSE(delegate->RowColour(form->List().FindRow("1")).isValid());
    // The department filter applies to the shown rows as well.
    SelectDept(form, "仓储部");
    // All four members belong to department 1.
    EXPECT_TRUE(Names(form).empty());
}

// Each search field's alternatives, with keywords holding a quote and a percent sign taken literally.
TEST_F(StaffListTest, SearchFieldsTakeTheKeywordLiterally)
{
    exec("insert into G_Cfg_StaffList(StaffID,Name,PyCode,JobNO,IDCardNO,Tel,Adr,Remark,DeptID,OrderPos) values "
         "(1,'O''Neil','on','J01','','','','',1,1),"
         "(2,'张敏','zm','J02','310101','13800','上海''浦东','50%提成',1,2),"
         "(3,'李强','lq','J503','','','','500元',2,3),"
         "(4,'王芳','wf','J04','','','','',2,4)");
    // Member 4 becomes a store account and so never matches any search.
    exec("update G_Cfg_StaffList set bStore = 1 where StaffID = 4");
    struct Case
    {
        int field;
        std::string keyword;
        Texts names;
    };
    // Field 0 matches name and PyCode, field 1 the remark, and field 2 at least job number and
    // address. "50" finds 500元 as well as 50%, and "J0" finds J01 and J02 but not J503. "%", "_"
    // and a lone quote match only where they literally occur.
    const std::vector<Case> cases = {
        {0, "O'N", {"O'Neil"}},
        {0, "zm", {"张敏"}},
        {0, "%", {}},
        {1, "50%", {"张敏"}},
        {1, "50", {"张敏", "李强"}},
        {1, "'", {}},
        {2, "浦东", {"张敏"}},
        {2, "上海'", {"张敏"}},
        {2, "J0", {"O'Neil", "张敏"}},
        {2, "_", {}},
        {2, "王芳", {}},
    };
    TForm_StaffList *form = Open();
    for (const Case &c : cases) {
        form->findChild<QComboBox *>("cbSearchField")->setCurrentIndex(c.field);
        Type(*form, "edtKeyword", c.keyword);
        Click(*form, "btnSearch");
        EXPECT_EQ(Names(form), c.names) << c.field << " " << c.keyword;
    }
    // The chosen search field is kept in the local config.
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'StaffList_SelIndex'"), "3");
    // A keyword of blanks only is refused with a notice.
    Type(*form, "edtKeyword", "  ");
    clearNotices();
    Click(*form, "btnSearch");
    EXPECT_TRUE(Contains(NoticeTexts(), "请输入有效的关键词！"));
}

// Dropping the chosen rows on a department moves exactly those members, with a log line each;
// without the edit right the drop changes nothing.
TEST_F(StaffListTest, DragMoveWritesTheChosenRowsDepartmentAndNeedsTheEditRight)
{
    AddStaff(1, "甲", 1);
    AddStaff(2, "乙", 1);
    AddStaff(3, "丙", 1);
    auto drop = [&](TForm_StaffList *form, const QString &deptName) {
        // The form is shown so item rectangles are real. Rows 1 and 3 are selected, and the form's
        // own drag data goes to the tree's viewport as enter, move and drop events.
        form->show();
        QCoreApplication::processEvents();
        SelectRows(form, {"1", "3"});
        QTreeWidget *tree = Depts(form);
        QTreeWidgetItem *node = DeptNode(form, deptName);
        const QPoint at = tree->visualItemRect(node).center();
        EXPECT_EQ(tree->itemAt(at), node);
        QMimeData mime;
        mime.setData(TForm_StaffList::kDragMime, QByteArray::fromStdString(form->ChosenKeys()));
        // As the drag manager delivers a drop: entering and moving over the tree make it the target.
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
        // An accepted move shows the tree takes the form's drag data over this node.
        EXPECT_TRUE(move.isAccepted());
        QDropEvent event(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
    };
    {
        // Under this rights limit the drop changes no department, and the last message names the
        // edit right.
        limitRights({{131, 1}});
        TForm_StaffList *form = Open();
        drop(form, "仓储部");
        EXPECT_EQ(scalar("select group_concat(DeptID order by StaffID) from G_Cfg_StaffList"), "1,1,1");
        ASSERT_FALSE(m_interaction->MessageTexts().empty());
        EXPECT_NE(m_interaction->MessageTexts().back().find("员工-修改"), std::string::npos);
        form->close();
    }
    limitRights({{130, 1}});
    TForm_StaffList *form = Open();
    drop(form, "仓储部");
    // Only the dropped members 1 and 3 moved and member 2 stayed; each moved member got one log
    // line.
    EXPECT_EQ(scalar("select group_concat(DeptID order by StaffID) from G_Cfg_StaffList"), "2,1,2");
    EXPECT_EQ(scalar("select group_concat(LogDetail order by StaffID) from G_Cfg_StaffList_Log"),
              "调整部门：仓储部,调整部门：仓储部");
    // Dropped on "全部": not a department.
    clearNotices();
    // The "全部" node is not a department, so the drop is refused with a notice.
    drop(form, "全部");
    EXPECT_TRUE(Contains(NoticeTexts(), "请选择有效的部门！"));
}

// The editor's checks in order; a new member gets pinyin initials and a log line, an edit a line
// per changed field.
TEST_F(StaffListTest, EditorChecksInOrderAndLogsChanges)
{
    AddStaff(1, "张敏", 1);
    // ForNew with department 2 presets the new member's department.
    std::unique_ptr<TForm_StaffListEdit> editor(TForm_StaffListEdit::ForNew(nullptr, 2));
    struct Case
    {
        std::string name;
        std::string order;
        std::string message;
    };
    // Each case fails exactly one check, in order: the empty name first, then a non-numeric order,
    // then the duplicate of 张敏. The last case shows that an empty order passes.
    for (const Case &c : std::vector<Case>{{"", "x", "姓名不能为空！"}, {"张敏", "x", "排序必须为数字！"},
                                           {"张敏", "", "姓名不能重复！"}}) {
        m_interaction->ClearMessages();
        Type(*editor, "edtName", c.name);
        Type(*editor, "edtOrderPos", c.order);
        Click(*editor, "btnSave");
        EXPECT_EQ(m_interaction->MessageTexts(), (Texts{c.message}));
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList"), "1");
    Type(*editor, "edtName", "刘洋");
    Type(*editor, "edtTel", "139");
    // A blank order is saved as 0, and PyCode is filled with the name's initials.
    Click(*editor, "btnSave");
    const long long id = editor->SavedStaffId();
    ASSERT_GT(id, 1);
    EXPECT_EQ(scalar("select concat(Name,'|',PyCode,'|',Tel,'|',DeptID,'|',OrderPos) from G_Cfg_StaffList where StaffID = " +
                     std::to_string(id)),
              "刘洋|ly|139|2|0");
    EXPECT_EQ(scalar("select LogDetail from G_Cfg_StaffList_Log where StaffID = " + std::to_string(id)), "新建员工：刘洋");

    // The edit log gets one line per changed field, old value then new; the departed flag is
    // written as 否 or 是.
    std::unique_ptr<TForm_StaffListEdit> edit(TForm_StaffListEdit::ForEdit(nullptr, id));
    Type(*edit, "edtTel", "138");
    edit->findChild<QCheckBox *>("chkBlockUp")->setChecked(true);
    Click(*edit, "btnSave");
    EXPECT_EQ(scalar("select group_concat(LogDetail order by RecID) from G_Cfg_StaffList_Log where StaffID = " +
                     std::to_string(id)),
              "新建员工：刘洋,电话：139→138,离职：否→是");
}

// Departments are saved by the server: a new one gets an id, a taken name is refused, and the
// host's cached department table follows.
TEST_F(StaffListTest, DepartmentEditorSavesThroughTheServer)
{
    // The department table is loaded into the cache first, so the later lookup can only pass if
    // the save updated the cache.
    tableCache().GetTable("G_Cfg_Dept");
    std::unique_ptr<TForm_DeptEdit> editor(TForm_DeptEdit::ForNew(nullptr));
    Type(*editor, "edtDeptName", "客服部");
    Click(*editor, "btnOK");
    // The taken name is refused with one message that quotes it in brackets.
    ASSERT_EQ(m_interaction->MessageTexts().size(), 1u);
    EXPECT_NE(m_interaction->MessageTexts()[0].find("部门名称【客服部】已存在！"), std::string::npos);
    Type(*editor, "edtDeptName", "财务部");
    Click(*editor, "btnOK");
    const long long id = editor->SavedDeptId();
    // New ids come after the three seeded departments.
    EXPECT_GT(id, 3);
    EXPECT_EQ(tableCache().LookupValue("G_Cfg_Dept", "DeptID", std::to_string(id), "DeptName"), "财务部");

    std::unique_ptr<TForm_DeptEdit> rename(TForm_DeptEdit::ForEdit(nullptr, 1));
    Type(*rename, "edtDeptName", "售后部");
    Click(*rename, "btnOK");
    // Renaming keeps the department's id.
    EXPECT_EQ(rename->SavedDeptId(), 1);
    EXPECT_EQ(scalar("select DeptName from G_Cfg_Dept where DeptID = 1"), "售后部");
}

// Operation 18 hands back the chosen ids; departed members and store accounts are not offered.
TEST_F(StaffListTest, PickerReturnsTheChosenIds)
{
    AddStaff(1, "甲", 1);
    AddStaff(2, "乙", 1, 1);
    AddStaff(3, "丙", 1, 0, 1);
    AddStaff(4, "丁", 2);
    // Only 甲 and 丁 are offered, because 乙 has left and 丙 is a store account. Every offered row is
    // checked and OK is clicked.
    m_interaction->OnModal([](QDialog &dialog) {
        auto &picker = static_cast<TForm_selStaff &>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择员工"));
        EXPECT_EQ(picker.List().RowCount(), 2);
        for (int row = 0; row < picker.List().RowCount(); ++row)
            picker.List().SetChecked(row, true);
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result();
    });
    // The result joins the chosen ids with commas, here "4,1".
    EXPECT_EQ(module()->SelectStaff(&application(), true), "4,1");
    m_interaction->OnModal([](QDialog &dialog) { return static_cast<int>(QDialog::Rejected); });
    // A rejected picker gives an empty string.
    EXPECT_EQ(module()->SelectStaff(&application(), false), "");
}

TEST(PinyinInitialsTest, NamesGiveTheirInitials)
{
    // Latin letters are lowercased and kept, digits are kept, and the apostrophe and full-width
    // brackets are dropped; an empty name gives empty initials.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"张敏", "zm"}, {"浦东仓库房东", "pdckfd"}, {"A区仓库2", "aqck2"}, {"O'Neil", "oneil"},
        {"", ""}, {"（空）", "k"},
    };
    for (const auto &[name, code] : cases)
        EXPECT_EQ(PinyinInitials(name), code) << name;
}

} // namespace
} // namespace orva::test
