// Exports of a masked list: masked stays masked, clear export needs the right and a second
// verification that cannot be skipped, every exported record is logged once.
#include "buyerorders.h"

#include "host/db/buyerdataservice.h"
#include "listview/commonlistview.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/commonlistviewsensitiveexport.h"
#include "masking/sensitiveinfocacheentity.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

namespace orva::test {
namespace {

class MaskedExportTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // Clearing the session cache makes clear values come from the service. The scripted
        // interaction answers messages, dialogs and file prompts for the test.
        HostFixture::SetUp();
        host::ResetDecryptRequestCount();
        host::SetDecryptDelay(0);
        host::SetDecryptFailure("");
        TSensitiveInfoCacheEntity::Session().Clear();
        m_ui = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        // The list is destroyed before the view it draws into, and the interaction last.
        m_list.reset();
        m_view.reset();
        m_ui.reset();
        HostFixture::TearDown();
    }

    void openList(int orders)
    {
        // Builds three visible columns, but the query also carries the fields the masking needs
        // (trade number, shop, EncryptType, mask id) and a constant bNeedFuzzy of 1.
        SeedBuyerOrders([this](const std::string &sql) { exec(sql); }, orders);
        m_view = std::make_unique<QTableView>();
        m_list = std::make_unique<TCommonListView>(m_view.get(), "买家订单导出测试");
        m_list->SetColumns({{"TradeID", "订单编号", 80}, {"SndTo", "收件人", 100}, {"Tel", "电话", 100}});
        m_list->SetKeyField("TradeID");
        // Kept as a raw pointer, which the fixture never deletes.
        m_masking = new TCommonListViewSensitiveBase(*m_list);
        m_list->LoadRows("select TradeID,TradeNO,ShopID,SndTo,Tel,EncryptType,ReceiverMaskID,1 as bNeedFuzzy "
                         "from G_Trade_TradeList order by TradeID");
    }

    void waitFilled(int cells)
    {
        QElapsedTimer timer;
        timer.start();
        // Pumps events so background answers reach the cells, giving up after 20 seconds. If the
        // count falls short, the assert then reports the status text and the number of messages.
        while (m_masking->CellsFilled() < cells && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(m_masking->CellsFilled(), cells) << m_masking->StatusText() << " " << m_ui->MessageTexts().size();
    }

    // findChild searches recursively, so actions inside submenus are found by object name too.
    QAction *menuEntry(const char *name) { return m_list->PopupMenu()->findChild<QAction *>(name); }

    std::string exportPath() { return m_folder.filePath("export.csv").toStdString(); }
    std::string readExport()
    {
        QFile file(QString::fromStdString(exportPath()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    std::string logCount(const std::string &detail)
    {
        // Counts the log rows whose detail exactly equals the given text.
        return scalar("select count(*) from g_trade_log where LogDetail='" + detail + "'");
    }

    // Answers the verification with the code the notice window showed.
    void verifyWithSentCode()
    {
        // Handles the next modal dialog, which must be the export verification form. It types the
        // six-digit code from the latest notice, presses OK and returns the dialog's result as the
        // modal outcome.
        m_ui->OnModal([this](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName().toStdString(), "TForm_ExportVerify");
            std::smatch match;
            const std::string text = notices().empty() ? std::string() : notices().back().text;
            EXPECT_TRUE(std::regex_search(text, match, std::regex("(\\d{6})"))) << text;
            auto *edit = dialog.findChild<QLineEdit *>("edtVerifyCode");
            QTest::keyClicks(edit, QString::fromStdString(match.size() > 1 ? match[1].str() : std::string()));
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            return dialog.result();
        });
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<QTableView> m_view;
    std::unique_ptr<TCommonListView> m_list;
    TCommonListViewSensitiveBase *m_masking = nullptr;
};

TEST_F(MaskedExportTest, MaskedExportStaysMaskedAfterClearValuesWereShown)
{
    openList(20);
    // 20 orders with two masked columns each give 40 cells.
    waitFilled(40);
    EXPECT_EQ(m_list->CellText(0, "SndTo"), ClearName(1));
    // the list's own export entries give way to the masked/clear ones
    EXPECT_FALSE(menuEntry("actExport")->isVisible());
    auto *fuzzy = m_list->PopupMenu()->findChild<QMenu *>("miExportFuzzy");
    ASSERT_NE(fuzzy, nullptr);
    EXPECT_EQ(fuzzy->menuAction()->toolTip().toStdString(), kExportFuzzyExplanation);
    EXPECT_EQ(menuEntry("miExportMasked")->text().toStdString(), "密文导出");
    EXPECT_EQ(menuEntry("miExportPlainAll")->text().toStdString(), "明文导出全部");

    m_ui->QueueFile(exportPath());
    // The queued path answers the save prompt, so the export writes without a real file dialog.
    menuEntry("miExportMasked")->trigger();
    const std::string csv = readExport();
    EXPECT_NE(csv.find("买*1"), std::string::npos) << csv;
    // Shop 3 orders hold encrypted values, which are exported as stars, while other shops keep
    // their starred platform text.
    EXPECT_NE(csv.find("******"), std::string::npos); // encrypted ones starred
    EXPECT_EQ(csv.find(ClearName(1)), std::string::npos);
    EXPECT_EQ(csv.find(ClearMobile(2)), std::string::npos);
    // Every exported order is logged once under the masked detail and none under the clear one.
    EXPECT_EQ(logCount("密文：导出订单"), "20");
    EXPECT_EQ(logCount("明文：导出订单"), "0");
}

TEST_F(MaskedExportTest, ClearExportWithoutTheRightOrWithACancelledCheckWritesNothing)
{
    openList(10);
    // the view right without the export right
    limitRights({});
    session().switches["Right:vieworder"] = "1";
    // Refused before any dialog opens: Run returns -1 and the message names the missing right.
    EXPECT_EQ(m_masking->Exporter().Run(true, false), -1);
    EXPECT_EQ(m_ui->MessageTexts().back(), "您无【导出】的操作权限（exportexcel），可向管理员申请开通此权限。");
    EXPECT_TRUE(m_ui->ModalDialogs().empty());

    // with the right: a cancelled check, then three wrong codes and a cancel
    session().switches["Right:exportexcel"] = "1";
    // Cancelling the verification dialog ends the run with -1.
    m_ui->OnModal([](QDialog &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_EQ(m_masking->Exporter().Run(true, false), -1);
    // Four wrong codes: after the third the code is void, so no further entry can pass, and the
    // cancel ends the run.
    m_ui->OnModal([](QDialog &dialog) {
        for (const char *code : {"000000", "000001", "000002", "000003"}) {
            auto *edit = dialog.findChild<QLineEdit *>("edtVerifyCode");
            edit->clear();
            QTest::keyClicks(edit, code);
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        }
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_EQ(m_masking->Exporter().Run(true, false), -1);
    // No save prompt, no file and no log row, since nothing was exported.
    EXPECT_EQ(m_ui->FileDialogCaptions().size(), 0u); // never got as far as choosing a file
    EXPECT_FALSE(std::filesystem::exists(exportPath()));
    EXPECT_EQ(scalar("select count(*) from g_trade_log"), "0");
}

TEST_F(MaskedExportTest, ClearExportOf2500OrdersLogsEachOnce)
{
    openList(2500);
    // 2500 orders put the list over the limit, so the export must fetch every clear value itself.
    EXPECT_TRUE(m_masking->IsOverLimit()); // too many to decrypt while showing them
    // The handler is set before Run because the verification dialog opens inside it.
    verifyWithSentCode();
    m_ui->QueueFile(exportPath());
    // Run returns the number of exported records.
    EXPECT_EQ(m_masking->Exporter().Run(true, false), 2500);
    const std::string csv = readExport();
    EXPECT_NE(csv.find(ClearName(2500)), std::string::npos);
    EXPECT_NE(csv.find(ClearMobile(1)), std::string::npos);
    EXPECT_EQ(logCount("明文：导出订单"), "2500");
    // 2500 distinct TradeIDs across 2500 rows means no order is logged twice.
    EXPECT_EQ(scalar("select count(distinct TradeID) from g_trade_log"), "2500");
    EXPECT_EQ(scalar("select count(*) from g_trade_log where Operator='测试员'"), "2500");
}

TEST(MaskedExportMenu, CaptionsAndAnUnknownMenuName)
{
    // The caption is the menu name with a prefix chosen by the flag.
    EXPECT_EQ(TCommonListViewSensitiveExport::MenuCaption("分表", false), "密文分表");
    EXPECT_EQ(TCommonListViewSensitiveExport::MenuCaption("全部订单", true), "明文全部订单");
    try {
        // An unknown name throws, and the message starts with a fixed text and quotes the name.
        TCommonListViewSensitiveExport::MenuCaption("合计", true);
        ADD_FAILURE();
    } catch (const OrvaError &error) {
        EXPECT_EQ(std::string(error.what()).rfind("export menu unknow", 0), 0u);
        EXPECT_NE(std::string(error.what()).find("\"合计\""), std::string::npos);
    }
}

} // namespace
} // namespace orva::test
