// The freight form's import and smart-logistics tools, driven as a user: the combined import
// dialog from "导入", the one-sheet import screen, and "智选物流".
#include "freighttestdata.h"

#include "../import/workbookfixtures.h"
#include "freight/form_inputlogisticfeebyexcel.h"
#include "import/workbook.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace orva::test {
namespace {

// Each test gets a host with the freight test data loaded and a scripted interaction that records
// messages, shell opens and notices, answers file pickers and drives modal dialogs.
class FreightToolsTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The interaction is created after the host is set up and released before it is torn down,
        // so it exists only while the host does.
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec(FreightTestData());
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    QWidget *FreightForm()
    {
        // EXPECT rather than ASSERT, because gtest allows ASSERT only in void functions. Callers
        // assert on the returned pointer.
        QWidget *form = queryMenuForm(2026);
        EXPECT_NE(form, nullptr);
        return form;
    }
    static void Click(QWidget &parent, const char *name)
    {
        auto *button = parent.findChild<QPushButton *>(name);
        // A missing button fails the test and returns from Click without clicking. The caller
        // carries on.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::string Workbook(const std::string &feeCell)
    {
        // Every call writes the same path in the fixture's temporary directory, overwriting any
        // earlier workbook.
        const std::string path = m_dir.filePath("资费.xlsx").toStdString();
        // One area, with code 1 for 浙江/杭州, and one 顺丰速运 fee row whose 首重邮资 cell is the argument.
        WriteSimpleXlsx(path, {
            {"区域", {{"区域代码", "州省", "市县"}, {"1", "浙江", "杭州"}}},
            {"资费", {{"区域代码", "物流公司", "起始重量", "结束重量", "首重", "首重邮资", "续重", "续重邮资", "生效起始时间",
                       "生效结束时间"},
                      {"1", "顺丰速运", "0", "1000", "1000", feeCell, "1000", "2", "", ""}}},
        });
        return path;
    }
    std::unique_ptr<ScriptedInteraction> m_interaction;
    QTemporaryDir m_dir;
};

TEST_F(FreightToolsTest, TheFreightFormCarriesTheImportAndUploadTools)
{
    QWidget *form = FreightForm();
    ASSERT_NE(form, nullptr);
    for (const char *name : {"btnImport", "btnDownloadOffer", "btnUploadOffer", "btnKdnUpload", "btnILogistics"})
        EXPECT_NE(form->findChild<QPushButton *>(name), nullptr) << name;
    EXPECT_EQ(form->findChild<QPushButton *>("btnKdnUpload")->toolTip(), QString::fromUtf8("物流资费"));
    // No warehouse at all: the upload stops before reading any fee.
    m_interaction->ClearMessages();
    Click(*form, "btnKdnUpload");
    // The messages are cleared first, so only messages from this click are compared, and exactly
    // one must appear.
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"仓库获取为空！"});
}

TEST_F(FreightToolsTest, CombinedImportDialogChecksTheMappingThenImportsIntoTheCurrentTemplate)
{
    QWidget *form = FreightForm();
    ASSERT_NE(form, nullptr);
    const std::string book = Workbook("12");
    // The queued file answers the dialog's browse button.
    m_interaction->QueueFile(book);
    std::string mappingMessage;
    // The handler runs when the import dialog opens modally, and its return value becomes the
    // dialog's result.
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "LogistiscFreeImpForm");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "物流资费导入");
        // The recommended workbook is written beside the program and opened.
        Click(dialog, "lblTemplate");
        // Clicking the template link must open exactly one file. The guard below keeps back() off
        // an empty list.
        EXPECT_EQ(m_interaction->ShellOpened().size(), 1u);
        if (!m_interaction->ShellOpened().empty()) {
            const std::string sample = m_interaction->ShellOpened().back();
            // Only the file name after the last '/' is compared, so the directory does not matter.
            EXPECT_EQ(sample.substr(sample.rfind('/') + 1), "sample_logistiscfree_imp.xls");
            const auto workbook = workbook::Workbook::Open(sample);
            // Sheet tables carry a "$" suffix, as the Query text below also uses.
            EXPECT_EQ(workbook.SheetTables(), (std::vector<std::string>{"区域$", "资费$", "补充策略$"}));
            const Dataset fees = workbook.Query("select * from [资费$]");
            EXPECT_EQ(fees.FieldCount(), 10);
            EXPECT_TRUE(fees.HasField("生效结束时间"));
        }
        Click(dialog, "btnBrowse");
        // After browsing, the fee sheet is picked and its columns are mapped by heading.
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbbFeeSheet")->currentText().toStdString(), "资费$");
        auto *firstWeight = dialog.findChild<QComboBox *>("cbbFeeMap4"); // 首重
        EXPECT_EQ(firstWeight->currentText().toStdString(), "首重");
        // Index 0 clears the 首重 mapping, so the first import click is refused with a mapping
        // message, which is captured here.
        firstWeight->setCurrentIndex(0);
        Click(dialog, "btnImport");
        mappingMessage = m_interaction->MessageTexts().empty() ? "" : m_interaction->MessageTexts().back();
        // With the mapping restored, the second click imports.
        firstWeight->setCurrentIndex(firstWeight->findText("首重"));
        Click(dialog, "btnImport");
        return dialog.result();
    });
    QMenu *menu = form->findChild<QPushButton *>("btnImport")->menu();
    ASSERT_NE(menu, nullptr);
    QAction *action = menu->findChild<QAction *>("actImportWorkbook");
    ASSERT_NE(action, nullptr);
    // The combined import is reached through the btnImport menu action, not by clicking the button
    // itself.
    action->trigger();

    EXPECT_EQ(mappingMessage, "资费中\"首重\"导入配置列不能为空,请检查。");
    // The area is stored with the normalised province and city ("浙江"/"杭州" become "浙江省|杭州市") in the
    // template named 默认模板.
    EXPECT_EQ(scalar("select CONCAT(Province,'|',byName) from G_Cfg_LogisticFeeArea"), "浙江省|杭州市");
    EXPECT_EQ(scalar("select a.LogFTmplID from G_Cfg_LogisticFeeArea a"),
              scalar("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName = '默认模板'"));
    // Adding 0e0 makes the stored fee come back as the plain number "12".
    EXPECT_EQ(scalar("select Fee+0e0 from G_Cfg_LogisticFee"), "12");
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text, "导入成功物流资费：1条，补充策略：0条！");
}

TEST_F(FreightToolsTest, OneSheetImportScreenShowsTheRefusalsAndWritesNothing)
{
    const Dataset sheet = Sheet({"州省", "市县", "物流公司", "起始重量", "结束重量", "首重", "首重邮资", "续重", "续重邮资",
                                 "生效起始时间", "生效结束时间"},
                                {{"浙江", "杭州", "顺丰速运", "0", "1000.5", "1000", "12", "1000", "2", "", ""}});
    QWidget *form = FreightForm(); // the screen is opened from the freight form
    ASSERT_NE(form, nullptr);
    // The screen is built directly and given a sheet, bypassing the file dialog.
    TForm_InputLogisticFeeByExcel screen(form, 2, false);
    screen.SetSheet(sheet, "资费.xlsx");
    Click(screen, "btnImport");
    // 1000.5 is refused as an end weight. The report names row [1] and ends with the request to
    // re-import.
    EXPECT_EQ(screen.LastReport(), "第[1]行的1000.5结束重量无效\n请检查数据后重新导入！");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeArea"), "0");
    // A refused import writes no area and leaves the dialog Rejected.
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

TEST_F(FreightToolsTest, SmartLogisticsSettingsKeepTheShopTheStrategyAndThePage)
{
    // Shop 3 is blocked (bBlockUp = 1), so the dialog lists only shop 2 besides the empty choice.
    exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,bBlockUp,OrderPos) VALUES "
         "(2,'天猫店','天猫',1,0,1),(3,'停用店','淘宝',1,1,2)");
    QWidget *form = FreightForm();
    ASSERT_NE(form, nullptr);
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "智选物流");
        auto *pages = dialog.findChild<QTabWidget *>("pcMain");
        EXPECT_EQ(pages->tabText(0).toStdString(), "菜鸟智选物流");
        EXPECT_EQ(pages->tabText(1).toStdString(), "快递鸟智选物流");
        auto *shop = dialog.findChild<QComboBox *>("cbbShop");
        EXPECT_EQ(shop->count(), 2); // none, and the one enabled shop
        shop->setCurrentIndex(shop->findText("天猫店"));
        pages->setCurrentIndex(1);
        dialog.findChild<QRadioButton *>("rbOther")->setChecked(true);
        // Strategy index 1 is stored as "2" in G_Cfg_Sys, one more than the combo index.
        dialog.findChild<QComboBox *>("cbbStrategy")->setCurrentIndex(1);
        Click(dialog, "btnSave");
        return dialog.result();
    });
    Click(*form, "btnILogistics");
    // The shop goes to g_cfg_tbnewlogistic. The page index goes to the local configuration, not
    // the shared one.
    EXPECT_EQ(scalar("select GROUP_CONCAT(ShopID) from g_cfg_tbnewlogistic"), "2");
    EXPECT_EQ(scalar("select CfgValue from G_Cfg_Sys where CfgKey = 'KdnIntelliLogisticStrategy'"), "2");
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'LogisticsBasSetPageIndex'"), "1");

    // Opened again: the kept page, shop and strategy.
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QTabWidget *>("pcMain")->currentIndex(), 1);
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbbShop")->currentText().toStdString(), "天猫店");
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("rbOther")->isChecked());
        // Index 1 chosen before is shown as "时效最优" when the dialog reopens.
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbbStrategy")->currentText().toStdString(), "时效最优");
        // Rejecting closes the dialog without saving again.
        return static_cast<int>(QDialog::Rejected);
    });
    Click(*form, "btnILogistics");
}

} // namespace
} // namespace orva::test
