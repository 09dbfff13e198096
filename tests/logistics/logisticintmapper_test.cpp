/*
 * Drives the logistics-interface mapper form end to end against a test database. The fixture seeds
 * four companies, one of them disabled, and opens a fresh form by calling its after-show timer
 * slot directly. Modal dialogs and message boxes are answered by a scripted interaction. Each test
 * checks the outcome in three places: widgets found by object name, the mapper, handle-log and
 * export-SQL tables, and the call logs written by fake interface and notification libraries
 * installed under the install directory. Loading happens once per open, so every test inserts its
 * rows before calling open() and reopens after changing the database.
 */
#include "controls/qmadvancedkeycomboboxex.h"
#include "listview/framelistview.h"
#include "logistics/frm_logisticintlog.h"
#include "logistics/frmlogisticintmapper.h"
#include "logistics/frmsellogisticint.h"
#include "logistics/frmselmapperlogisticint.h"
#include "plugins/logisticintmanager.h"
#include "session/hostrecord.h"

#include "logisticintfakes.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// A missing child is recorded as a non-fatal failure carrying the name, and null is still
// returned, so the accessors below dereference it only after that failure is logged.
template <typename T>
T *Child(QWidget &form, const char *name)
{
    auto *child = form.findChild<T *>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class LogisticIntMapperTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        SetCurrentApplication(&application()); // as the menu entry and the operation do
        m_interaction = std::make_unique<ScriptedInteraction>();
        // OrderPos 1, 3 and 2 put the enabled companies in the order 中通快递, 顺丰月结, 顺丰速运. Company 4
        // has bBlockUp=1 and is never listed, which is why the list holds three items.
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
             "(1,'中通快递','ZTO',0,1),(2,'顺丰速运','SF',0,3),(3,'顺丰月结','SFSY',0,2),(4,'圆通停用','YTO',1,4)");
    }
    void TearDown() override
    {
        // The form is destroyed first, while the interaction and the current application it was
        // built with still exist.
        m_form.reset();
        m_interaction.reset();
        SetCurrentApplication(nullptr);
        HostFixture::TearDown();
    }

    // The form as the one-shot timer after showing leaves it.
    TfrmLogisticIntMapper &open(long long focusId = 0, bool noFocus = false)
    {
        // Each call replaces m_form and destroys the previous form, so a test can reopen with
        // other focus arguments after changing rows.
        m_form = std::make_unique<TfrmLogisticIntMapper>(nullptr, &m_manager);
        m_form->FocusLogisticID = focusId;
        m_form->NoFocus = noFocus;
        // Calling the timer slot directly loads and focuses synchronously, with no event loop; the
        // real show-and-timer path has its own test.
        m_form->tmrFormShowTimer();
        return *m_form;
    }
    QListWidget &companies() { return *Child<QListWidget>(*m_form, "lbxLogisticList"); }
    QTabBar &tabs() { return *Child<QTabBar>(*m_form, "pgcIntNav"); }
    TQmAdvancedKeyComboBoxEx &shopType() { return *Child<TQmAdvancedKeyComboBoxEx>(*m_form, "cbbShopType"); }
    // Returns an empty string when no item is current, which is what NoFocus leaves behind.
    std::string selectedCompany() { return companies().currentItem() ? companies().currentItem()->text().toStdString() : ""; }
    Texts tabTexts()
    {
        Texts texts;
        for (int i = 0; i < tabs().count(); ++i)
            texts.push_back(tabs().tabText(i).toStdString());
        return texts;
    }
    void selectCompany(const char *name)
    {
        // Matches the displayed name exactly. ASSERT_EQ inside a void helper only returns from the
        // helper, so the test itself carries on after a failure.
        const auto found = companies().findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        companies().setCurrentItem(found.front());
    }
    void click(const char *button) { QTest::mouseClick(Child<QPushButton>(*m_form, button), Qt::LeftButton); }
    // "添加" picking the interface with this caption in the selection tree by a double click.
    void addInterface(const char *caption)
    {
        // The handler runs when the add button opens its modal selection tree. The emitted double
        // click is what accepts the dialog, so the returned result reflects a choice only when
        // exactly one item matched the caption.
        m_interaction->OnModal([caption](QDialog &dialog) {
            auto *tree = dialog.findChild<QTreeWidget *>("tvLogisticInt");
            const auto found = tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
            EXPECT_EQ(found.size(), 1) << caption;
            if (found.size() == 1)
                emit tree->itemDoubleClicked(found.front(), 0);
            return dialog.result();
        });
        click("btnAddInt");
    }
    std::string mapping(int logisticId)
    {
        // Joins the company's rows as "IntID:ShopTypeList" in RecID order, separated by '|'. For
        // example, rows (1,'') then (2,'天猫,京东') give "1:|2:天猫,京东", and a company with no rows
        // compares as "".
        return scalar("select group_concat(concat(LogisticIntID,':',ShopTypeList) order by RecID separator '|') from "
                      "g_cfg_logisticintmapper where LogisticID=" + std::to_string(logisticId));
    }

    // Declared before m_form, so it is destroyed after any form that was given its address.
    TLogisticIntManager m_manager;
    std::unique_ptr<TfrmLogisticIntMapper> m_form;
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// Without a requested company the SF company on "菜鸟统一模板" is focused with that tab; without
// such an assignment the first SF/SFSY company by order; a requested company or "no focus" wins.
TEST_F(LogisticIntMapperTest, FocusesTheSfCompanyOnTheUnifiedTemplateOrTheFirstSfCompany)
{
    // Company 2 (顺丰速运) gets interface 2 and then interface 1, the "菜鸟统一模板" one. That puts it ahead
    // of 顺丰月结, its tabs follow insertion order, and the unified tab at index 1 is the one
    // selected.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (2,2,'京东'),(2,1,'')");
    open();
    EXPECT_EQ(Texts({"中通快递", "顺丰月结", "顺丰速运"}), Texts({companies().item(0)->text().toStdString(),
                                                       companies().item(1)->text().toStdString(),
                                                       companies().item(2)->text().toStdString()}));
    EXPECT_EQ(selectedCompany(), "顺丰速运");
    EXPECT_EQ(tabTexts(), Texts({"顺丰丰桥", "菜鸟统一模板"}));
    EXPECT_EQ(tabs().currentIndex(), 1);
    EXPECT_EQ(Child<QLabel>(*m_form, "lblHelp")->text().toStdString(), "查看“菜鸟统一模板”在线帮助文档");

    // Once interface 1 is removed, no company uses the unified template, so the first SF/SFSY
    // company by OrderPos (顺丰月结, position 2) is focused. It has no rows, which means no tabs and
    // the generic help caption.
    exec("delete from g_cfg_logisticintmapper where LogisticIntID=1");
    open();
    EXPECT_EQ(selectedCompany(), "顺丰月结");
    EXPECT_TRUE(tabTexts().empty());
    EXPECT_EQ(Child<QLabel>(*m_form, "lblHelp")->text().toStdString(), "查看在线帮助文档");

    // An explicit ID overrides the SF rule. NoFocus leaves nothing current, yet all three
    // companies are still loaded.
    open(1);
    EXPECT_EQ(selectedCompany(), "中通快递");
    open(0, true);
    EXPECT_EQ(selectedCompany(), "");
    EXPECT_EQ(companies().count(), 3);
}

// Shown as the menu and the operation show it, the timer loads and focuses by itself.
TEST_F(LogisticIntMapperTest, TheTimerAfterShowingLoadsTheCompanies)
{
    // A stack form is used instead of open(): show() starts the one-shot timer, and qWaitFor spins
    // the event loop for up to 5 seconds until the timer has set a current item.
    TfrmLogisticIntMapper form(nullptr, &m_manager);
    form.show();
    auto *list = form.findChild<QListWidget *>("lbxLogisticList");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->currentItem() != nullptr; }, 5000));
    EXPECT_EQ(list->currentItem()->text().toStdString(), "顺丰月结");
}

TEST_F(LogisticIntMapperTest, TheSearchBoxFiltersCompaniesByName)
{
    open();
    // Setting the text is enough to filter. Non-matching items are hidden rather than removed, so
    // item indices stay stable.
    Child<QLineEdit>(*m_form, "edtSearch")->setText(QString::fromUtf8("顺丰"));
    EXPECT_TRUE(companies().item(0)->isHidden());
    EXPECT_FALSE(companies().item(1)->isHidden());
    EXPECT_FALSE(companies().item(2)->isHidden());
}

TEST_F(LogisticIntMapperTest, AddingWithoutACompanyAsksForOne)
{
    // NoFocus leaves no company current, so the add button answers with a message and no modal
    // handler is needed.
    open(0, true);
    click("btnAddInt");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts({"请选中合作物流公司！"}));
}

// The whole path of a user: add two interfaces, give one categories, save. The changed company's
// rows, its handle-log row with the executed SQL, the loaded interface told to save its form and
// the notification plug-in told both tables, in order.
TEST_F(LogisticIntMapperTest, SavingWritesTheAssignmentsTheHandleLogAndNotifies)
{
    // Only interface 1's library and the notification plug-in are installed, and the returned
    // paths are used to read their call logs. liblgc_sf.so for interface 2 is deliberately absent.
    const std::string cainiao = InstallInterfaceLibrary(installDir(), "liblgc_cainiao.so");
    const std::string post = InstallLogisticPost(installDir());
    // Company 1 already has a row and is never touched, which shows that only changed companies
    // are rewritten.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (1,3,'淘宝')");
    open();
    selectCompany("顺丰速运");
    addInterface("菜鸟统一模板");
    EXPECT_EQ(tabTexts(), Texts({"菜鸟统一模板"}));
    // The interface's own form is docked with its version.
    QWidget *docked = m_form->DockedForm();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->objectName().toStdString(), "frmFakeLogisticConfig");
    EXPECT_EQ(docked->parentWidget()->objectName().toStdString(), "pnlIntConfig");
    EXPECT_EQ(Child<QLabel>(*m_form, "lblVersion")->text().toStdString(), "接口版本号：2.3.0.41");
    addInterface("顺丰丰桥");
    EXPECT_EQ(tabTexts(), Texts({"菜鸟统一模板", "顺丰丰桥"}));
    // Adding selects the new tab, so the categories set next go to interface 2. Interface 1 stays
    // without categories, which is allowed for a single assignment.
    EXPECT_EQ(tabs().currentIndex(), 1);
    shopType().SetKeyValue("京东,天猫");

    click("btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts({"保存成功"}));
    EXPECT_FALSE(m_form->SavingPanelVisible());
    EXPECT_EQ(mapping(2), "1:|2:天猫,京东"); // categories in their dictionary order
    EXPECT_EQ(mapping(1), "3:淘宝"); // unchanged companies are not rewritten
    EXPECT_EQ(scalar("select count(*) from g_sys_handlelog"), "1");
    EXPECT_EQ(scalar("select Event from g_sys_handlelog"), "物流接口设置，物流方式ID：2，接口ID：1,2");
    EXPECT_EQ(scalar("select Operator from g_sys_handlelog"), "测试员");
    // The export row holds the exact statements run for company 2: a delete of all its rows
    // followed by one multi-row insert.
    EXPECT_EQ(scalar("select e.ExpSql from g_sys_handleexportsql e join g_sys_handlelog l on l.RecID=e.RecID"),
              "DELETE FROM g_cfg_logisticintmapper WHERE LogisticID=2;INSERT INTO g_cfg_logisticintmapper(LogisticID,"
              "LogisticIntID,ShopTypeList) VALUES(2,1,''),(2,2,'天猫,京东');");
    // The interface library was loaded, initialised with the operator, asked for its docked form,
    // and told to save for company ID 2.
    EXPECT_EQ(InterfaceCalls(cainiao), "QueryInterFace;Initialize(app,data,Operator=测试员,cache);ConfigForm;SaveConfig(2)");
    // The plug-in is created once and told about g_cfg_sys before the mapper table.
    EXPECT_EQ(PostCalls(post), "CreateInstance;CacheChanged(data,g_cfg_sys);CacheChanged(data,g_cfg_logisticintmapper)");
    // The missing library of the second interface was told through the host's notice.
    ASSERT_EQ(notices().size(), 1u);
    // The notice came when the 顺丰丰桥 tab became current, because its library is missing. The
    // version label and the empty docked form also reflect that tab.
    EXPECT_EQ(notices()[0].text, "文件" + installDir() + "/DLL/liblgc_sf.so未找到，请检查");
    EXPECT_EQ(Child<QLabel>(*m_form, "lblVersion")->text().toStdString(), "接口版本号：接口文件异常");
    EXPECT_EQ(m_form->DockedForm(), nullptr);
}

TEST_F(LogisticIntMapperTest, TwoOfThreeAssignmentsWithoutCategoriesAreRefusedAndNothingIsWritten)
{
    InstallLogisticPost(installDir());
    // Company 1 already holds interface 4 without categories. Adding interface 1, also without
    // categories, makes two such assignments, the count named in the refusal.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (1,3,'淘宝'),(1,4,'')");
    open(1);
    addInterface("菜鸟统一模板");
    click("btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(),
              Texts({"合作物流公司“中通快递”存在2个未设置店铺类别的物流接口，不能同时存在两个或以上物流接口店铺类别为空！"}));
    EXPECT_FALSE(m_form->SavingPanelVisible());
    // The refused save wrote nothing, so the rows are still in their original RecID order.
    EXPECT_EQ(mapping(1), "3:淘宝|4:");
    EXPECT_EQ(scalar("select count(*) from g_sys_handlelog"), "0");

    // Giving the new one a category makes the save go through.
    m_interaction->ClearMessages();
    // The newly added tab is still current, so this category goes to interface 1 and only one
    // assignment stays without categories.
    shopType().SetKeyValue("抖音");
    click("btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts({"保存成功"}));
    // The rewrite inserts assignments in tab order, so the new interface gets the last RecID.
    EXPECT_EQ(mapping(1), "3:淘宝|4:|1:抖音");
}

TEST_F(LogisticIntMapperTest, RemovingEveryInterfaceWritesOnlyTheDelete)
{
    InstallLogisticPost(installDir());
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (1,3,''),(1,4,'淘宝'),(2,3,'')");
    open(1);
    // Each click removes the current tab, so two clicks clear both of company 1's assignments.
    click("btnDelInt");
    click("btnDelInt");
    EXPECT_TRUE(tabTexts().empty());
    click("btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts({"保存成功"}));
    EXPECT_EQ(mapping(1), "");
    // Company 2 was not changed, so its row with empty categories survives.
    EXPECT_EQ(mapping(2), "3:");
    // With no assignments left, only the delete statement runs and the event's interface list is
    // empty.
    EXPECT_EQ(scalar("select ExpSql from g_sys_handleexportsql"), "DELETE FROM g_cfg_logisticintmapper WHERE LogisticID=1;");
    EXPECT_EQ(scalar("select Event from g_sys_handlelog"), "物流接口设置，物流方式ID：1，接口ID：");
}

// The write landed before the notification: the panel goes, the save is reported, then the failure.
TEST_F(LogisticIntMapperTest, AMissingOrTooOldNotificationPlugInIsToldAfterTheSaveLanded)
{
    // No notification plug-in is installed yet, so loading it fails only after the write has
    // landed.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (1,3,'')");
    open(1);
    click("btnDelInt");
    click("btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts({"保存成功", "载入系统文件libLogisticPost.so异常"}));
    EXPECT_FALSE(m_form->SavingPanelVisible());
    EXPECT_EQ(mapping(1), "");

    // The second argument installs a plug-in that the host reports as too old.
    InstallLogisticPost(installDir(), true);
    m_interaction->ClearMessages();
    selectCompany("顺丰速运");
    // "中通快递" here is an interface caption in the selection tree (interface 3), not the company.
    addInterface("中通快递");
    click("btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts({"保存成功", "系统文件libLogisticPost.so版本过低"}));
    EXPECT_FALSE(m_form->SavingPanelVisible());
    EXPECT_EQ(mapping(2), "3:");
}

// Several companies changed and one INSERT fails: every company keeps its old assignments and no
// handle-log row stays.
TEST_F(LogisticIntMapperTest, AFailingInsertKeepsEveryCompanysOldAssignments)
{
    InstallLogisticPost(installDir());
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (1,3,''),(2,1,''),(3,2,'')");
    // The trigger raises the given message text on any insert for company 3, while the inserts for
    // companies 1 and 2 would succeed. The checks below expect none of the three rewrites and no
    // log rows to remain.
    exec("create trigger refuse_sfsy before insert on g_cfg_logisticintmapper for each row "
         "begin if new.LogisticID = 3 then signal sqlstate '45000' set message_text = '写入被拒绝'; end if; end");
    open(1);
    click("btnDelInt");          // 中通快递: no interface left
    selectCompany("顺丰速运");
    shopType().SetKeyValue("淘宝"); // changed
    selectCompany("顺丰月结");
    shopType().SetKeyValue("京东"); // its INSERT fails
    click("btnSave");
    ASSERT_EQ(m_interaction->MessageTexts().size(), 1u);
    // The single message contains the trigger's text rather than an exact string.
    EXPECT_NE(m_interaction->MessageTexts()[0].find("写入被拒绝"), std::string::npos);
    EXPECT_FALSE(m_form->SavingPanelVisible());
    EXPECT_EQ(mapping(1), "3:");
    EXPECT_EQ(mapping(2), "1:");
    EXPECT_EQ(mapping(3), "2:");
    EXPECT_EQ(scalar("select count(*) from g_sys_handlelog"), "0");
    EXPECT_EQ(scalar("select count(*) from g_sys_handleexportsql"), "0");
}

TEST_F(LogisticIntMapperTest, TheSelectionTreeOffersOnlyInterfacesStillAvailableAndFindsTypedNames)
{
    // The dialog is given the already-assigned IDs 1 and 3, which are left out of the tree.
    // LoadTree is called directly instead of waiting for showing.
    TfrmSelMapperLogisticInt dialog(nullptr, {1, 3});
    dialog.LoadTree();
    QTreeWidget *tree = dialog.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    auto children = [&](int group) {
        Texts texts;
        for (int i = 0; i < tree->topLevelItem(group)->childCount(); ++i)
            texts.push_back(tree->topLevelItem(group)->child(i)->text(0).toStdString());
        return texts;
    };
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "国内");
    EXPECT_EQ(children(0), Texts({"顺丰丰桥", "拼多多电子面单"})); // not assigned 1, 3, nor withdrawn 7
    EXPECT_EQ(children(1), Texts({"跨境进口直邮"}));
    EXPECT_EQ(children(2), Texts({"国际出口快递"}));

    dialog.findChild<QLineEdit *>("edtIntName")->setText(QString::fromUtf8("顺丰"));
    // Calling the search timer slot applies the typed filter at once. Groups with no match stay in
    // the tree but have no children.
    dialog.tmrSearchTimer();
    EXPECT_EQ(children(0), Texts({"顺丰丰桥"}));
    EXPECT_TRUE(children(1).empty());

    // A group is no choice; an interface is.
    dialog.tvLogisticIntDblClick(tree->topLevelItem(0));
    EXPECT_EQ(dialog.SelectedIntID, 0);
    dialog.tvLogisticIntDblClick(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(dialog.SelectedIntID, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LogisticIntMapperTest, TheOperationLogListsTheLibrarysConfigurationChangesNewestFirst)
{
    // Only the two bType 0 rows for liblgc_cainiao.so are expected, newest first. One row belongs
    // to another library and one has bType 1.
    exec("insert into g_cfg_configlog(CreateTime,Operator,LogEvent,LogDll,bType) values "
         "('2026-11-01 10:00:00','甲','启用','liblgc_cainiao.so',0),('2026-11-02 10:00:00','乙','修改模板','liblgc_cainiao.so',0),"
         "('2026-11-03 10:00:00','丙','别的接口','liblgc_sf.so',0),('2026-11-04 10:00:00','丁','其他类型','liblgc_cainiao.so',1)");
    // Company 2 on interface 1 is focused, so the log dialog and help link refer to the unified
    // template.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (2,1,'')");
    open();
    m_interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TFrm_LogisticIntLog");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "物流接口日志");
        EXPECT_EQ(dialog.findChild<QLabel *>("lblTitle")->text().toStdString(), "物流接口：菜鸟统一模板 操作日志");
        auto *frame = dialog.findChild<TFrameListView *>("fraLogList");
        EXPECT_EQ(frame->RowCount(), 2);
        EXPECT_EQ(frame->CellText(0, "LogDetail"), "修改模板");
        EXPECT_EQ(frame->CellText(0, "Operator"), "乙");
        EXPECT_EQ(frame->CellText(1, "LogDetail"), "启用");
        return static_cast<int>(QDialog::Rejected);
    });
    click("btnLog");
    EXPECT_EQ(m_interaction->ModalDialogs(), Texts({"TFrm_LogisticIntLog"}));

    // The log directory under the install directory is created if needed and then opened through
    // the shell, with a trailing slash.
    click("btnOpenLog");
    ASSERT_EQ(m_interaction->ShellOpened().size(), 1u);
    EXPECT_EQ(m_interaction->ShellOpened()[0], installDir() + "/Log/LogisticLog/");
    EXPECT_TRUE(std::filesystem::is_directory(installDir() + "/Log/LogisticLog"));

    // The interface's help page; without one (no interface selected) the product's page.
    QTest::mouseClick(Child<QLabel>(*m_form, "lblHelp"), Qt::LeftButton);
    // Company 1 has no assignments, so its help click falls back to the product's page.
    open(1);
    QTest::mouseClick(Child<QLabel>(*m_form, "lblHelp"), Qt::LeftButton);
    EXPECT_EQ(m_interaction->ShellOpened(), Texts({installDir() + "/Log/LogisticLog/", "https://help.orva.example/logistics/cainiao",
                                                   "https://help.orva.example/logistics/interfaces"}));
}

} // namespace
} // namespace orva::test
