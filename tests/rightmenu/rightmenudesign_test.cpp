/*
 * Checks the right-click menu designer and the menus that list views build from its stored choice.
 * The fixture seeds a menu index for form TForm_Orders, popup pmOrders, and a workstation default
 * menu in the local database. design scripts the designer dialog and runs it through the host
 * module; saved then reads the operator's stored rows back from G_Cfg_DBRightMenu. The static
 * helpers turn trees and menus into string lists, so whole orders can be compared at once.
 */
#include "listview/commonlistview.h"
#include "listview/form_rightmenudesign.h"
#include "listview/framelistview.h"
#include "listview/rightmenustore.h"
#include "support/hostfixture.h"
#include "orva/dataset.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orva::test {
namespace {

// The right-click menu of a test form: the index offers six entries (one with a sub-entry, one the
// menu needs, the two merge entries); the workstation's defaults choose three of them.
class RightMenuDesignTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // mniCopy's NeedMenu 1 is what refuses its removal later; mniExportAll sits at level 1
        // under mniExport.
        exec("insert into g_RightMenuIndex(FormName,PopupMenu,MenuName,ParentMenu,MenuCaption,OrderPos,nLevel,NeedMenu) values "
             "('TForm_Orders','pmOrders','mniCopy','','复制',1,0,1),"
             "('TForm_Orders','pmOrders','mniPrint','','打印',2,0,0),"
             "('TForm_Orders','pmOrders','mniExport','','导出',3,0,0),"
             "('TForm_Orders','pmOrders','mniExportAll','mniExport','导出全部',4,1,0),"
             "('TForm_Orders','pmOrders','mniMerge','','合并订单',5,0,0),"
             "('TForm_Orders','pmOrders','mniRevokeMerge','','撤销合并',6,0,0),"
             "('TForm_Orders','pmOrders','mniRemark','','备注',7,0,0)");
        // The defaults go through localConnection rather than exec. Their order, Copy, Export with
        // its child, then Print, is what the designer shows while the operator has nothing saved.
        localConnection().Execute(
            "insert into DefaultRightMenu(FormName,PopupMenu,MenuName,ParentMenu,MenuCaption,OrderPos,LEVEL,NeedMenu) values "
            "('TForm_Orders','pmOrders','mniCopy','','复制',1,0,1),"
            "('TForm_Orders','pmOrders','mniExport','','导出',2,0,0),"
            "('TForm_Orders','pmOrders','mniExportAll','mniExport','导出全部',3,1,0),"
            "('TForm_Orders','pmOrders','mniPrint','','打印',4,0,0)");
    }
    void TearDown() override
    {
        // Released before the host fixture's own teardown, the reverse of the order SetUp made
        // them in.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // Runs the designer (module operation 38) and lets the test act on it as the user.
    void design(const std::string &form, const std::string &popup, const std::function<void(QDialog &)> &user)
    {
        // user is captured by reference, so the handler must run inside DesignRightMenu, before
        // design returns.
        m_interaction->OnModal([&](QDialog &dialog) {
            user(dialog);
            return dialog.result();
        });
        module()->DesignRightMenu(&application(), form, popup);
    }
    static QTreeWidget *list(QDialog &dialog, const char *name) { return dialog.findChild<QTreeWidget *>(name); }
    static void click(QDialog &dialog, const char *button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    }
    // Shown texts, sub-entries as "parent/child".
    static std::vector<std::string> texts(QTreeWidget *tree)
    {
        // A child follows its parent as 'parent/child', e.g. '导出' then '导出/导出全部'.
        std::vector<std::string> result;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = tree->topLevelItem(i);
            result.push_back(item->text(0).toStdString());
            for (int c = 0; c < item->childCount(); ++c)
                result.push_back(item->text(0).toStdString() + "/" + item->child(c)->text(0).toStdString());
        }
        return result;
    }
    static void select(QTreeWidget *tree, const char *text)
    {
        const auto found = tree->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text;
        tree->setCurrentItem(found.first());
    }
    // Each stored row becomes its MenuName, plus '<parent' when it has a parent, '@level' when the
    // level is not 0, and ' by user' when the row is not the test operator's. For example,
    // mniExportAll under mniExport at level 1 gives 'mniExportAll<mniExport@1'.
    std::vector<std::string> saved(const std::string &form = "TForm_Orders")
    {
        std::vector<std::string> result;
        Dataset data = rows("select MenuName,ParentMenu,Level,LogUser from G_Cfg_DBRightMenu where FormName = '" + form +
                            "' order by OrderPos");
        for (data.First(); !data.Eof(); data.Next()) {
            const std::string parent = data.FieldByName("ParentMenu").AsString();
            const std::string level = data.FieldByName("Level").AsString();
            const std::string user = data.FieldByName("LogUser").AsString();
            result.push_back(data.FieldByName("MenuName").AsString() + (parent.empty() ? "" : "<" + parent) +
                             (level == "0" ? "" : "@" + level) + (user == "测试员" ? "" : " by " + user));
        }
        return result;
    }
    // The menu's entries in order: separators "-", sub-menus by their object name.
    static std::vector<std::string> entries(QMenu *menu)
    {
        std::vector<std::string> result;
        for (QAction *action : menu->actions())
            result.push_back(action->isSeparator() ? "-"
                             : action->menu()   ? action->menu()->objectName().toStdString()
                                                : action->objectName().toStdString());
        return result;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(RightMenuDesignTest, ShowsTheDefaultsWhenTheOperatorHasNoChoice)
{
    // Nothing is stored for the operator, so the active list shows the workstation defaults.
    design("TForm_Orders", "pmOrders", [&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TForm_RightMenuDesign");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "右键菜单配置");
        EXPECT_EQ(texts(list(dialog, "lvActiveMenu")), (std::vector<std::string>{"复制", "导出", "导出/导出全部", "打印"}));
        // the merge entries wait for their rules; a separator is always offered
        EXPECT_EQ(texts(list(dialog, "lvAlternateMenu")), (std::vector<std::string>{"分割线", "备注"}));
        EXPECT_EQ(list(dialog, "lvActiveMenu")->headerItem()->text(0).toStdString(), "菜单");
        for (const char *button : {"btnAdd", "btnRemove", "btnUp", "btnDown", "btnDefault", "btnOK", "btnCancel"})
            EXPECT_NE(dialog.findChild<QPushButton *>(button), nullptr) << button;
        click(dialog, "btnCancel");
    });
    // Cancel writes no choice.
    EXPECT_TRUE(saved().empty());
}

TEST_F(RightMenuDesignTest, MergeEntriesFollowTheirRules)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('bAllowRevokeMerge','1'),('bShowF3_MergeMenu','0')");
    tableCache().Refresh("G_Cfg_Sys");
    std::vector<std::string> names;
    // With these two settings the offered entries keep mniRevokeMerge, drop mniMerge, and leave
    // out the sub-entry mniExportAll.
    for (const TRightMenuEntry &entry : rightmenu::AvailableEntries("TForm_Orders", "pmOrders"))
        names.push_back(entry.menuName);
    EXPECT_EQ(names, (std::vector<std::string>{"mniCopy", "mniPrint", "mniExport", "mniRevokeMerge", "mniRemark"}));
}

TEST_F(RightMenuDesignTest, ANeededEntryIsNotRemoved)
{
    design("TForm_Orders", "pmOrders", [&](QDialog &dialog) {
        // Removing the needed entry only shows the message. Removing 打印 moves it back among the
        // alternates, between the separator and 备注.
        select(list(dialog, "lvActiveMenu"), "复制");
        click(dialog, "btnRemove");
        EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"该菜单为必选菜单，不能移除！"});
        select(list(dialog, "lvActiveMenu"), "打印");
        click(dialog, "btnRemove");
        EXPECT_EQ(texts(list(dialog, "lvActiveMenu")), (std::vector<std::string>{"复制", "导出", "导出/导出全部"}));
        EXPECT_EQ(texts(list(dialog, "lvAlternateMenu")), (std::vector<std::string>{"分割线", "打印", "备注"}));
        click(dialog, "btnOK");
    });
    // The child keeps its parent and level in the saved rows, and 打印 is no longer among them.
    EXPECT_EQ(saved(), (std::vector<std::string>{"mniCopy", "mniExport", "mniExportAll<mniExport@1"}));
}

TEST_F(RightMenuDesignTest, TheOrderSavedIsTheOrderShown)
{
    design("TForm_Orders", "pmOrders", [&](QDialog &dialog) {
        QTreeWidget *active = list(dialog, "lvActiveMenu");
        QTreeWidget *alternate = list(dialog, "lvAlternateMenu");
        select(active, "打印");
        click(dialog, "btnUp");
        click(dialog, "btnUp");
        select(alternate, "备注");
        click(dialog, "btnAdd");
        // separators may be added again and again
        select(alternate, "分割线");
        // Each added entry goes to the end of the active list, and the separator stays on offer.
        click(dialog, "btnAdd");
        select(alternate, "分割线");
        click(dialog, "btnAdd");
        // Each Up moves the current entry one place, so this separator passes the first one and
        // then 备注.
        click(dialog, "btnUp");
        click(dialog, "btnUp");
        select(active, "复制");
        click(dialog, "btnUp"); // already first
        EXPECT_EQ(texts(active), (std::vector<std::string>{"复制", "打印", "导出", "导出/导出全部", "分割线", "备注", "分割线"}));
        click(dialog, "btnOK");
    });
    // Separators are stored as '-' rows, in the order shown.
    EXPECT_EQ(saved(), (std::vector<std::string>{"mniCopy", "mniPrint", "mniExport", "mniExportAll<mniExport@1", "-",
                                                 "mniRemark", "-"}));

    // the next run shows the operator's choice; "恢复默认配置" puts the defaults back
    design("TForm_Orders", "pmOrders", [&](QDialog &dialog) {
        EXPECT_EQ(texts(list(dialog, "lvActiveMenu")).size(), 7u);
        // btnDefault swaps the seven saved entries for the workstation defaults, and OK saves
        // those as the choice.
        click(dialog, "btnDefault");
        EXPECT_EQ(texts(list(dialog, "lvActiveMenu")), (std::vector<std::string>{"复制", "导出", "导出/导出全部", "打印"}));
        click(dialog, "btnOK");
    });
    EXPECT_EQ(saved(), (std::vector<std::string>{"mniCopy", "mniExport", "mniExportAll<mniExport@1", "mniPrint"}));
}

TEST_F(RightMenuDesignTest, AnEmptiedChoiceSaves)
{
    // Two stored rows belong to the test operator and one to another operator; the designer shows
    // and replaces only the test operator's.
    exec("insert into G_Cfg_DBRightMenu(LogUser,FormName,PopupMenu,MenuName,MenuCaption,OrderPos,Level) values "
         "('测试员','TForm_Orders','pmOrders','mniPrint','打印',1,0),('测试员','TForm_Orders','pmOrders','mniRemark','备注',2,0),"
         "('其他人','TForm_Orders','pmOrders','mniRemark','备注',1,0)");
    // Refreshed so the cached table holds the rows just inserted.
    tableCache().Refresh("G_Cfg_DBRightMenu");
    design("TForm_Orders", "pmOrders", [&](QDialog &dialog) {
        QTreeWidget *active = list(dialog, "lvActiveMenu");
        EXPECT_EQ(texts(active), (std::vector<std::string>{"打印", "备注"}));
        for (const char *text : {"打印", "备注"}) {
            select(active, text);
            click(dialog, "btnRemove");
        }
        EXPECT_EQ(active->topLevelItemCount(), 0);
        // Emptying the active list still saves: no message appears, and only the operator's rows
        // are deleted.
        click(dialog, "btnOK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    EXPECT_EQ(saved(), std::vector<std::string>{"mniRemark by 其他人"});
    // With no entries, SaveSql is a single delete of that operator's rows for the form and popup,
    // with nothing inserted.
    EXPECT_EQ(rightmenu::SaveSql("F", "P", "测试员", {}), "delete from G_Cfg_DBRightMenu where FormName='F' and PopupMenu='P' and LogUser='测试员'");
}

TEST_F(RightMenuDesignTest, TheListsBuildTheirMenusFromTheChoiceAndAgainAfterOK)
{
    // the staff list's menu: the seeded defaults of "员工目录"
    QTreeView view;
    // The list named 员工目录 takes its menu from the stored choice for that name, here the seeded
    // defaults.
    TCommonListView staff(&view, "员工目录");
    QMenu *menu = staff.PopupMenu();
    EXPECT_EQ(entries(menu), (std::vector<std::string>{"actCopyCell", "-", "actExport", "pmExportAll", "actSaveLayout"}));

    design("员工目录", "pmListView", [&](QDialog &dialog) {
        QTreeWidget *active = list(dialog, "lvActiveMenu");
        // Four Ups lift 保存表格布局 from fifth place to first, and removing 导出全部 ▼ takes away the
        // pmExportAll sub-menu.
        select(active, "保存表格布局");
        for (int i = 0; i < 4; ++i)
            click(dialog, "btnUp");
        select(active, "导出全部 ▼");
        click(dialog, "btnRemove");
        click(dialog, "btnOK");
    });
    // The menu pointer taken before the designer ran now shows the new choice, so the list
    // rebuilds its existing menu after OK.
    EXPECT_EQ(entries(menu), (std::vector<std::string>{"actSaveLayout", "actCopyCell", "-", "actExport"}));
    // the items left out stay the menu's: a later choice brings them back
    EXPECT_NE(menu->findChild<QAction *>("actExportAll"), nullptr);

    // the paged list frame follows its list name's choice too
    TFrameListView frame;
    // SetGridType gives the frame the list name whose choice its menu follows.
    frame.SetGridType("PreSellList");
    EXPECT_EQ(entries(frame.PopupMenu()),
              (std::vector<std::string>{"actCopyCurrent", "actFilterBySelected", "actExport", "-", "actGridDesign",
                                        "actSaveLayout", "actPageRowCount", "actCheckAll", "actInvertCheck"}));
    design("PreSellList", "pmFrameListView", [&](QDialog &dialog) {
        QTreeWidget *active = list(dialog, "lvActiveMenu");
        // Removing the separator, 全选, 反选 and 配置页行数 leaves the five actions checked below.
        for (const char *text : {"分割线", "全选", "反选", "配置页行数"}) {
            select(active, text);
            click(dialog, "btnRemove");
        }
        click(dialog, "btnOK");
    });
    EXPECT_EQ(entries(frame.PopupMenu()), (std::vector<std::string>{"actCopyCurrent", "actFilterBySelected", "actExport",
                                                                     "actGridDesign", "actSaveLayout"}));
    // a list of another name keeps its menu
    QTreeView otherView;
    // 往来单位 has a choice of its own, so its menu, with no separator, is untouched by the 员工目录
    // change.
    TCommonListView other(&otherView, "往来单位");
    EXPECT_EQ(entries(other.PopupMenu()), (std::vector<std::string>{"actCopyCell", "actExport", "pmExportAll", "actSaveLayout"}));
}

} // namespace
} // namespace orva::test
