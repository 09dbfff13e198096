#include "traderules/form_editsellbackreasonclass.h"
#include "traderules/form_sellbackreasonclass.h"
#include "traderules/sellbackreasonstore.h"
#include "session/rights.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->selectAll();
    line->del();
    line->insert(QString::fromStdString(text));
}

class SellBackReasonTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // A four-level branch A > B > C > D under "10000" and a second top class E with child F.
    void SeedTree()
    {
        exec("insert into g_Sellback_reasonclass(ClassID,FatherID,ClassLevel,ClassName,OrderPos,FullClassName) values "
             "('10000','',0,'A',1,'A'),"
             "('10000.10000','10000',1,'B',1,'A>>B'),"
             "('10000.10001','10000',1,'B2',2,'A>>B2'),"
             "('10000.10000.10000','10000.10000',2,'C',1,'A>>B>>C'),"
             "('10000.10000.10000.10000','10000.10000.10000',3,'D',1,'A>>B>>C>>D'),"
             "('10001','',0,'E',2,'E'),"
             "('10001.10000','10001',1,'F',1,'E>>F')");
    }
    void AddBill(const char *table, const std::string &causeId, const std::string &cause)
    {
        exec(std::string("insert into ") + table + "(CauseID,theCause) values('" + causeId + "','" + cause + "')");
    }

    // The menu form 2078, loaded.
    QWidget *OpenTree()
    {
        QWidget *form = queryMenuForm(2078);
        EXPECT_NE(form, nullptr);
        return form;
    }
    QTreeWidget *Tree(QWidget *form) { return form->findChild<QTreeWidget *>("tvReasonClass"); }
    // Selects the class by opening the branches down to it as a user would.
    void Select(QWidget *form, const std::string &classId)
    {
        QTreeWidget *tree = Tree(form);
        QTreeWidgetItem *found = nullptr;
        std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
            if (found)
                return;
            const std::string id = item->data(0, Qt::UserRole).toString().toStdString();
            if (id == classId) {
                found = item;
                return;
            }
            if (classId.rfind(id + ".", 0) == 0) {
                item->setExpanded(true);
                for (int i = 0; i < item->childCount(); ++i)
                    walk(item->child(i));
            }
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        ASSERT_NE(found, nullptr) << classId;
        tree->setCurrentItem(found);
    }
    // Answers the next editor with the name and order (empty order keeps the proposal).
    void ScriptEditor(const std::string &name, const std::string &order = std::string(),
                      std::string *proposedOrder = nullptr)
    {
        m_interaction->OnModal([=](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), "TForm_EditSellBackReasonClass");
            if (proposedOrder)
                *proposedOrder = dialog.findChild<QLineEdit *>("edtOrderPos")->text().toStdString();
            Type(dialog, "edtClassName", name);
            if (!order.empty())
                Type(dialog, "edtOrderPos", order);
            Click(dialog, "btnOK");
            if (dialog.isVisible())
                dialog.reject(); // a refusal keeps it open: the user gives up
            return dialog.result();
        });
    }
    std::string ClassCount() { return scalar("select count(*) from g_Sellback_reasonclass"); }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// New top classes get "10000", "10001"; the first child of a class its id + ".10000"; the full
// name joins the path; the order proposed is the siblings' largest + 1. Ids follow the numeric
// maximum: after "99999" comes "100000", not "99999" + 1 compared as text.
TEST_F(SellBackReasonTest, NewClassesTakePathIdentifiers)
{
    // The host's cached copy, read before any class exists, follows each save.
    Dataset *cached = tableCache().GetTable("g_Sellback_reasonclass");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->RecordCount(), 0);
    QWidget *form = OpenTree();
    std::string proposed;
    ScriptEditor("质量问题", "", &proposed);
    Click(*form, "btnNew");
    EXPECT_EQ(proposed, "1");
    ScriptEditor("发错货", "", &proposed);
    Click(*form, "btnNew");
    EXPECT_EQ(proposed, "2");
    Select(form, "10000");
    ScriptEditor("破损");
    Click(*form, "btnNewChild");
    EXPECT_EQ(rows("select ClassID,FatherID,ClassLevel,ClassName,OrderPos,FullClassName from g_Sellback_reasonclass "
                   "order by ClassID").RecordCount(),
              3);
    EXPECT_EQ(scalar("select group_concat(concat(ClassID,'|',FatherID,'|',ClassLevel,'|',OrderPos,'|',FullClassName) "
                     "order by ClassID separator ';') from g_Sellback_reasonclass"),
              "10000||0|1|质量问题;10000.10000|10000|1|1|质量问题>>破损;10001||0|2|发错货");
    EXPECT_EQ(cached->RecordCount(), 3);
    // The new child is selected in the tree, its branch open.
    EXPECT_EQ(Tree(form)->currentItem()->text(0), QStringLiteral("破损"));
    EXPECT_TRUE(m_interaction->MessageTexts().empty());

    exec("insert into g_Sellback_reasonclass(ClassID,FatherID,ClassLevel,ClassName,OrderPos,FullClassName) values "
         "('99999','',0,'旧',3,'旧'),('10000.99999','10000',1,'旧子',2,'质量问题>>旧子')");
    EXPECT_EQ(SellBackReasonStore::Insert("", "新", 4), "100000");
    EXPECT_EQ(SellBackReasonStore::Insert("", "新二", 5), "100001");
    EXPECT_EQ(SellBackReasonStore::Insert("10000", "新子", 3), "10000.100000");
    EXPECT_EQ(SellBackReasonStore::Insert("10000", "新子二", 4), "10000.100001");

    // The store itself keeps the depth: no fifth level even without the tree's check.
    exec("insert into g_Sellback_reasonclass(ClassID,FatherID,ClassLevel,ClassName,OrderPos,FullClassName) values "
         "('10000.10000.10000','10000.10000',2,'三',1,'x'),('10000.10000.10000.10000','10000.10000.10000',3,'四',1,'x')");
    EXPECT_THROW(SellBackReasonStore::Insert("10000.10000.10000.10000", "五", 1), OrvaError);
}

// Two editors opened on one parent before either saves: each takes its id when it saves.
TEST_F(SellBackReasonTest, TwoEditorsOnOneParentSaveDistinctIds)
{
    SeedTree();
    std::unique_ptr<TForm_EditSellBackReasonClass> first(TForm_EditSellBackReasonClass::ForNew(nullptr, "10001"));
    std::unique_ptr<TForm_EditSellBackReasonClass> second(TForm_EditSellBackReasonClass::ForNew(nullptr, "10001"));
    Type(*first, "edtClassName", "一");
    Type(*second, "edtClassName", "二");
    Click(*first, "btnOK");
    Click(*second, "btnOK");
    EXPECT_EQ(first->SavedClassID(), "10001.10001");
    EXPECT_EQ(second->SavedClassID(), "10001.10002");
    EXPECT_EQ(scalar("select group_concat(ClassName order by ClassID) from g_Sellback_reasonclass where FatherID = '10001'"),
              "F,一,二");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
}

// The editor's checks and the parent checks each show their message and write nothing.
TEST_F(SellBackReasonTest, BadInputIsRefusedAndWritesNothing)
{
    SeedTree();
    QWidget *form = OpenTree();
    struct Case
    {
        const char *what;
        const char *select; // "" selects nothing
        const char *button;
        std::string name;
        std::string order;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"child under level 3", "10000.10000.10000.10000", "btnNewChild", "X", "", "退换原因分类最多允许4级分类！"},
        {"child without parent", "", "btnNewChild", "X", "", "请选择有效的父类！"},
        {"empty name", "", "btnNew", " ", "", "退换原因不能为空！"},
        {"order not a number", "", "btnNew", "X", "1a", "无效的排序，请重新输入！"},
        {"negative order", "", "btnNew", "X", "-1", "无效的排序，请重新输入！"},
        {"name of another class", "10000.10000", "btnEdit", "E", "", "分类名称【E】已存在，请修改！"},
        {"edit without selection", "", "btnEdit", "X", "", "请选择要修改的类别"},
    };
    const std::string before = scalar("select group_concat(concat(ClassID,ClassName,OrderPos,FullClassName)) from g_Sellback_reasonclass");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Tree(form)->setCurrentItem(nullptr);
        if (*c.select)
            Select(form, c.select);
        ScriptEditor(c.name, c.order);
        Click(*form, c.button);
        EXPECT_EQ(m_interaction->MessageTexts(), Texts{c.message});
        m_interaction->ClearMessages();
        EXPECT_EQ(scalar("select group_concat(concat(ClassID,ClassName,OrderPos,FullClassName)) from g_Sellback_reasonclass"),
                  before);
    }
    // Keeping its own name is no clash.
    Select(form, "10001");
    ScriptEditor("E", "7");
    Click(*form, "btnEdit");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    EXPECT_EQ(scalar("select OrderPos from g_Sellback_reasonclass where ClassID = '10001'"), "7");
}

// Renaming a level-1 class keeps its children's names, rebuilds the full names of its whole
// subtree and rewrites the reason of every current and history bill of the subtree; the other
// classes and their bills (also a sibling whose id reads as the same number) stay as they were.
TEST_F(SellBackReasonTest, RenameRewritesTheSubtreeAndItsBills)
{
    SeedTree();
    AddBill("G_SellBack_List", "10000.10000", "A>>B");
    AddBill("G_SellBack_List", "10000.10000.10000", "A>>B>>C");
    AddBill("G_SellBack_List_his", "10000.10000.10000.10000", "A>>B>>C>>D");
    AddBill("G_SellBack_List", "10000.10001", "A>>B2");
    AddBill("G_SellBack_List_his", "10000", "A");
    QWidget *form = OpenTree();
    Select(form, "10000.10000");
    ScriptEditor("退货");
    Click(*form, "btnEdit");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    EXPECT_EQ(scalar("select group_concat(concat(ClassID,'=',ClassName,'|',FullClassName) order by ClassID separator ';') "
                     "from g_Sellback_reasonclass"),
              "10000=A|A;10000.10000=退货|A>>退货;10000.10000.10000=C|A>>退货>>C;"
              "10000.10000.10000.10000=D|A>>退货>>C>>D;10000.10001=B2|A>>B2;10001=E|E;10001.10000=F|E>>F");
    EXPECT_EQ(scalar("select group_concat(concat(CauseID,'=',theCause) order by TradeID separator ';') from G_SellBack_List"),
              "10000.10000=A>>退货;10000.10000.10000=A>>退货>>C;10000.10001=A>>B2");
    EXPECT_EQ(scalar("select group_concat(concat(CauseID,'=',theCause) order by TradeID separator ';') from G_SellBack_List_his"),
              "10000.10000.10000.10000=A>>退货>>C>>D;10000=A");
    // The tree shows the new name and keeps the class selected.
    EXPECT_EQ(Tree(form)->currentItem()->text(0), QStringLiteral("退货"));
}

// A class at level 3 can be edited and deleted; the deletion writes its key-log line.
TEST_F(SellBackReasonTest, LevelThreeClassIsEditedAndDeleted)
{
    SeedTree();
    AddBill("G_SellBack_List", "10000.10000.10000.10000", "A>>B>>C>>D");
    QWidget *form = OpenTree();
    Select(form, "10000.10000.10000.10000");
    ScriptEditor("D2", "5");
    Click(*form, "btnEdit");
    EXPECT_EQ(scalar("select concat(ClassName,'|',OrderPos,'|',FullClassName) from g_Sellback_reasonclass "
                     "where ClassID = '10000.10000.10000.10000'"),
              "D2|5|A>>B>>C>>D2");
    EXPECT_EQ(scalar("select theCause from G_SellBack_List"), "A>>B>>C>>D2");

    exec("delete from G_SellBack_List");
    Select(form, "10000.10000.10000.10000");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(m_interaction->Messages().at(0).text, "确定删除吗？");
    EXPECT_EQ(m_interaction->Messages().at(0).title, "请确认");
    EXPECT_EQ(scalar("select count(*) from g_Sellback_reasonclass where ClassID = '10000.10000.10000.10000'"), "0");
    EXPECT_EQ(ClassCount(), "6");
    EXPECT_EQ(scalar("select concat(event,'|',Operator) from G_Sys_Keylog"),
              "删除退换原因类别：D2-10000.10000.10000.10000|" + session().operatorName);
    // The parent stays selected, now without children.
    EXPECT_EQ(Tree(form)->currentItem()->text(0), QStringLiteral("C"));
    EXPECT_EQ(Tree(form)->currentItem()->childCount(), 0);
}

// A class with children, or with a current or a history bill, is not deleted; "no" deletes nothing.
TEST_F(SellBackReasonTest, DeletionIsRefusedWithChildrenOrBills)
{
    SeedTree();
    AddBill("G_SellBack_List", "10000.10001", "A>>B2");
    AddBill("G_SellBack_List_his", "10001.10000", "E>>F");
    QWidget *form = OpenTree();
    struct Case
    {
        const char *classId;
        MessageAnswer answer;
        Texts messages;
    };
    const std::vector<Case> cases = {
        {"10000.10000.10000", MessageAnswer::Yes, {"确定删除吗？", "请先删除该分类下的所有子分类！"}},
        {"10000.10001", MessageAnswer::Yes, {"确定删除吗？", "存在关联退换单，不允许删除！"}},
        {"10001.10000", MessageAnswer::Yes, {"确定删除吗？", "存在关联退换单，不允许删除！"}},
        {"10000.10000.10000.10000", MessageAnswer::No, {"确定删除吗？"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classId);
        Select(form, c.classId);
        m_interaction->QueueAnswer(c.answer);
        Click(*form, "btnDelete");
        EXPECT_EQ(m_interaction->MessageTexts(), c.messages);
        m_interaction->ClearMessages();
    }
    Tree(form)->setCurrentItem(nullptr);
    Click(*form, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请选择要删除的类别！"});
    EXPECT_EQ(ClassCount(), "7");
    EXPECT_EQ(scalar("select count(*) from G_Sys_Keylog"), "0");
}

// Without the rights the buttons are refused with the right's message and open no editor.
TEST_F(SellBackReasonTest, ActionsNeedTheirRights)
{
    SeedTree();
    QWidget *form = OpenTree();
    limitRights({{2516, 0}, {2517, 0}, {2518, 0}});
    Select(form, "10001");
    for (const char *button : {"btnNew", "btnNewChild", "btnEdit", "btnDelete"})
        Click(*form, button);
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());
    const Texts messages = m_interaction->MessageTexts();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], RightRefusalMessage(2516, false));
    EXPECT_EQ(messages[2], RightRefusalMessage(2517, false));
    EXPECT_EQ(messages[3], RightRefusalMessage(2518, false));
    EXPECT_NE(messages[3].find("退换原因分类-删除"), std::string::npos) << messages[3];
    EXPECT_EQ(ClassCount(), "7");
}

// The tree reads a branch when it is opened; a search opens the branch of every match.
TEST_F(SellBackReasonTest, SearchOpensTheBranchesOfTheMatches)
{
    SeedTree();
    QWidget *form = OpenTree();
    QTreeWidget *tree = Tree(form);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0); // not read yet
    Type(*form, "edtSearch", "D");
    Click(*form, "btnSearch");
    QTreeWidgetItem *current = tree->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), QStringLiteral("D"));
    for (QTreeWidgetItem *up = current->parent(); up; up = up->parent())
        EXPECT_TRUE(up->isExpanded()) << up->text(0).toStdString();
    // "F" and "B2" match "F" / nothing: the branch of E opens too for a second match.
    Type(*form, "edtSearch", "F");
    Click(*form, "btnSearch");
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("F"));
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
}

// Operation 43: the tree as a modal picker; a double click shows the path and closes it.
TEST_F(SellBackReasonTest, OperationFortyThreeClosesOnDoubleClick)
{
    SeedTree();
    std::string status;
    bool visibleAfter = true;
    int result = -1;
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TForm_SellBackReasonClass");
        EXPECT_EQ(dialog.parentWidget(), application().OwnerWidget());
        auto *tree = dialog.findChild<QTreeWidget *>("tvReasonClass");
        QTreeWidgetItem *top = tree->topLevelItem(0);
        top->setExpanded(true);
        QTreeWidgetItem *child = top->child(0);
        const QRect rect = tree->visualItemRect(child);
        // The view takes a double click only on the item the first press hit.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        status = dialog.findChild<QLabel *>("lblStatus")->text().toStdString();
        visibleAfter = dialog.isVisible();
        result = dialog.result();
        return dialog.result();
    });
    module()->ShowSellBackReasonClass(&application());
    EXPECT_EQ(status, "A>>B");
    EXPECT_FALSE(visibleAfter);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_interaction->ModalDialogs(), Texts{"TForm_SellBackReasonClass"});
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
}

} // namespace
} // namespace orva::test
