#include "host/app/demoshop.h"
#include "host/app/mainwindow.h"
#include "host/app/masterdatalistform.h"
#include "host/app/screenshot.h"
#include "host/local/localstore.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/basiccfgmodule.h"
#include "orva/error.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// The demo shop loaded into the fixture's database, and every screen that exists opened on it.
class DemoShopTest : public orva::test::HostFixture
{
protected:
    void load() { result = orva::host::LoadDemoShop(dataService(), localConnection()); }
    orva::host::DemoShopResult result;
};

TEST_F(DemoShopTest, LoadsOnceWithOrdersAndEveryConditionKind)
{
    load();
    EXPECT_FALSE(result.alreadyLoaded);
    EXPECT_EQ(result.loadedFiles.size(), orva::host::DemoShopFiles().size());
    EXPECT_EQ(result.areasCopied, 2978);
    EXPECT_EQ(scalar("select count(distinct ShopType) from G_Cfg_ShopList"), "6");
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList"), "3000");
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList where Province = '' or City = '' or Town = ''"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList t where not exists (select 1 from G_Trade_GoodsList g where "
                     "g.TradeID = t.TradeID)"),
              "0");
    EXPECT_EQ(scalar("select count(*) > 3000 from G_Trade_GoodsList where GoodsID > 0"), "1");
    EXPECT_EQ(scalar("select count(*) from G_Trade_GoodsList where bFit = 1"), scalar("select count(*) from G_Trade_GoodsList g "
                                                                                      "join G_Goods_GoodsListFit f on f.GoodsID = g.GoodsID where g.bFit = 1"));
    EXPECT_GT(std::stoi(scalar("select count(*) from G_Goods_GoodsSpec where GoodsID > 100")), 10);
    EXPECT_GT(std::stoi(scalar("select count(*) from G_Goods_GoodsFitDetail")), 0);
    EXPECT_GT(std::stoi(scalar("select count(*) from G_Cfg_StaffList")), 0);
    // Every kind of the catalogue is used by a rule of a template of its type, and every stored
    // condition SQL is filled.
    EXPECT_EQ(scalar("select count(*) from g_cfg_new_warehouserule_condition_info i where not exists (select 1 from "
                     "g_cfg_new_warehouserule_condition c join g_cfg_new_warehouserule r on r.BillID = c.BillID join "
                     "g_cfg_WarehouseRuleTemplate t on t.WareRuleTmpID = r.WareRuleTmpID where c.ConditionType = "
                     "i.ConditionType and t.TemplateType = i.btype)"),
              "0");
    EXPECT_EQ(scalar("select count(*) from g_cfg_new_warehouserule_condition where ConditionSql = '' or ConditionSql like "
                     "'%:OriRecID%' or ConditionSql like '%:bonly%' or ConditionSql like '%:P_%'"),
              "0");
    EXPECT_EQ(scalar("select count(distinct ExtraType) from g_cfg_warehouseruleextra"), "7");
    // The stored SQL evaluates: the Shanghai rule matches orders to Shanghai and no other.
    const std::string sql = scalar("select ConditionSql from g_cfg_new_warehouserule_condition where BillID = 13");
    const std::string shanghai = scalar("select min(TradeID) from G_Trade_TradeList where Province = '上海市'");
    const std::string elsewhere = scalar("select min(TradeID) from G_Trade_TradeList where Province <> '上海市'");
    auto replaced = [&](const std::string &id) {
        std::string text = sql;
        for (std::size_t at; (at = text.find(":TradeID")) != std::string::npos;)
            text.replace(at, 8, id);
        return "select " + text;
    };
    EXPECT_EQ(scalar(replaced(shanghai)), "1");
    EXPECT_EQ(scalar(replaced(elsewhere)), "0");

    // A second load runs nothing.
    const std::string lines = scalar("select count(*) from G_Trade_GoodsList");
    load();
    EXPECT_TRUE(result.alreadyLoaded);
    EXPECT_TRUE(result.loadedFiles.empty());
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList"), "3000");
    EXPECT_EQ(scalar("select count(*) from G_Trade_GoodsList"), lines);
}

TEST_F(DemoShopTest, RefusesADatabaseWithItsOwnShopAndWritesNothing)
{
    exec("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType) values (1,'我的店','淘宝')");
    try {
        load();
        FAIL() << "loaded into a database in use";
    } catch (const orva::OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("演示店铺只载入新建的数据库"), std::string::npos) << error.what();
    }
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Sys_SchemaVersion where FileName like 'demo/%'"), "0");
}

TEST_F(DemoShopTest, EveryScreenShowsRowsOnTheDemoShop)
{
    load();
    orva::host::MainWindow &window = application();
    window.SetDataService(&dataService());

    // 仓库匹配: templates, rules of the first warehouse, each lower tab.
    QWidget *warehouse = window.OpenMenu(2027);
    ASSERT_NE(warehouse, nullptr);
    auto *templates = warehouse->findChild<QTreeWidget *>("tvTemplate");
    EXPECT_EQ(templates->topLevelItemCount(), 3);
    EXPECT_EQ(orva::host::SelectFirstBranches(warehouse), 1);
    EXPECT_GT(warehouse->findChild<QTreeWidget *>("lvRule")->topLevelItemCount(), 0);
    auto *tabs = warehouse->findChild<QTabWidget *>("pcBottom");
    for (const char *list : {"lvExtra", "lvGoodsDelivery", "lvLog"}) {
        SCOPED_TRACE(list);
        tabs->setCurrentIndex(tabs->indexOf(warehouse->findChild<QTreeWidget *>(list)->parentWidget()));
        EXPECT_GT(warehouse->findChild<QTreeWidget *>(list)->topLevelItemCount(), 0);
    }
    // The JITX template lists its shops.
    EXPECT_EQ(templates->topLevelItem(2)->childCount(), 1);

    // 自定义统计配置.
    QWidget *statistics = window.OpenMenu(2035);
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->findChild<QTreeWidget *>("tvItems")->topLevelItemCount(), 4);

    // The statistics viewer on a demo item.
    module()->ShowMySta(&window, "仓库匹配策略一览");
    QWidget *viewer = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        viewer = top->objectName() == "TForm_MyStaCfg_Sta" && top->isVisible() ? top : viewer;
    ASSERT_NE(viewer, nullptr);
    QTest::mouseClick(viewer->findChild<QAbstractButton *>("btnQuery"), Qt::LeftButton);
    EXPECT_EQ(viewer->findChild<QTableView *>("dbgResult")->model()->rowCount(),
              std::stoi(scalar("select count(*) from g_cfg_new_warehouserule r join G_Cfg_WareHouseList w on "
                                       "w.WareHouseID = r.WarehouseID where r.bBlockUp = 0")));

    // 选择仓库 (operation 14): the demo's active warehouses; mode 1 offers the disabled one too.
    {
        orva::test::ScriptedInteraction picker;
        int offered = -1;
        picker.OnModal([&offered](QDialog &dialog) {
            offered = dialog.findChild<QAbstractItemView *>("lvWareHouse")->model()->rowCount();
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(module()->SelectWareHouse(&window, 0, false), "");
        EXPECT_EQ(offered, 4);
        EXPECT_EQ(module()->SelectWareHouse(&window, 1, true), "");
        EXPECT_EQ(offered, 5);
    }

    // 退换原因分类 (menu 2078): the demo's top reasons; opening one reads its branch.
    QWidget *reasons = window.OpenMenu(2078);
    ASSERT_NE(reasons, nullptr);
    auto *reasonTree = reasons->findChild<QTreeWidget *>("tvReasonClass");
    EXPECT_EQ(reasonTree->topLevelItemCount(), 3);
    reasonTree->topLevelItem(0)->setExpanded(true);
    EXPECT_EQ(reasonTree->topLevelItem(0)->childCount(), 2);

    // The shell's own lists: shops (2028), warehouses, goods, combinations.
    const std::pair<QWidget *, const char *> lists[] = {
        {window.OpenMenu(2028), "tvShopList"},
        {window.OpenHostForm("mniHostWarehouses"), "tvWarehouseList"},
        {window.OpenHostForm("mniHostGoods"), "tvGoodsList"},
        {window.OpenHostForm("mniHostCombinations"), "tvCombinationList"},
    };
    for (const auto &[form, name] : lists) {
        SCOPED_TRACE(name);
        ASSERT_NE(form, nullptr);
        EXPECT_GT(form->findChild<QTableWidget *>(name)->rowCount(), 2);
    }
}

TEST_F(DemoShopTest, PicturePickerShowsTheDemoPicturesWithThumbnails)
{
    load();
    orva::test::ScriptedInteraction interaction;
    int listed = -1;
    int withThumbnail = 0;
    interaction.OnModal([&](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>("lvPicture");
        listed = list->count();
        // The demo pictures are inline, so their thumbnails are made without a network.
        QTest::qWaitFor([&] {
            withThumbnail = 0;
            for (int i = 0; i < list->count(); ++i)
                withThumbnail += list->item(i)->icon().isNull() ? 0 : 1;
            return withThumbnail == list->count();
        }, 10000);
        list->setCurrentRow(0);
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_EQ(module()->SelectPicture(&application()), "D1001_main.png");
    EXPECT_EQ(std::to_string(listed), scalar("select count(*) from G_Goods_Pic"));
    EXPECT_GT(listed, 2);
    EXPECT_EQ(withThumbnail, listed);
}

TEST_F(DemoShopTest, EveryDemoRuleAndExceptionOpensInItsEditor)
{
    load();
    QWidget *form = application().OpenMenu(2027);
    ASSERT_NE(form, nullptr);
    auto *templates = form->findChild<QTreeWidget *>("tvTemplate");
    auto *rules = form->findChild<QTreeWidget *>("lvRule");
    auto *extras = form->findChild<QTreeWidget *>("lvExtra");
    orva::test::ScriptedInteraction interaction;
    std::map<std::string, int> opened; // editor → times
    interaction.OnModal([&](QDialog &dialog) {
        ++opened[dialog.objectName().toStdString()];
        return int(QDialog::Rejected);
    });
    const auto click = [&](const char *name) { QTest::mouseClick(form->findChild<QAbstractButton *>(name), Qt::LeftButton); };
    for (int t = 0; t < templates->topLevelItemCount(); ++t) {
        for (int w = 0; w < templates->topLevelItem(t)->childCount(); ++w) {
            templates->setCurrentItem(templates->topLevelItem(t)->child(w));
            for (int r = 0; r < rules->topLevelItemCount(); ++r) {
                rules->setCurrentItem(rules->topLevelItem(r));
                click("btnEdit");
            }
            for (int e = 0; e < extras->topLevelItemCount(); ++e) {
                extras->setCurrentItem(extras->topLevelItem(e));
                click("btnExtraEdit");
            }
        }
    }
    for (const auto &message : interaction.Messages())
        ADD_FAILURE() << message.text;
    EXPECT_EQ(opened["TForm_WareHouseCfgNewEdit"], std::stoi(scalar("select count(*) from g_cfg_new_warehouserule")));
    EXPECT_EQ(opened["TForm_WarehouseRuleNewEdit"], std::stoi(scalar("select count(*) from g_cfg_warehouseruleextra")));
}

// 匹配预览 from 仓库匹配 on the demo: a demo order found by its number, the warehouse the screen
// names equal to the one orva-cfg match-warehouse names, and a sample of the latest orders.
TEST_F(DemoShopTest, MatchPreviewNamesTheWarehouseOfDemoOrdersAsTheCommandLineDoes)
{
    load();
    QWidget *warehouse = application().OpenMenu(2027);
    ASSERT_NE(warehouse, nullptr);
    std::map<std::string, std::string> shown; // order number → the screen's verdict line
    int sampleRows = 0;
    orva::test::ScriptedInteraction interaction;
    interaction.OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TForm_WarehouseMatchPreview");
        auto *order = dialog.findChild<QLineEdit *>("edtOrder");
        auto *preview = dialog.findChild<QAbstractButton *>("btnPreview");
        const auto idle = [&] { return preview->isEnabled(); };
        for (const char *number : {"DD2026000002", "DD2026000007", "DD2026002994"}) {
            order->setText(QString::fromUtf8(number));
            QTest::mouseClick(preview, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor(idle, 60000));
            shown[number] = dialog.findChild<QLabel *>("lblVerdict")->text().toStdString();
            EXPECT_GT(dialog.findChild<QTreeWidget *>("tvExplain")->topLevelItemCount(), 0) << number;
        }
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnRecent"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(idle, 120000));
        sampleRows = dialog.findChild<QTreeWidget *>("lvSampleOrders")->topLevelItemCount();
        EXPECT_GT(dialog.findChild<QTreeWidget *>("lvWarehouseCount")->topLevelItemCount(), 0);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(warehouse->findChild<QAbstractButton *>("btnMatchPreview"), Qt::LeftButton);
    for (const auto &message : interaction.Messages())
        ADD_FAILURE() << message.text;
    EXPECT_EQ(sampleRows, 200);
    ASSERT_EQ(shown.size(), 3u);

    for (const auto &[number, line] : shown) {
        SCOPED_TRACE(number);
        const std::string trade = std::to_string(std::stoll(number.substr(6)));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("ORVA_DB_URL");
        environment.remove("ORVA_REPORT_DB_URL");
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((fs::path(orva::host::ExecutableDir()) / "orva-cfg").string()),
                      {"match-warehouse", "--db", QString::fromStdString(database().Url()), "--order",
                       QString::fromStdString(trade)});
        ASSERT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitCode(), 0);
        const QStringList head = QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0).split('\t');
        ASSERT_EQ(head.size(), 5);
        EXPECT_EQ(head[0].toStdString(), trade);
        const std::string name = head[4].toStdString();
        if (head[2] == "0")
            EXPECT_NE(line.find("未匹配"), std::string::npos) << line;
        else
            EXPECT_NE(line.find("→ 仓库「" + name + "」"), std::string::npos) << line << " / " << name;
    }
}

// The commands as a user runs them.
class DemoProgramTest : public orva::test::DatabaseTest
{
protected:
    struct Run
    {
        int code = -1;
        QString out, err;
    };
    Run run(const char *program, const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("ORVA_DB_URL");
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((fs::path(orva::host::ExecutableDir()) / program).string()), arguments);
        Run result;
        if (process.waitForStarted(-1) && process.waitForFinished(-1)) {
            result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            result.out = QString::fromUtf8(process.readAllStandardOutput());
            result.err = QString::fromUtf8(process.readAllStandardError());
        }
        return result;
    }
    QTemporaryDir dir;
};

TEST_F(DemoProgramTest, InitDbDemoLoadsOnceAndTheShellRendersWarehouseMatchingOnIt)
{
    const QString url = QString::fromStdString(database().Url());
    const Run first = run("orva-cfg", {"init-db", "--db", url, "--data-dir", dir.path(), "--demo"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("已载入演示数据: 020_orders.sql")) << first.out.toStdString();
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList"), "3000");

    const Run again = run("orva-cfg", {"init-db", "--db", url, "--data-dir", dir.path(), "--demo"});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("演示店铺已载入过，未重复载入")) << again.out.toStdString();

    const QString shot = dir.path() + "/shot.png";
    const Run shell = run("orva", {"--db", url, "--data-dir", dir.path(), "--demo", "--open", "2027", "--screenshot", shot});
    ASSERT_EQ(shell.code, 0) << shell.err.toStdString();
    EXPECT_TRUE(shell.out.contains("演示店铺已载入过")) << shell.out.toStdString();
    EXPECT_TRUE(shell.err.contains("「仓库匹配」(2027)：已打开")) << shell.err.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1680, 1000));
}

TEST_F(DemoProgramTest, InitDbDemoRefusesADatabaseInUse)
{
    exec("insert into G_Cfg_WareHouseList(WareHouseName) values ('我的仓')");
    const Run refused = run("orva-cfg", {"init-db", "--db", QString::fromStdString(database().Url()), "--data-dir", dir.path(), "--demo"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("演示店铺只载入新建的数据库")) << refused.err.toStdString();
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList"), "0");
}

} // namespace
