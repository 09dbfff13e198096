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

// 员工目录 (2008), 其它往来单位 (2013), 登录提醒设置 (2042) and the staff and unit pickers on the demo.
TEST_F(DemoShopTest, StaffAndPartnersShowRowsOnTheDemoShop)
{
    load();
    orva::host::MainWindow &window = application();
    window.SetDataService(&dataService());

    QWidget *staff = window.OpenMenu(2008);
    ASSERT_NE(staff, nullptr);
    // The working members: the departed one and the store account are not listed.
    EXPECT_EQ(staff->findChild<QAbstractItemView *>("lvStaff")->model()->rowCount(), 6);
    auto *depts = staff->findChild<QTreeWidget *>("tvDept");
    ASSERT_EQ(depts->topLevelItemCount(), 1);
    EXPECT_EQ(depts->topLevelItem(0)->childCount(), 4);

    QWidget *units = window.OpenMenu(2013);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->findChild<QAbstractItemView *>("lvbType")->model()->rowCount(), 5);
    // The classes under "全部", with "未分类" last.
    EXPECT_EQ(units->findChild<QTreeWidget *>("tvClass")->topLevelItem(0)->childCount(), 4);

    QWidget *reminders = window.OpenMenu(2042);
    ASSERT_NE(reminders, nullptr);
    EXPECT_EQ(reminders->findChild<QTreeWidget *>("lvMsg")->topLevelItemCount(), 3);

    orva::test::ScriptedInteraction picker;
    int offered = -1;
    picker.OnModal([&offered](QDialog &dialog) {
        offered = dialog.findChild<QAbstractItemView *>(dialog.objectName() == "TForm_selStaff" ? "lvStaff" : "lvbType")
                      ->model()
                      ->rowCount();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(module()->SelectStaff(&window, true), "");
    EXPECT_EQ(offered, 6);
    EXPECT_EQ(module()->SelectBTypeList(&window), "");
    EXPECT_EQ(offered, 5);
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
