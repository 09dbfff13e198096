/*
 * Tests of the warehouse-interface window opened through menu id 2012 and of the wmsint functions
 * behind it: adding and removing libraries, shop-type bindings, child connections, log folders and
 * the change log. SetUp installs four libraries with the full fake; Open builds the window, and
 * the helpers read the tree's top-level names, click buttons by object name, and read the storage
 * log and the last message shown. Dialogs are driven through ScriptedInteraction's modal handler,
 * installed before the click that opens them.
 */
#include "controls/qmadvanceddbcombobox.h"
#include "interfaces/wmsintstore.h"
#include "listview/framelistview.h"

#include "interfacefixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace orva::test {
namespace {

class WmsIntTest : public InterfaceFixture
{
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // "libwms_multi.so" is not installed here, so each test that needs it chooses which fake
        // it gets.
        for (const char *name : {"libwms_cloud.so", "libwms_bonded.so", "libwms_standard.so", "libwms_consign.so"})
            Install(INTFAKE_FULL, name);
    }
    void TearDown() override
    {
        // Releases the window before the host is torn down.
        m_window.reset();
        InterfaceFixture::TearDown();
    }
    void Open()
    {
        m_window.reset(queryMenuForm(2012));
        ASSERT_NE(m_window, nullptr);
        // Lets the unique_ptr own the window without a double delete when it closes.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_tree = m_window->findChild<QTreeWidget *>("tvInterface");
    }
    std::vector<std::string> TopNames() const
    {
        std::vector<std::string> names;
        for (int index = 0; index < m_tree->topLevelItemCount(); ++index)
            names.push_back(m_tree->topLevelItem(index)->text(0).toStdString());
        return names;
    }
    void Click(const char *button)
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    }
    std::string Log()
    {
        // One log row per change, joined as "dll|description|event|operator" and separated by ";".
        return scalar("select group_concat(concat(logDll,'|',logDllDesc,'|',logEvent,'|',Operator) order by RecID "
                      "separator ';') from G_Cfg_StorageLog");
    }
    std::string LastMessage() const
    {
        // Returns "" when nothing has been shown yet.
        return m_interaction->Messages().empty() ? std::string() : m_interaction->Messages().back().text;
    }

    std::unique_ptr<QWidget> m_window;
    QTreeWidget *m_tree = nullptr;
};

TEST_F(WmsIntTest, AddingAndRemovingMovesALibraryBetweenTheDialogAndTheTree)
{
    Open();
    // The tree starts with the three enabled libraries.
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"保税仓接口（保税仓）", "云仓WMS", "多仓WMS"}));
    std::vector<std::string> offered;
    // The add dialog groups libraries under category nodes; the handler records every offered
    // entry and chooses by double-clicking the first one.
    m_interaction->OnModal([&offered](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>("lvInt");
        for (int group = 0; group < list->topLevelItemCount(); ++group)
            for (int index = 0; index < list->topLevelItem(group)->childCount(); ++index)
                offered.push_back(list->topLevelItem(group)->text(0).toStdString() + ":"
                                  + list->topLevelItem(group)->child(index)->text(0).toStdString());
        QTreeWidgetItem *standard = list->topLevelItem(0)->child(0);
        emit list->itemDoubleClicked(standard, 0);
        return dialog.result();
    });
    Click("btnAdd");
    // Only the library not yet in the tree is offered.
    EXPECT_EQ(offered, (std::vector<std::string>{"普通仓储:标准WMS"}));
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"保税仓接口（保税仓）", "云仓WMS", "多仓WMS", "标准WMS"}));
    // Adding enables the library's row.
    EXPECT_EQ(scalar("select bEnable from G_Cfg_WmsInt where DLLName = 'libwms_standard.so'"), "1");

    // removing it asks, and puts it back into the dialog
    m_tree->setCurrentItem(m_tree->topLevelItem(3));
    // The removal question is answered Yes before the click, because the question is modal.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click("btnDelete");
    EXPECT_EQ(m_interaction->Messages().back().text, "确定要删除仓储接口【标准WMS】吗？");
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"保税仓接口（保税仓）", "云仓WMS", "多仓WMS"}));
    // Adding and removing each write a log row with the operator's name.
    EXPECT_EQ(Log(), "libwms_standard.so|标准WMS|添加仓储接口:libwms_standard.so|" + session().operatorName
                         + ";libwms_standard.so|标准WMS|移除仓储接口:libwms_standard.so|" + session().operatorName);
    offered.clear();
    m_interaction->OnModal([&offered](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>("lvInt");
        for (int index = 0; index < list->topLevelItem(0)->childCount(); ++index)
            offered.push_back(list->topLevelItem(0)->child(index)->text(0).toStdString());
        // Rejecting the dialog adds nothing; the handler only records what is offered.
        return static_cast<int>(QDialog::Rejected);
    });
    Click("btnAdd");
    // The removed library is offered again.
    EXPECT_EQ(offered, (std::vector<std::string>{"标准WMS"}));
}

TEST_F(WmsIntTest, TheFirstAddOnAnEmptyTreeOffersEveryLibrary)
{
    // With every library disabled the tree starts empty.
    exec("update G_Cfg_WmsInt set bEnable = 0");
    // With an empty list the query has no "not in" clause, since "not in ()" is not valid SQL.
    EXPECT_EQ(wmsint::OfferedQuery({}).find("not in"), std::string::npos);
    Open();
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
    EXPECT_EQ(m_window->findChild<QLabel *>("lblHint")->text().toStdString(),
              "请先在左侧“接口列表”下方点击添加，选择需要对接的仓储接口后开始设置！");
    int offered = 0;
    m_interaction->OnModal([&offered](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>("lvInt");
        // Counts entries over both category nodes, four in all.
        offered = list->topLevelItem(0)->childCount() + list->topLevelItem(1)->childCount();
        // The first entry of the second category is the bonded library.
        emit list->itemDoubleClicked(list->topLevelItem(1)->child(0), 0);
        return dialog.result();
    });
    Click("btnAdd");
    EXPECT_EQ(offered, 4); // cloud, multi, standard; bonded
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"保税仓接口（保税仓）"}));
    // The hint is hidden once the tree has an entry.
    EXPECT_FALSE(m_window->findChild<QLabel *>("lblHint")->isVisibleTo(m_window.get()));
}

TEST_F(WmsIntTest, ShopTypesAreSavedChangedAndClearedWithTheirLog)
{
    Open();
    m_tree->setCurrentItem(m_tree->topLevelItem(1)); // 云仓WMS
    // Each call installs a dialog handler that sets the comma-separated shop types and confirms,
    // then opens the dialog.
    const auto choose = [this](const std::string &keys) {
        m_interaction->OnModal([keys](QDialog &dialog) {
            auto *types = dialog.findChild<TQmAdvancedDBComboBox *>("cbbShopType");
            std::vector<std::string> items = types->ItemList();
            // the offline stores are never offered
            for (const std::string &item : items)
                EXPECT_EQ(item.find("线下门店"), std::string::npos);
            EXPECT_TRUE(types->SetKeyValue(keys));
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
            return dialog.result();
        });
        Click("btnShopType");
    };
    const std::string types = "select ifnull(group_concat(ShopType order by RecID),'') from g_cfg_wmsintext "
                              "where DLLName = 'libwms_cloud.so'";
    choose("淘宝,京东");
    EXPECT_EQ(scalar(types), "淘宝,京东");
    choose("天猫");
    EXPECT_EQ(scalar(types), "天猫");
    choose("");
    // Choosing nothing removes every binding of the library.
    EXPECT_EQ(scalar(types), "");
    const std::string events = "select group_concat(logEvent order by RecID separator ';') from G_Cfg_StorageLog";
    // Each change writes one event: the chosen types, or a "cleared" event when nothing is chosen.
    EXPECT_EQ(scalar(events), "关联店铺类别<淘宝,京东>;关联店铺类别<天猫>;关联店铺类别清空");
    // a failing insert keeps the old binding and writes no log row
    choose("淘宝");
    exec("create trigger wmsext_refuse before insert on g_cfg_wmsintext for each row "
         "signal sqlstate '45000' set message_text = 'refused'");
    choose("京东");
    // The trigger refuses the insert, and the old binding is still there, so the old rows are
    // removed only together with the new ones being written.
    EXPECT_EQ(scalar(types), "淘宝");
    // The refused change writes no fifth log row.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StorageLog"), "4");
}

TEST_F(WmsIntTest, ChildConnectionsAreChangedAndRemovedOnlyByALibraryThatCan)
{
    // The full fake supports connections, so this library can change and remove its children.
    Install(INTFAKE_FULL, "libwms_multi.so");
    Open();
    QTreeWidgetItem *multi = m_tree->topLevelItem(2);
    // The library has two child connections, named by their own settings.
    ASSERT_EQ(multi->childCount(), 2);
    EXPECT_EQ(multi->child(0)->text(0).toStdString(), "华东仓连接");
    m_tree->setCurrentItem(multi);
    // Selecting the library node itself gives the hint to choose a child and no version.
    EXPECT_EQ(m_window->findChild<QLabel *>("lblHint")->text().toStdString(),
              "请在左侧“接口列表”中选中具体仓储接口后查看或修改设置内容！");
    EXPECT_EQ(m_window->findChild<QLabel *>("lblVersion")->text().toStdString(), "接口版本号：请先选择具体接口");
    Click("btnDelete");
    // Delete and modify on the parent node ask for a child first.
    EXPECT_EQ(LastMessage(), "请先选择仓储接口子节点！");
    Click("btnModify");
    EXPECT_EQ(LastMessage(), "请先选择仓储接口子节点！");

    // a child shows its own connection's form, which renames it
    m_tree->setCurrentItem(multi->child(1));
    QWidget *form = nullptr;
    for (QWidget *candidate : m_window->findChildren<QWidget *>("SampleSettingsForm"))
        if (!candidate->isHidden())
            form = candidate;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLineEdit *>("edtSampleName")->text().toStdString(), "华南仓连接");
    EXPECT_EQ(m_window->findChild<QLabel *>("lblVersion")->text().toStdString(), "接口版本号：1.2.0.7");
    const std::size_t shown = m_interaction->Messages().size();
    Click("btnModify");
    // Modify on a child of a library with connection support shows no message.
    EXPECT_EQ(m_interaction->Messages().size(), shown);

    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click("btnDelete");
    // Child settings are keyed by the library name, "/" and the child number; deleting the second
    // child removes its rows.
    EXPECT_EQ(scalar("select count(*) from g_wms_cfg_basic where DllName = 'libwms_multi.so/2'"), "0");
    EXPECT_EQ(m_tree->topLevelItem(2)->childCount(), 1);
    EXPECT_EQ(Log(), "libwms_multi.so/2|华南仓连接|移除仓储接口:libwms_multi.so/2|" + session().operatorName);
    // Removing a child leaves the library itself enabled.
    EXPECT_EQ(scalar("select bEnable from G_Cfg_WmsInt where DLLName = 'libwms_multi.so'"), "1");
}

TEST_F(WmsIntTest, ALibraryWithoutConnectionSupportRefusesChildCommands)
{
    // The fake without a version has no connection support.
    Install(INTFAKE_NOVERSION, "libwms_multi.so");
    Open();
    m_tree->setCurrentItem(m_tree->topLevelItem(2)->child(0));
    Click("btnDelete");
    EXPECT_EQ(LastMessage(), "当前仓储不支持该操作！");
    Click("btnModify");
    EXPECT_EQ(LastMessage(), "当前仓储不支持该操作！");
    // Both child connections and their settings survive the refused commands, and nothing is
    // logged.
    EXPECT_EQ(scalar("select count(*) from g_wms_cfg_basic where DllName like 'libwms_multi.so/%'"), "2");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StorageLog"), "0");
}

TEST_F(WmsIntTest, LogFoldersStayInsideTheInstallationAndTheLogListsChanges)
{
    // A log name leading out of the installation is set for the bonded library.
    exec("update G_Cfg_WmsInt set LogName = '../../escape' where DLLName = 'libwms_bonded.so'");
    Open();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    Click("btnOpenLog");
    // The invalid name is reported and no folder is opened.
    EXPECT_EQ(LastMessage(), "日志文件名无效：../../escape");
    EXPECT_TRUE(m_interaction->ShellOpened().empty());
    m_tree->setCurrentItem(m_tree->topLevelItem(1));
    Click("btnOpenLog");
    // A valid log name opens its folder under "WmsLog" in the installation, creating it when
    // needed.
    const std::string folder = (std::filesystem::path(installDir()) / "WmsLog" / "cloudwms").string();
    EXPECT_EQ(m_interaction->ShellOpened(), (std::vector<std::string>{folder}));
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // These two calls write the two log rows the log dialog lists.
    wmsint::AddLibrary("libwms_standard.so", "标准WMS");
    wmsint::SaveShopTypes("libwms_bonded.so", "保税仓接口", {"天猫"});
    int rows = -1;
    int filtered = -1;
    m_interaction->OnModal([&](QDialog &dialog) {
        auto *frame = dialog.findChild<TFrameListView *>("fraLogList");
        rows = frame->RowCount();
        // Filtering the events by "店铺" leaves only the shop-type event.
        dialog.findChild<QLineEdit *>("edtEvent")->setText(QString::fromUtf8("店铺"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnQuery"), Qt::LeftButton);
        filtered = frame->RowCount();
        return static_cast<int>(QDialog::Rejected);
    });
    Click("btnLog");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(filtered, 1);
}

TEST_F(WmsIntTest, TheServicePlatformAndConsignmentWindowsListTheirKinds)
{
    // Menu id 10108 lists only the bonded library and has no add button.
    std::unique_ptr<QWidget> platforms(queryMenuForm(10108));
    platforms->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *tree = platforms->findChild<QTreeWidget *>("tvInterface");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "保税仓接口");
    EXPECT_EQ(platforms->findChild<QPushButton *>("btnAdd"), nullptr);

    // Menu id 2048 lists one consignment library, whose version comes from the full fake.
    std::unique_ptr<QWidget> consignment(queryMenuForm(2048));
    consignment->setAttribute(Qt::WA_DeleteOnClose, false);
    tree = consignment->findChild<QTreeWidget *>("tvInterface");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "代销发货接口");
    EXPECT_EQ(consignment->findChild<QLabel *>("lblVersion")->text().toStdString(), "接口版本号：1.2.0.7");
}

} // namespace
} // namespace orva::test
