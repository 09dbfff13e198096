// The custom statistics viewer over the order tables: its result shown through the common list
// with the buyer columns masked and filled in clear, and its exports logged to the order log.
#include "buyerorders.h"

#include "host/db/buyerdataservice.h"
#include "listview/commonlistview.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/sensitiveinfocacheentity.h"
#include "orva/basiccfgmodule.h"
#include "staff/form_mystacfg_sta.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// Seeds 12 buyer orders and a statistics item "买家订单" whose statement selects SndTo and Tel among
// the order columns.
class MyStaMaskingTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        SeedBuyerOrders([this](const std::string &sql) { exec(sql); }, 12);
        // Decrypt counting, decrypt delay and the session cache are reached through free and
        // static calls rather than the fixture, so they are reset to zero before each test.
        host::ResetDecryptRequestCount();
        host::SetDecryptDelay(0);
        TSensitiveInfoCacheEntity::Session().Clear();
        m_ui = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL) values (1,'买家订单','select TradeID,TradeNO,ShopID,SndTo,"
             "Tel,EncryptType,ReceiverMaskID from G_Trade_TradeList where TradeID > 0 order by TradeID')");
    }
    void TearDown() override
    {
        m_ui.reset();
        HostFixture::TearDown();
    }
    TForm_MyStaCfg_Sta *openViewer()
    {
        // The viewer opens by item name. When it does not appear, the texts the scripted
        // interaction captured are reported, since a refused open shows a message instead of a
        // window.
        module()->ShowMySta(&application(), "买家订单");
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *viewer = qobject_cast<TForm_MyStaCfg_Sta *>(widget); viewer && viewer->isVisible())
                return viewer;
        for (const std::string &text : m_ui->MessageTexts())
            ADD_FAILURE() << text;
        return nullptr;
    }
    std::unique_ptr<ScriptedInteraction> m_ui;
};

TEST_F(MyStaMaskingTest, ResultIsMaskedThenFilledAndItsExportIsLogged)
{
    // This key keeps the plain export button; without it, as in the second test, only the
    // masked-export menu button shows.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('ExportFuzzy_KeepOriginalMenu_MyStaCfg','1')");
    tableCache().Refresh("G_Cfg_Sys");
    QPointer<TForm_MyStaCfg_Sta> viewer = openViewer();
    ASSERT_NE(viewer.data(), nullptr);
    TCommonListView *list = viewer->ResultList();
    ASSERT_NE(viewer->Masking(), nullptr);
    EXPECT_EQ(list->ColumnIndex("bNeedFuzzy"), -1); // the marker the statement got is not shown
    // Before any filling, the first paint of order 2 already shows the masked name.
    EXPECT_EQ(list->CellText(list->FindRow("2"), "SndTo"), "买*2");
    QElapsedTimer timer;
    timer.start();
    // Filling in clear runs in the background, so events are pumped for up to 20 s until all 24
    // cells are filled: 12 rows times the two buyer columns SndTo and Tel.
    while (viewer->Masking()->CellsFilled() < 24 && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    auto *grid = viewer->findChild<QTableView *>("dbgResult");
    const int sndTo = list->ColumnIndex("SndTo");
    // After filling, the grid's model holds the clear name.
    EXPECT_EQ(grid->model()->index(list->FindRow("2"), sndTo).data().toString().toStdString(), ClearName(2));

    // the kept plain "导出" writes the buyer columns masked and logs each order
    EXPECT_TRUE(viewer->findChild<QPushButton *>("btnExport")->isVisible());
    EXPECT_FALSE(viewer->findChild<QPushButton *>("btnExportFuzzy")->isVisible());
    QTemporaryDir folder;
    const std::string path = folder.filePath("sta.csv").toStdString();
    // The queued path answers the save-file prompt that the export click raises.
    m_ui->QueueFile(path);
    QTest::mouseClick(viewer->findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string csv = file.readAll().toStdString();
    EXPECT_NE(csv.find("买*2"), std::string::npos) << csv;
    // The export must not carry the clear name even though the grid now shows it, and the log gets
    // one entry for each of the 12 seeded orders.
    EXPECT_EQ(csv.find(ClearName(2)), std::string::npos);
    EXPECT_EQ(scalar("select count(*) from g_trade_log where LogDetail='密文：导出订单'"), "12");
}

TEST_F(MyStaMaskingTest, WithoutTheRuleExportOffersMaskedAndClear)
{
    QPointer<TForm_MyStaCfg_Sta> viewer = openViewer();
    ASSERT_NE(viewer.data(), nullptr);
    EXPECT_FALSE(viewer->findChild<QPushButton *>("btnExport")->isVisible());
    auto *fuzzy = viewer->findChild<QPushButton *>("btnExportFuzzy");
    EXPECT_TRUE(fuzzy->isVisible());
    ASSERT_NE(fuzzy->menu(), nullptr);
    EXPECT_EQ(fuzzy->menu()->objectName().toStdString(), "miExportFuzzy");
}

} // namespace
} // namespace orva::test
