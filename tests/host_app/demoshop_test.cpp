/*
 * Integration tests for the demo shop. LoadDemoShop seeds the fixture's database, then the tests
 * open host screens by menu number or host form name and check that their lists, trees and editors
 * show the seeded rows. ScriptedInteraction hands each modal dialog to an OnModal callback, which
 * reads its widgets and returns the dialog result, and it records the messages shown, which
 * several tests turn into failures. DemoProgramTest runs the built orva-cfg and orva programs as
 * child processes against the same database URL. The expected counts follow the demo data, so
 * changing the demo files means changing these numbers.
 */
#include "host/app/demoshop.h"
#include "host/app/sampleinterfaces.h"
#include "host/app/mainwindow.h"
#include "host/app/masterdatalistform.h"
#include "host/app/screenshot.h"
#include "host/local/localstore.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/basiccfgmodule.h"
#include "orva/error.h"
#include "orva/recordflageditor.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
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
    // The result is kept in a member so tests can inspect alreadyLoaded and loadedFiles after each
    // call. Calling load twice runs the loader twice on the same database.
    void load() { result = orva::host::LoadDemoShop(dataService(), localConnection()); }
    orva::host::DemoShopResult result;
};

TEST_F(DemoShopTest, LoadsOnceWithOrdersAndEveryConditionKind)
{
    load();
    EXPECT_FALSE(result.alreadyLoaded);
    // A first load applies every demo file, giving one entry per file listed by DemoShopFiles.
    EXPECT_EQ(result.loadedFiles.size(), orva::host::DemoShopFiles().size());
    EXPECT_EQ(result.areasCopied, 2978);
    EXPECT_EQ(scalar("select count(distinct ShopType) from G_Cfg_ShopList"), "7");
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList"), "3000");
    // Every order must have province, city and town filled, and the next query requires every
    // order to have at least one goods line.
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList where Province = '' or City = '' or Town = ''"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList t where not exists (select 1 from G_Trade_GoodsList g where "
                     "g.TradeID = t.TradeID)"),
              "0");
    EXPECT_EQ(scalar("select count(*) > 3000 from G_Trade_GoodsList where GoodsID > 0"), "1");
    // The two counts are equal when every goods line flagged bFit joins exactly one row of
    // G_Goods_GoodsListFit. A flagged line without a combination entry, or with two, breaks the
    // equality.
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
    // Stored condition SQL must be non-empty and free of the other placeholders. In LIKE, _
    // matches any one character, so the last pattern rejects ":P" followed by anything.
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
        // The search restarts from the start after each replacement; 8 is the length of
        // ":TradeID". The loop ends because a numeric id never brings the placeholder back.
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

// A single shop row inserted beforehand marks the database as in use. The loader must throw
// OrvaError with its refusal text and leave the orders, the province map and the demo
// schema-version entries empty, so the refusal comes before any demo file is applied.
TEST_F(DemoShopTest, RefusesADatabaseWithItsOwnShopAndWritesNothing)
{
    exec("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType) values (1,'我的店','淘宝')");
    try {
        load();
        // FAIL is reached only if load returns normally instead of throwing.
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
    // SelectFirstBranches is expected to report one selection. The rule list must then hold rows
    // for the branch it selected.
    EXPECT_EQ(orva::host::SelectFirstBranches(warehouse), 1);
    EXPECT_GT(warehouse->findChild<QTreeWidget *>("lvRule")->topLevelItemCount(), 0);
    auto *tabs = warehouse->findChild<QTabWidget *>("pcBottom");
    for (const char *list : {"lvExtra", "lvGoodsDelivery", "lvLog"}) {
        SCOPED_TRACE(list);
        // Each lower list lives on a tab page that is its parent widget. That page is made current
        // before the list's rows are counted.
        tabs->setCurrentIndex(tabs->indexOf(warehouse->findChild<QTreeWidget *>(list)->parentWidget()));
        EXPECT_GT(warehouse->findChild<QTreeWidget *>(list)->topLevelItemCount(), 0);
    }
    // The JITX template lists its shops.
    EXPECT_EQ(templates->topLevelItem(2)->childCount(), 1);

    // 自定义统计配置.
    QWidget *statistics = window.OpenMenu(2035);
    ASSERT_NE(statistics, nullptr);
    // The statistics tree must list exactly the items stored with isParamIn = 0.
    EXPECT_EQ(statistics->findChild<QTreeWidget *>("tvItems")->topLevelItemCount(),
              std::stoi(scalar("select count(*) from G_Cfg_MySta where isParamIn = 0")));

    // The statistics viewer on a demo item.
    module()->ShowMySta(&window, "仓库匹配策略一览");
    QWidget *viewer = nullptr;
    // The viewer opens as a top-level window. The loop keeps the last visible window with that
    // object name, so a hidden one is never picked.
    for (QWidget *top : QApplication::topLevelWidgets())
        viewer = top->objectName() == "TForm_MyStaCfg_Sta" && top->isVisible() ? top : viewer;
    ASSERT_NE(viewer, nullptr);
    // The result grid is filled only after the query button is pressed. Its rows must equal the
    // active rules (bBlockUp = 0) that join an existing warehouse.
    QTest::mouseClick(viewer->findChild<QAbstractButton *>("btnQuery"), Qt::LeftButton);
    EXPECT_EQ(viewer->findChild<QTableView *>("dbgResult")->model()->rowCount(),
              std::stoi(scalar("select count(*) from g_cfg_new_warehouserule r join G_Cfg_WareHouseList w on "
                                       "w.WareHouseID = r.WarehouseID where r.bBlockUp = 0")));

    // 选择仓库 (operation 14): the demo's active warehouses; mode 1 offers the disabled one too.
    {
        // The block limits this picker to the two SelectWareHouse calls. Rejecting the dialog
        // makes each call return an empty string, and offered is read right after each call
        // because the next call overwrites it.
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
        // Each of the shell's lists must show more than two demo rows.
        EXPECT_GT(form->findChild<QTableWidget *>(name)->rowCount(), 2);
    }
}

// 物流接口设置 (menu 2011, the rule "bLogisticIntMapper" unset) and operation 50 on the demo: the
// enabled companies with the SF company on the unified template focused, its interfaces as tabs, the
// interface's log; the shell's 合作物流公司 list.
TEST_F(DemoShopTest, LogisticInterfacesShowRowsOnTheDemoShop)
{
    load();
    orva::host::MainWindow &window = application();
    window.SetDataService(&dataService());
    orva::test::ScriptedInteraction interaction;

    QWidget *mapper = window.OpenMenu(2011);
    ASSERT_NE(mapper, nullptr);
    // Menu 2011 must open the mapper form itself, checked by object name.
    EXPECT_EQ(mapper->objectName(), "TfrmLogisticIntMapper");
    auto *companies = mapper->findChild<QListWidget *>("lbxLogisticList");
    // The current company is set after the form opens, so the test waits up to ten seconds for it
    // instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([companies] { return companies->currentItem() != nullptr; }, 10000));
    EXPECT_EQ(companies->count(), 10); // the disabled company is left out, the SFSY one is in
    EXPECT_EQ(companies->currentItem()->text(), QStringLiteral("顺丰速运"));
    // The selected company has two interfaces, shown as tabs. The current tab must be the expected
    // template.
    auto *tabs = mapper->findChild<QTabBar *>("pgcIntNav");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("菜鸟统一模板"));

    // Pressing the log button opens the log as a modal dialog. The hook counts its rows and
    // rejects it.
    int logRows = -1;
    interaction.OnModal([&logRows](QDialog &dialog) {
        logRows = dialog.findChild<QAbstractItemView *>("DataListView")->model()->rowCount();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(mapper->findChild<QAbstractButton *>("btnLog"), Qt::LeftButton);
    EXPECT_EQ(logRows, 3);
    // The form is closed before the same window is requested again through the module.
    mapper->close();

    // Operation 50 shows the same window modally.
    std::string shown;
    // This hook records only the opened dialog's object name, so the check below shows which form
    // the operation produced.
    interaction.OnModal([&shown](QDialog &dialog) {
        shown = dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    });
    module()->ShowLogisticIntMapper(&window);
    EXPECT_EQ(shown, "TfrmLogisticIntMapper");

    QWidget *list = window.OpenHostForm("mniHostLogistics");
    ASSERT_NE(list, nullptr);
    // The shell's own logistics list has 11 rows, one more than the 10 companies the mapper
    // listed.
    EXPECT_EQ(list->findChild<QTableWidget *>("tvLogisticList")->rowCount(), 11);
}

// The logistics rule lists on the demo: each opens with rows; the current rule shows its log.
TEST_F(DemoShopTest, LogisticRulesShowRowsOnTheDemoShop)
{
    load();
    orva::test::ScriptedInteraction interaction;
    std::map<std::string, std::pair<int, int>> shown; // form → rules, log lines of the current rule
    // One hook serves both rule screens. Each dialog stores its rule count and the log lines of
    // its current rule under its own object name, then is rejected.
    interaction.OnModal([&](QDialog &dialog) {
        shown[dialog.objectName().toStdString()] = {
            dialog.findChild<QAbstractItemView *>("lvRules")->model()->rowCount(),
            dialog.findChild<QAbstractItemView *>("lvLog")->model()->rowCount()};
        return int(QDialog::Rejected);
    });
    module()->ShowLogisticAdviseRule(&application());
    module()->ShowLogisticServicesRule(&application());
    EXPECT_EQ(shown["Tfrm_LogisticAdviserule"], std::make_pair(4, 2));
    EXPECT_EQ(shown["Tfrm_LogisticServicesRule"], std::make_pair(3, 1));

    // 保价策略 (menu 2073); each demo rule opens in its editor.
    QWidget *insure = application().OpenMenu(2073);
    ASSERT_NE(insure, nullptr);
    auto *insureRules = insure->findChild<QAbstractItemView *>("lvRules");
    EXPECT_EQ(insureRules->model()->rowCount(), 3);
    // editors keeps counting across both screens: three insurance editors here, then two template
    // editors, for 5 in all.
    int editors = 0;
    interaction.OnModal([&](QDialog &dialog) {
        editors += dialog.objectName() == "Tfrm_InsureValueEdit" ? 1 : 0;
        return int(QDialog::Rejected);
    });
    for (int row = 0; row < 3; ++row) {
        // Selecting a cell in column 1 makes that row current. btnEdit then opens that rule's
        // editor modally, and the hook counts it.
        insureRules->setCurrentIndex(insureRules->model()->index(row, 1));
        QTest::mouseClick(insure->findChild<QAbstractButton *>("btnEdit"), Qt::LeftButton);
    }
    EXPECT_EQ(editors, 3);

    // 自寄地址模板 (menu 2077, MDI); each demo template opens in its editor.
    QWidget *selfSnd = application().OpenMenu(2077);
    ASSERT_NE(selfSnd, nullptr);
    auto *templates = selfSnd->findChild<QAbstractItemView *>("lvTemplates");
    EXPECT_EQ(templates->model()->rowCount(), 2);
    interaction.OnModal([&](QDialog &dialog) {
        editors += dialog.objectName() == "TfrmSelfSndAddressTemplateEdit" ? 1 : 0;
        return int(QDialog::Rejected);
    });
    for (int row = 0; row < 2; ++row) {
        templates->setCurrentIndex(templates->model()->index(row, 1));
        QTest::mouseClick(selfSnd->findChild<QAbstractButton *>("btnEdit"), Qt::LeftButton);
    }
    EXPECT_EQ(editors, 5);
    // Any message shown while opening the editors becomes a test failure carrying its text.
    for (const auto &message : interaction.Messages())
        ADD_FAILURE() << message.text;
}

// 物流匹配 (menu 2025) on the demo: the loader's tree counts as initialised, both templates are
// offered, the demo's district shows its default company and exception rules, the log has rows.
TEST_F(DemoShopTest, ShippingMapShowsRowsOnTheDemoShop)
{
    load();
    // No OnModal hook is set here; the interaction only records messages, and opening the map must
    // show none.
    orva::test::ScriptedInteraction interaction;
    orva::host::MainWindow &window = application();
    window.SetDataService(&dataService());
    QWidget *map = window.OpenMenu(2025);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(interaction.Messages().empty());
    EXPECT_EQ(map->findChild<QComboBox *>("cbTemplate")->count(), 2);
    auto *tree = map->findChild<QTreeWidget *>("tvArea");
    // Each tree level is expanded before its children are checked. The ASSERT_GT after each
    // expansion stops the test before child(0) could be null.
    ASSERT_EQ(tree->topLevelItemCount(), 31);
    QTreeWidgetItem *beijing = tree->topLevelItem(0);
    beijing->setExpanded(true);
    ASSERT_GT(beijing->childCount(), 0);
    beijing->child(0)->setExpanded(true);
    ASSERT_GT(beijing->child(0)->childCount(), 0);
    tree->setCurrentItem(beijing->child(0)->child(0)); // 东城区
    EXPECT_EQ(map->findChild<QComboBox *>("cbLogistic")->currentText().toStdString(), "京东快递");
    // The selected district's default company fills cbLogistic, and its exception rules fill
    // lvRules with four rows.
    EXPECT_EQ(map->findChild<QTreeWidget *>("lvRules")->topLevelItemCount(), 4);
    EXPECT_GT(map->findChild<QTreeWidget *>("lvLog")->topLevelItemCount(), 0);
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
    // All departments hang under a single root, which has four children.
    EXPECT_EQ(depts->topLevelItem(0)->childCount(), 4);

    QWidget *units = window.OpenMenu(2013);
    ASSERT_NE(units, nullptr);
    // The unit-type list shows five rows, the same count the unit picker offers below.
    EXPECT_EQ(units->findChild<QAbstractItemView *>("lvbType")->model()->rowCount(), 5);
    // The classes under "全部", with "未分类" last.
    EXPECT_EQ(units->findChild<QTreeWidget *>("tvClass")->topLevelItem(0)->childCount(), 4);

    QWidget *reminders = window.OpenMenu(2042);
    ASSERT_NE(reminders, nullptr);
    EXPECT_EQ(reminders->findChild<QTreeWidget *>("lvMsg")->topLevelItemCount(), 3);

    orva::test::ScriptedInteraction picker;
    int offered = -1;
    picker.OnModal([&offered](QDialog &dialog) {
        // One hook serves both pickers. The staff picker is recognised by its object name and
        // counted through lvStaff; any other dialog is counted through lvbType.
        offered = dialog.findChild<QAbstractItemView *>(dialog.objectName() == "TForm_selStaff" ? "lvStaff" : "lvbType")
                      ->model()
                      ->rowCount();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(module()->SelectStaff(&window, true), "");
    // The staff picker offers the same six working members the staff list shows.
    EXPECT_EQ(offered, 6);
    EXPECT_EQ(module()->SelectBTypeList(&window), "");
    EXPECT_EQ(offered, 5);
}

// The staff list's right-click menu follows the seeded defaults of "员工目录", the designer
// (operation 38) offers them, and the host serves the record-flag editor beside the demo flags.
TEST_F(DemoShopTest, RightMenusAndRecordFlagsShowRowsOnTheDemoShop)
{
    load();
    orva::host::MainWindow &window = application();
    window.SetDataService(&dataService());

    QWidget *staff = window.OpenMenu(2008);
    ASSERT_NE(staff, nullptr);
    auto *menu = staff->findChild<QMenu *>("pmListView");
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    // The seeded menu starts with the copy-cell action followed by a separator.
    EXPECT_EQ(menu->actions().first()->objectName(), "actCopyCell");
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());

    orva::test::ScriptedInteraction designer;
    int chosen = -1;
    designer.OnModal([&chosen](QDialog &dialog) {
        chosen = dialog.findChild<QTreeWidget *>("lvActiveMenu")->topLevelItemCount();
        return int(QDialog::Rejected);
    });
    module()->DesignRightMenu(&window, "员工目录", "pmListView");
    // For this form and menu name, the designer's active list must hold five entries.
    EXPECT_EQ(chosen, 5);

    // The library registered under this name must be the host's RecordFlagEditor.
    EXPECT_NE(dynamic_cast<orva::RecordFlagEditor *>(moduleRegistry().GetLibrary("RecordFlag.dll")), nullptr);
    // Among active, named flags of type 2 in the checked id range, the demo holds exactly one.
    EXPECT_EQ(scalar("select group_concat(FlagName order by OrderPos,FlagID) from G_Cfg_RecordFlag where FlagType = 2 "
                     "and FlagName <> '' and bBlockUp = 0 and FlagID between 1811 and 1819"),
              "加急");
}

// 包装材料 lists the enabled materials, 海关信息配置 shows the stored keys and 海关商品列表 the
// customs goods of a class with its sub-classes.
TEST_F(DemoShopTest, PackagingAndCustomsShowRowsOnTheDemoShop)
{
    load();
    QWidget *packages = application().OpenMenu(2015);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->findChild<QAbstractItemView *>("lvPackage")->model()->rowCount(), 7);

    QWidget *info = application().OpenMenu(9707);
    ASSERT_NE(info, nullptr);
    // The customs settings form must show the stored bill mode in its edit box.
    EXPECT_EQ(info->findChild<QLineEdit *>("edtBillMode")->text().toStdString(), "1210");

    QWidget *goods = application().OpenMenu(9708);
    ASSERT_NE(goods, nullptr);
    auto *classes = goods->findChild<QTreeWidget *>("tvClass");
    ASSERT_NE(classes, nullptr);
    ASSERT_GT(classes->topLevelItemCount(), 0);
    // The signal is emitted directly rather than simulating a mouse click on item geometry. The
    // first class, with its sub-classes, must list five customs goods.
    emit classes->itemClicked(classes->topLevelItem(0), 0);
    EXPECT_EQ(goods->findChild<QAbstractItemView *>("lvGoods")->model()->rowCount(), 5);
    // Forms that open as dialogs are rejected here so they are closed when the test ends.
    if (auto *dialog = qobject_cast<QDialog *>(info))
        dialog->reject();
    if (auto *dialog = qobject_cast<QDialog *>(goods))
        dialog->reject();
}

TEST_F(DemoShopTest, SupplyChainSyncShowsRowsOnTheDemoShop)
{
    load();
    QWidget *sync = application().OpenMenu(2076);
    ASSERT_NE(sync, nullptr);
    // the first agent shop (晨光天猫旗舰店) holds three warehouse rows, one of them disabled
    EXPECT_EQ(sync->findChild<QAbstractItemView *>("lvWarehouse")->model()->rowCount(), 3);
    auto *tabs = sync->findChild<QTabWidget *>("pcSync");
    ASSERT_NE(tabs, nullptr);
    const std::vector<std::pair<const char *, int>> lists = {
        {"lvLogistic", 3}, {"lvGoods", 8}, {"lvFitGoods", 2}, {"lvGoodsMatch", 4}, {"lvFitMatch", 2}};
    for (std::size_t tab = 0; tab < lists.size(); ++tab) {
        // Tab 0 holds the warehouse list, and the five lists sit on tabs 1 to 5 in the vector's
        // order. tab + 1 therefore selects each list's page before its rows are counted.
        tabs->setCurrentIndex(static_cast<int>(tab) + 1);
        EXPECT_EQ(sync->findChild<QAbstractItemView *>(lists[tab].first)->model()->rowCount(), lists[tab].second)
            << lists[tab].first;
    }
    if (auto *dialog = qobject_cast<QDialog *>(sync))
        dialog->reject();
}

TEST_F(DemoShopTest, InterfaceSettingsEmbedTheInstalledSampleLibrary)
{
    load();
    // The shell puts the sample library under every registry row's name (never outside its folder).
    exec("insert into G_Cfg_WmsInt(DLLName,DLLDesc,bVisible) values ('../outside.so','越界',0)");
    const int installed = orva::host::InstallSampleInterfaceLibraries(dataService(), installDir(),
                                                                     orva::host::SampleInterfaceLibraryPath());
    // The expected count is the number of distinct DLL names across the four registries. UNION
    // removes duplicates, so a name used by two registries is installed once.
    EXPECT_EQ(installed, std::stoi(scalar("select count(*) from (select DLLName from G_Cfg_HardwareInt union select "
                                          "DLLName from G_Cfg_ProviderInt union select DLLName from G_CPS_Cfg_Int union "
                                          "select DLLName from G_Cfg_WmsInt) k"))
                             - 1);
    // Nothing may be written one level above the install directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(installDir()) / "outside.so"));
    // A second install must report zero libraries, because every one is already in place.
    EXPECT_EQ(orva::host::InstallSampleInterfaceLibraries(dataService(), installDir(),
                                                          orva::host::SampleInterfaceLibraryPath()),
              0);
    // Each menu must embed the sample library's settings form. Forms that are dialogs are accepted
    // to close them.
    for (int menu : {2052, 2066, 2051, 2048, 2012, 10108}) {
        SCOPED_TRACE(menu);
        QWidget *window = application().OpenMenu(menu);
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->findChild<QWidget *>("SampleSettingsForm"), nullptr);
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->done(QDialog::Accepted);
    }
    // Installing and opening these screens must add no notices.
    EXPECT_TRUE(notices().empty());
}

TEST_F(DemoShopTest, BomListShowsRowsOnTheDemoShop)
{
    load();
    QWidget *list = application().OpenMenu(2019);
    ASSERT_NE(list, nullptr);
    // The disabled item is hidden; the newest first, with its products below.
    auto *rows = list->findChild<QAbstractItemView *>("lvBom")->model();
    // Five active BOM rows are shown, and the product list for the first of them is not empty.
    EXPECT_EQ(rows->rowCount(), 5);
    EXPECT_GT(list->findChild<QAbstractItemView *>("lvProduct")->model()->rowCount(), 0);
    auto *classes = list->findChild<QTreeWidget *>("tvClass");
    ASSERT_NE(classes, nullptr);
    EXPECT_GT(classes->topLevelItem(0)->childCount(), 0);
    auto *producible = list->findChild<QAbstractButton *>("btnProducible");
    ASSERT_NE(producible, nullptr);
    // Toggling the producible filter must leave the same five rows.
    producible->click();
    EXPECT_EQ(rows->rowCount(), 5);
}

TEST_F(DemoShopTest, PositionsAndPrepackagingShowRowsOnTheDemoShop)
{
    load();
    QWidget *stock = application().OpenMenu(2002);
    ASSERT_NE(stock, nullptr);
    auto *tree = stock->findChild<QTreeWidget *>("tvStock");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 4); // the active warehouses
    // The first warehouse has five position areas. The fifth is the disabled one, shown with its
    // suffix.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(tree->topLevelItem(0)->child(4)->text(0).toStdString(), "旧暂存区(停用)");
    auto *positions = stock->findChild<QWidget *>("lvPositions");
    ASSERT_NE(positions, nullptr);
    // The positions frame holds its view as a descendant, which is found by type rather than by
    // name.
    EXPECT_GT(positions->findChild<QAbstractItemView *>()->model()->rowCount(), 50);

    QWidget *prepackaging = application().OpenMenu(2053);
    ASSERT_NE(prepackaging, nullptr);
    auto *strategies = prepackaging->findChild<QWidget *>("lvStrategy");
    ASSERT_NE(strategies, nullptr);
    EXPECT_EQ(strategies->findChild<QAbstractItemView *>()->model()->rowCount(), 4);
    EXPECT_GT(prepackaging->findChild<QWidget *>("lvDetail")->findChild<QAbstractItemView *>()->model()->rowCount(), 0);
    // The first strategy's goods specs must be stored as exactly the comma-joined text shown.
    EXPECT_EQ(scalar("select GoodsSpecList from G_Cfg_PrePackaging where PrePackagingId = 1"), "101-101-1,101-102-1");
    if (auto *dialog = qobject_cast<QDialog *>(stock))
        dialog->reject();
}

TEST_F(DemoShopTest, SearchPanelFiltersTheDemoOrders)
{
    load();
    orva::test::ScriptedInteraction interaction;
    QWidget *form = application().OpenMenu(2090);
    ASSERT_NE(form, nullptr);
    auto *orders = form->findChild<QAbstractItemView *>("lvTrade");
    ASSERT_NE(orders, nullptr);
    // The order list opens with 200 of the 3000 orders.
    EXPECT_EQ(orders->model()->rowCount(), 200);
    QWidget *number = form->findChild<QWidget *>("FilterItem1");
    ASSERT_NE(number, nullptr);
    QTest::keyClicks(number->findChild<QLineEdit *>("edtText"), QStringLiteral("DD202600001"));
    QTest::mouseClick(form->findChild<QAbstractButton *>("btnSearch"), Qt::LeftButton);
    // Typing part of an order number and searching narrows the list to 10 rows. Choosing the third
    // radio state and searching again narrows it to 2.
    EXPECT_EQ(orders->model()->rowCount(), 10);
    auto *shipped = form->findChild<QAbstractButton *>("rbRadio3");
    ASSERT_NE(shipped, nullptr);
    shipped->click();
    QTest::mouseClick(form->findChild<QAbstractButton *>("btnSearch"), Qt::LeftButton);
    EXPECT_EQ(orders->model()->rowCount(), 2);
    EXPECT_TRUE(interaction.Messages().empty());
}

TEST_F(DemoShopTest, BuyerDataIsMaskedOnTheDemoShop)
{
    load();
    // Every order from a shop other than shop 3 must be stored with EncryptType 1 and an asterisk
    // in SndTo.
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList where EncryptType = 1 and SndTo like '%*%'"),
              scalar("select count(*) from G_Trade_TradeList where ShopID <> 3"));
    module()->ShowMySta(&application(), "买家订单（脱敏）");
    QWidget *viewer = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "TForm_MyStaCfg_Sta" && widget->isVisible())
            viewer = widget;
    ASSERT_NE(viewer, nullptr);
    QAbstractItemModel *grid = viewer->findChild<QAbstractItemView *>("dbgResult")->model();
    ASSERT_EQ(grid->rowCount(), 200);
    int sndTo = -1;
    // The SndTo column is found by its header text, so the check does not depend on column order.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->headerData(c, Qt::Horizontal).toString() == "SndTo")
            sndTo = c;
    ASSERT_GE(sndTo, 0);
    // masked at once; the demo operator may see them, so they fill in clear in the background
    EXPECT_TRUE(grid->index(0, sndTo).data().toString().contains('*'));
    QElapsedTimer timer;
    timer.start();
    // Events are processed in 20 ms slices for up to 30 seconds so the background update can reach
    // the model. The loop stops as soon as row 0's value has no asterisk.
    while (grid->index(0, sndTo).data().toString().contains('*') && timer.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(grid->index(0, sndTo).data().toString().contains('*'));
    // The unmasked value in row 0 must equal the stored receiver name of trade 1, which holds only
    // when row 0 is that trade.
    EXPECT_EQ(scalar("select ClearText from G_Host_PlatformSecret s join G_Trade_TradeList t on t.TradeNO = s.TradeNO "
                     "where t.TradeID = 1 and s.ItemType = 'receiverName'"),
              grid->index(0, sndTo).data().toString().toStdString());
    viewer->close();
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
        // Returning the dialog's own result passes on the acceptance from btnOK, so SelectPicture
        // returns the first picture's name.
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
    // Every template branch is visited, and for each one every rule and every exception row is
    // opened in its editor. The totals match the table counts only if each rule and each exception
    // appears under exactly one branch.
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
    // Each rule edit must open the rule editor once, so its count equals the number of stored
    // rules.
    EXPECT_EQ(opened["TForm_WareHouseCfgNewEdit"], std::stoi(scalar("select count(*) from g_cfg_new_warehouserule")));
    EXPECT_EQ(opened["TForm_WarehouseRuleNewEdit"], std::stoi(scalar("select count(*) from g_cfg_warehouseruleextra")));
}

// 状态检测 (menu 2050) on the demo: every demo strategy listed with its texts, and the log.
TEST_F(DemoShopTest, StatusChecksShowRowsOnTheDemoShop)
{
    load();
    QWidget *form = application().OpenMenu(2050);
    ASSERT_NE(form, nullptr);
    const QAbstractItemModel *strategies = form->findChild<QAbstractItemView *>("lvStatusChk")->model();
    EXPECT_EQ(strategies->rowCount(), 7);
    bool invalidFlag = false;
    for (int row = 0; row < strategies->rowCount(); ++row)
        for (int column = 0; column < strategies->columnCount(); ++column)
            invalidFlag = invalidFlag || strategies->index(row, column).data().toString().contains("无效标记");
    EXPECT_FALSE(invalidFlag);
    EXPECT_EQ(form->findChild<QAbstractItemView *>("lvLog")->model()->rowCount(),
              std::stoi(scalar("select count(*) from g_cfg_Statuschklog")));
    // This guard keeps the equality above from passing with an empty log.
    EXPECT_GT(std::stoi(scalar("select count(*) from g_cfg_Statuschklog")), 0);
}

// 退款自动物流拦截策略 (menu 2080): the demo's strategies with the current one's log, and the
// editor showing its carriers, lists and interception.
TEST_F(DemoShopTest, RefundAutoInterceptShowsRowsOnTheDemoShop)
{
    load();
    QWidget *form = application().OpenMenu(2080);
    ASSERT_NE(form, nullptr);
    // The rule list is a DataListView inside the lvRule frame.
    auto *rules = form->findChild<QWidget *>("lvRule")->findChild<QTreeView *>("DataListView");
    EXPECT_EQ(rules->model()->rowCount(), 3);
    EXPECT_EQ(rules->currentIndex().row(), 0);
    EXPECT_EQ(rules->model()->index(0, 0).data().toString(), QStringLiteral("申通退款只标记"));
    EXPECT_EQ(form->findChild<QLabel *>("lblTotal")->text(), QStringLiteral("当前总数量：3条"));
    EXPECT_EQ(form->findChild<QWidget *>("lvLog")->findChild<QTreeView *>("DataListView")->model()->rowCount(), 2);

    // The third strategy is made current before edit is pressed, so the editor opens on it.
    rules->setCurrentIndex(rules->model()->index(2, 0));
    orva::test::ScriptedInteraction interaction;
    std::map<std::string, std::string> shown;
    interaction.OnModal([&](QDialog &dialog) {
        shown["name"] = dialog.findChild<QLineEdit *>("edtRuleName")->text().toStdString();
        for (const char *combo : {"cbbLogistic", "cbbRefundStatus", "cbbShop", "cbbFlag"})
            shown[combo] = dialog.findChild<QWidget *>(combo)->findChild<QLineEdit *>("edtText")->text().toStdString();
        shown["type"] = dialog.findChild<QComboBox *>("cbbInterceptType")->currentText().toStdString();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(form->findChild<QAbstractButton *>("btnEdit"), Qt::LeftButton);
    for (const auto &message : interaction.Messages())
        ADD_FAILURE() << message.text;
    EXPECT_EQ(shown["name"], "顺丰中通大额退款拦截");
    EXPECT_EQ(shown["cbbLogistic"], "顺丰速运,中通快递");
    EXPECT_EQ(shown["cbbRefundStatus"], "买家已申请退款，等待卖家同意,卖家已同意退款，等待买家退货");
    EXPECT_EQ(shown["cbbShop"], "晨光家居淘宝店,晨光天猫旗舰店");
    EXPECT_EQ(shown["cbbFlag"], "退款拦截");
    EXPECT_EQ(shown["type"], "退回寄件人");
}

// The order rules on the demo: merge rules with their excluded shop, presell rules (the disabled
// one hidden), split rules and batch strategies with their log.
TEST_F(DemoShopTest, OrderRulesShowRowsOnTheDemoShop)
{
    load();
    QWidget *merge = application().OpenMenu(2072);
    ASSERT_NE(merge, nullptr);
    EXPECT_TRUE(merge->findChild<QAbstractButton *>("chkMergeTradeExcludeShop")->isChecked());
    // Reading "enabled" through property() works on whatever widget type carries that name.
    EXPECT_EQ(merge->findChild<QWidget *>("cbbExcludeShop")->property("enabled").toBool(), true);

    QWidget *presell = application().OpenMenu(2065);
    ASSERT_NE(presell, nullptr);
    const QAbstractItemView *presellList = presell->findChild<QWidget *>("lvPreSell")->findChild<QAbstractItemView *>();
    ASSERT_NE(presellList, nullptr);
    EXPECT_EQ(presellList->model()->rowCount(), 4);

    QWidget *split = application().OpenMenu(2058);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->findChild<QAbstractItemView *>("lvSplitRule")->model()->rowCount(), 3);

    QWidget *batch = application().OpenMenu(2079);
    ASSERT_NE(batch, nullptr);
    auto *schemes = batch->findChild<QAbstractItemView *>("lvScheme");
    EXPECT_EQ(schemes->model()->rowCount(), 3);
    // Selecting the third scheme fills the log for that scheme.
    schemes->setCurrentIndex(schemes->model()->index(2, 1));
    EXPECT_GT(batch->findChild<QAbstractItemView *>("lvLog")->model()->rowCount(), 0);
}

// 物流资费 on the demo: three templates, the default one's provinces with their fee rules,
// supplementary rules and area log (浙江省's city area holds the dated promotion).
TEST_F(DemoShopTest, FreightFeesShowRowsOnTheDemoShop)
{
    load();
    QWidget *fees = application().OpenMenu(2026);
    ASSERT_NE(fees, nullptr);
    EXPECT_EQ(fees->findChild<QTreeWidget *>("tvTemplate")->topLevelItemCount(), 3);
    // Each frame holds a DataListView; rows counts the view inside the named frame.
    const auto rows = [fees](const char *frame) {
        return fees->findChild<QWidget *>(frame)->findChild<QTreeView *>("DataListView")->model()->rowCount();
    };
    EXPECT_GT(rows("fraDomestic"), 30);
    EXPECT_EQ(rows("fraForeign"), 2);
    EXPECT_GT(rows("fraFee"), 0);
    EXPECT_GT(rows("fraExtra"), 0);

    auto *areas = fees->findChild<QWidget *>("fraDomestic")->findChild<QTreeView *>("DataListView");
    const QAbstractItemModel *model = areas->model();
    // Every cell is scanned, and the area whose cell reads the two-city text becomes current. The
    // fee, extra and log lists then show that area's rows: 7, 3 and 2.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data().toString() == QString::fromUtf8("杭州市,宁波市"))
                areas->setCurrentIndex(model->index(row, column));
    EXPECT_EQ(rows("fraFee"), 7);
    EXPECT_EQ(rows("fraExtra"), 3);
    EXPECT_EQ(rows("fraAreaLog"), 2);
}

// 波次策略 (menu 2047) opened from the shell's menu on the demo: both tabs list their schemes,
// newest first, and the editor shows a scheme's goods and shop types.
TEST_F(DemoShopTest, WaveSchemesShowRowsOnTheDemoShop)
{
    load();
    // The menu action is triggered directly instead of going through OpenMenu. The form is then
    // found among the window's children by object name, keeping the last one.
    QAction *entry = application().findChild<QAction *>("mni2047");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget *form = nullptr;
    for (QWidget *widget : application().findChildren<QWidget *>("TForm_WaveSchemaList"))
        form = widget;
    ASSERT_NE(form, nullptr);
    auto *waves = form->findChild<QWidget *>("lvWaveSchema")->findChild<QTreeView *>("DataListView");
    auto *popular = form->findChild<QWidget *>("lvPopularWaveSchema")->findChild<QTreeView *>("DataListView");
    ASSERT_EQ(waves->model()->rowCount(), 3);
    EXPECT_EQ(popular->model()->rowCount(), 1);

    // The second scheme is made current so the editor opens on it.
    waves->setCurrentIndex(waves->model()->index(1, 1));
    orva::test::ScriptedInteraction interaction;
    std::map<std::string, std::string> shown;
    interaction.OnModal([&](QDialog &dialog) {
        shown["name"] = dialog.findChild<QLineEdit *>("edtWaveSchemaName")->text().toStdString();
        shown["goods"] = dialog.findChild<QLineEdit *>("edtFilterGoods")->text().toStdString();
        shown["without"] = dialog.findChild<QLineEdit *>("edtNotContainGoods")->text().toStdString();
        shown["types"] = dialog.findChild<QWidget *>("cbbShopType")->findChild<QLineEdit *>("edtText")->text().toStdString();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(form->findChild<QAbstractButton *>("btnEdit"), Qt::LeftButton);
    for (const auto &message : interaction.Messages())
        ADD_FAILURE() << message.text;
    EXPECT_EQ(shown["name"], "天猫淘宝杯具波次");
    EXPECT_EQ(shown["goods"], "D1001[_不限规格_]");
    EXPECT_EQ(shown["without"], "D1006[_不限规格_]");
    EXPECT_EQ(shown["types"], "淘宝,天猫");
}

// 智选物流 from 物流资费 on the demo: the authorised shop is chosen among the shops, and the smart-delivery
// price offer of the demo's send address goes up and comes back down through the gateway.
TEST_F(DemoShopTest, SmartLogisticsShowRowsOnTheDemoShop)
{
    load();
    QWidget *fees = application().OpenMenu(2026);
    ASSERT_NE(fees, nullptr);
    orva::test::ScriptedInteraction interaction;
    int shops = 0;
    std::string chosen;
    interaction.OnModal([&](QDialog &dialog) {
        auto *shop = dialog.findChild<QComboBox *>("cbbShop");
        shops = shop->count();
        chosen = shop->currentText().toStdString();
        return static_cast<int>(QDialog::Rejected);
    });
    // The dialog's shop combo must offer more than one shop with the authorised one preselected.
    QTest::mouseClick(fees->findChild<QAbstractButton *>("btnILogistics"), Qt::LeftButton);
    EXPECT_GT(shops, 1);
    EXPECT_EQ(chosen, "晨光天猫旗舰店");

    QTest::mouseClick(fees->findChild<QAbstractButton *>("btnUploadOffer"), Qt::LeftButton);
    QTest::mouseClick(fees->findChild<QAbstractButton *>("btnDownloadOffer"), Qt::LeftButton);
    // Uploading and then downloading the offer must show the upload confirmation as the first
    // message. The last notice must carry the request body with the expected carrier code.
    ASSERT_FALSE(interaction.MessageTexts().empty());
    EXPECT_EQ(interaction.MessageTexts().front(), "上传资费方案成功！");
    ASSERT_FALSE(notices().empty());
    EXPECT_NE(notices().back().text.find("\"cp_code\":\"SF\""), std::string::npos);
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
        // The preview button is disabled while a run is in progress, so waiting for it to be
        // enabled marks the run's end. The wait is 60 seconds per order and 120 seconds for the
        // recent sample.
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
        // Six characters are skipped and the rest is parsed as an integer, dropping leading zeros:
        // "DD2026000007" gives trade id "7".
        const std::string trade = std::to_string(std::stoll(number.substr(6)));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing both URL variables leaves the --db argument as the only database the command
        // can use.
        environment.remove("ORVA_DB_URL");
        environment.remove("ORVA_REPORT_DB_URL");
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((fs::path(orva::host::ExecutableDir()) / "orva-cfg").string()),
                      {"match-warehouse", "--db", QString::fromStdString(database().Url()), "--order",
                       QString::fromStdString(trade)});
        ASSERT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitCode(), 0);
        // Only the first output line is read, split on tabs into five fields. Field 0 is the trade
        // id, field 2 is "0" when no warehouse matched, and field 4 is the warehouse name.
        const QStringList head = QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0).split('\t');
        ASSERT_EQ(head.size(), 5);
        EXPECT_EQ(head[0].toStdString(), trade);
        const std::string name = head[4].toStdString();
        // The screen's verdict must say "not matched" when the command matched nothing, and must
        // name the same warehouse otherwise.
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
        // code stays -1 when the program fails to start, does not finish or exits abnormally.
        int code = -1;
        QString out, err;
    };
    Run run(const char *program, const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the GUI shell run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("ORVA_DB_URL");
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((fs::path(orva::host::ExecutableDir()) / program).string()), arguments);
        Run result;
        // Output is read only after the process has finished, so out and err stay empty when it
        // never ran.
        if (process.waitForStarted(-1) && process.waitForFinished(-1)) {
            result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            result.out = QString::fromUtf8(process.readAllStandardOutput());
            result.err = QString::fromUtf8(process.readAllStandardError());
        }
        return result;
    }
    // The temporary directory serves as --data-dir and holds the screenshot; QTemporaryDir deletes
    // it with the fixture.
    QTemporaryDir dir;
};

TEST_F(DemoProgramTest, InitDbDemoLoadsOnceAndTheShellRendersWarehouseMatchingOnIt)
{
    const QString url = QString::fromStdString(database().Url());
    // The first init-db with --demo loads the data and reports the orders file among the loaded
    // files.
    const Run first = run("orva-cfg", {"init-db", "--db", url, "--data-dir", dir.path(), "--demo"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("已载入演示数据: 020_orders.sql")) << first.out.toStdString();
    EXPECT_EQ(scalar("select count(*) from G_Trade_TradeList"), "3000");

    // A second init-db on the same database still exits 0 and reports that the demo is already
    // loaded.
    const Run again = run("orva-cfg", {"init-db", "--db", url, "--data-dir", dir.path(), "--demo"});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("演示店铺已载入过，未重复载入")) << again.out.toStdString();

    const QString shot = dir.path() + "/shot.png";
    // The shell opens menu 2027 on the loaded database and saves a screenshot. Load status goes to
    // stdout and the open report goes to stderr.
    const Run shell = run("orva", {"--db", url, "--data-dir", dir.path(), "--demo", "--open", "2027", "--screenshot", shot});
    ASSERT_EQ(shell.code, 0) << shell.err.toStdString();
    EXPECT_TRUE(shell.out.contains("演示店铺已载入过")) << shell.out.toStdString();
    EXPECT_TRUE(shell.err.contains("「仓库匹配」(2027)：已打开")) << shell.err.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The screenshot must load as an image of the fixed window size.
    EXPECT_EQ(image.size(), QSize(1680, 1000));
}

TEST_F(DemoProgramTest, InitDbDemoRefusesADatabaseInUse)
{
    // A single warehouse row is enough for init-db to treat the database as in use. It must exit
    // with 1, print the refusal on stderr and write no shop.
    exec("insert into G_Cfg_WareHouseList(WareHouseName) values ('我的仓')");
    const Run refused = run("orva-cfg", {"init-db", "--db", QString::fromStdString(database().Url()), "--data-dir", dir.path(), "--demo"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("演示店铺只载入新建的数据库")) << refused.err.toStdString();
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList"), "0");
}

} // namespace
