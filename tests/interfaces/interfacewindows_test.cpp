/*
 * Tests of the interface configuration windows opened through menu ids: the hardware window embeds
 * each library's settings form once and opens help pages, the provider window lists its rows
 * without help, and the customs-payment window saves changed switches as one batch. The fixture
 * installs fake libraries whose settings forms are named "SampleSettingsForm", which FormsIn
 * counts among the window's children. Each window is held by a unique_ptr with delete-on-close
 * switched off, so closing it does not also delete it. CustomsPayWindowTest opens and shows its
 * window in SetUp and queues an Ok answer in TearDown, so a close question can be answered.
 */
#include "interfaces/form_customspayintconfig.h"
#include "interfaces/frmhardwareintconfig.h"

#include "interfacefixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orva::test {
namespace {

using InterfaceWindowTest = InterfaceFixture;

// Counts hidden and shown forms alike, so the number grows only when a library's form is created
// for the first time.
int FormsIn(QWidget &window)
{
    return static_cast<int>(window.findChildren<QWidget *>("SampleSettingsForm").size());
}

std::string Text(QLabel *label)
{
    return label->text().toStdString();
}

TEST_F(InterfaceWindowTest, TheHardwareWindowEmbedsEachLibrarysFormOnce)
{
    // The scale library gets the fake without a version and the label printer the full fake, so
    // the two rows differ in version text.
    Install(INTFAKE_NOVERSION, "libhw_scale.so");
    Install(INTFAKE_FULL, "libhw_labelprinter.so");
    std::unique_ptr<QWidget> window(queryMenuForm(2052));
    ASSERT_NE(window, nullptr);
    // Without this, closing would delete the window while the unique_ptr still owns it.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *tree = window->findChild<QTreeWidget *>("tvInterface");
    // only visible rows, the first chosen and its form shown; it has no version numbers
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "电子秤");
    EXPECT_EQ(Text(window->findChild<QLabel *>("lblVersion")), "接口版本号：");
    // The first row's help text names the interface, which tells apart a row that has its own help
    // address from one that falls back to the default page.
    EXPECT_NE(Text(window->findChild<QLabel *>("lblHelp")).find("查看“电子秤”在线帮助文档"), std::string::npos);
    EXPECT_EQ(FormsIn(*window), 1);

    // the second has its version and no help address
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(Text(window->findChild<QLabel *>("lblVersion")), "接口版本号：1.2.0.7");
    EXPECT_NE(Text(window->findChild<QLabel *>("lblHelp")).find("查看在线帮助文档"), std::string::npos);
    // Selecting the second row embeds a second form next to the first.
    EXPECT_EQ(FormsIn(*window), 2);
    emit window->findChild<QLabel *>("lblHelp")->linkActivated("help");

    // back to the first: the remembered form, no new one
    tree->setCurrentItem(tree->topLevelItem(0));
    // Going back reuses the form kept for the first row, so the count stays at two.
    EXPECT_EQ(FormsIn(*window), 2);
    emit window->findChild<QLabel *>("lblHelp")->linkActivated("help");
    // Both help clicks are recorded in click order: first the default page for the second row,
    // then the first row's own page.
    EXPECT_EQ(m_interaction->ShellOpened(), (std::vector<std::string>{"https://help.orva.example/interfaces/hardware",
                                                                      "https://help.orva.example/hardware/scale"}));

    // the embedded form really stores its settings
    QWidget *form = nullptr;
    // Only the shown form is the current row's; the other embedded form is hidden.
    for (QWidget *candidate : window->findChildren<QWidget *>("SampleSettingsForm"))
        if (!candidate->isHidden())
            form = candidate;
    ASSERT_NE(form, nullptr);
    // The quotes in the address check that the value is stored as typed.
    form->findChild<QLineEdit *>("edtSampleUrl")->setText("https://scale.example/api?a='1'");
    QTest::mouseClick(form->findChild<QPushButton *>("btnSampleSave"), Qt::LeftButton);
    // The embedded form stores each setting under the library's name and a setting code.
    EXPECT_EQ(scalar("select Value from g_wms_cfg_basic where DllName = 'libhw_scale.so' and Code = 'ApiUrl'"),
              "https://scale.example/api?a='1'");
}

TEST_F(InterfaceWindowTest, AHelpAddressThatIsNoWebPageOpensTheDefaultPage)
{
    // A help address that is not a web page is set for the scale row before the window opens.
    exec("update G_Cfg_HardwareInt set HelpLink = 'file:///etc/passwd' where DLLName = 'libhw_scale.so'");
    Install(INTFAKE_FULL, "libhw_scale.so");
    std::unique_ptr<QWidget> window(queryMenuForm(2052));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    emit window->findChild<QLabel *>("lblHelp")->linkActivated("help");
    // Only the default page is opened; the file address never reaches the shell.
    EXPECT_EQ(m_interaction->ShellOpened(), (std::vector<std::string>{"https://help.orva.example/interfaces/hardware"}));
}

TEST_F(InterfaceWindowTest, AMissingLibraryKeepsTheErrorVersionAndIsToldOnce)
{
    // The label printer library is not installed, so selecting the second row fails to load it.
    Install(INTFAKE_FULL, "libhw_scale.so");
    std::unique_ptr<QWidget> window(queryMenuForm(2052));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *tree = window->findChild<QTreeWidget *>("tvInterface");
    // Selecting the missing library, leaving it and selecting it again shows its error version and
    // raises only one notice, because its failed load is not tried again.
    tree->setCurrentItem(tree->topLevelItem(1));
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(Text(window->findChild<QLabel *>("lblVersion")), "接口版本号：接口文件异常");
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].text, "文件" + DllPath("libhw_labelprinter.so") + "未找到，请检查");
}

TEST_F(InterfaceWindowTest, TheProviderWindowListsEveryRowWithoutHelp)
{
    // The provider window lists every row and hides the help panel.
    std::unique_ptr<QWidget> window(queryMenuForm(2066));
    ASSERT_NE(window, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(window->findChild<QTreeWidget *>("tvInterface")->topLevelItemCount(), 2);
    EXPECT_FALSE(window->findChild<QWidget *>("pnlHelp")->isVisibleTo(window.get()));
}

class CustomsPayWindowTest : public InterfaceFixture
{
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // The doubled quote stores a name containing a single quote; the row starts disabled,
        // giving the window three rows.
        exec("insert into G_CPS_Cfg_Int(DLLName,DLLDesc,bEnable) values ('libcps_o''brien.so','第三个',0)");
        m_window.reset(static_cast<TForm_CustomsPayIntConfig *>(queryMenuForm(2051)));
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Shown so the close tests below can check visibility.
        m_window->show();
        m_tree = m_window->findChild<QTreeWidget *>("tvInterface");
        m_enable = m_window->findChild<QCheckBox *>("chkEnable");
    }
    void TearDown() override
    {
        // Leave without questions whatever the test left unsaved.
        m_interaction->QueueAnswer(MessageAnswer::Ok);
        m_window.reset();
        InterfaceFixture::TearDown();
    }
    // One sorted "name=flag" list of every row, to compare the whole table in one value.
    std::string Enabled()
    {
        return scalar("select group_concat(concat(DLLName,'=',bEnable) order by DLLName) from G_CPS_Cfg_Int");
    }

    std::unique_ptr<TForm_CustomsPayIntConfig> m_window;
    QTreeWidget *m_tree = nullptr;
    QCheckBox *m_enable = nullptr;
};

TEST_F(CustomsPayWindowTest, SaveWritesOnlyTheChangedSwitchesWithTheirLogLines)
{
    ASSERT_EQ(m_tree->topLevelItemCount(), 3);
    // The first row is the alipay library, which starts enabled.
    EXPECT_TRUE(m_enable->isChecked()); // libcps_alipay.so is on
    // untick the first, move to the second and tick it, back to the first
    m_enable->click();
    m_tree->setCurrentItem(m_tree->topLevelItem(1));
    EXPECT_FALSE(m_enable->isChecked());
    m_enable->click();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Each tick stays with its own node: the first row shows unticked again after the second row
    // was ticked.
    EXPECT_FALSE(m_enable->isChecked()); // what was ticked stays with its node
    const std::string before = Enabled();
    exec("delete from G_Sys_Keylog");
    m_window->findChild<QPushButton *>("btnSave")->click();
    // Saving writes the two changed switches; the wechat row, unchanged, keeps 0.
    EXPECT_EQ(Enabled(), "libcps_alipay.so=0,libcps_o'brien.so=1,libcps_wechat.so=0");
    EXPECT_NE(before, Enabled());
    // Only changed switches get a log line, one disabling and one enabling, in the order of the
    // tree.
    EXPECT_EQ(scalar("select group_concat(event order by RecID separator ';') from G_Sys_Keylog"),
              "停用：dllName:libcps_alipay.so;启用：dllName:libcps_o'brien.so");
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text, "保存成功");
    // nothing unsaved: closing asks nothing
    m_window->reject();
    // After a save nothing is left unsaved, so closing asks no question.
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(CustomsPayWindowTest, AFailingSaveKeepsEverythingUnsavedAndSaysSo)
{
    // The trigger refuses any update to the wechat row only.
    exec("create trigger cps_refuse before update on G_CPS_Cfg_Int for each row begin "
         "if new.DLLName = 'libcps_wechat.so' then signal sqlstate '45000' set message_text = 'refused'; end if; end");
    m_enable->click();          // alipay off
    m_tree->setCurrentItem(m_tree->topLevelItem(2));      // wechat
    m_enable->click();          // wechat on
    exec("delete from G_Sys_Keylog");
    clearNotices();
    m_window->findChild<QPushButton *>("btnSave")->click();
    // The refused wechat update also leaves the alipay change unwritten: the save writes all of
    // its changes or none.
    EXPECT_EQ(Enabled(), "libcps_alipay.so=1,libcps_o'brien.so=0,libcps_wechat.so=0");
    EXPECT_EQ(scalar("select count(*) from G_Sys_Keylog"), "0");
    // A failed save gives no success notice but one message.
    EXPECT_TRUE(notices().empty());
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    // still unsaved: closing asks, Cancel keeps the window
    m_interaction->QueueAnswer(MessageAnswer::Cancel);
    m_window->show();
    m_window->reject();
    ASSERT_EQ(m_interaction->Messages().size(), 2u);
    EXPECT_EQ(m_interaction->Messages()[1].text, "设置尚未保存，是否退出？");
    EXPECT_EQ(m_interaction->Messages()[1].title, "提示");
    EXPECT_EQ(m_interaction->Messages()[1].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(m_window->isVisible());
    // after the refusal is lifted the same changes save
    exec("drop trigger cps_refuse");
    m_window->findChild<QPushButton *>("btnSave")->click();
    // Once the trigger is dropped, the same pending changes save without being made again.
    EXPECT_EQ(Enabled(), "libcps_alipay.so=0,libcps_o'brien.so=0,libcps_wechat.so=1");
    m_window->reject();
    EXPECT_FALSE(m_window->isVisible());
}

} // namespace
} // namespace orva::test
