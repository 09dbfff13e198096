// Warehouse matching at size: 20 templates × 30 warehouses × 200 rules (120,000 rules, each with a
// condition and its value row, every tenth with a rule-level exception) in a private MariaDB
// server, with the real module forms on the offscreen platform.
//
//   bench_warehouse --benchmark_format=console
//
// Measured: opening "仓库匹配" and selecting a warehouse until its rule list is filled; switching
// between two warehouses of an open form; saving a new rule with 12 conditions (the statements of
// the creation path); saving a changed rule with 12 conditions through the business service.
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "host/local/localstore.h"
#include "session/hostrecord.h"
#include "orva/localdata.h"
#include "orva/session.h"
#include "warehouse/form_warehousecfg.h"
#include "warehouse/warehousematchconditionmanager.h"
#include "warehouse/warehouserulestore.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Set in main and pointing at a service that is local to main's inner block.
orva::host::MariaDbDataService *g_service = nullptr;
// Shared by both rule benchmarks: each increment gives a new rule name or a new priority, so no
// save repeats an earlier one.
long long g_counter = 0;

// Looks up child warehouseIndex of top-level item templateIndex; an index out of range at either
// level yields nullptr.
QTreeWidgetItem *WarehouseNode(QTreeWidget *tree, int templateIndex, int warehouseIndex)
{
    QTreeWidgetItem *top = tree->topLevelItem(templateIndex);
    return top ? top->child(warehouseIndex) : nullptr;
}

void BM_OpenFormAndSelectWarehouse(benchmark::State &state)
{
    for (auto _ : state) {
        // A new form on each run, so construction, FormShow and the first selection are all timed.
        orva::TForm_WareHouseCfg form(nullptr);
        form.FormShow();
        auto *tree = form.findChild<QTreeWidget *>("tvTemplate");
        tree->setCurrentItem(WarehouseNode(tree, 10, 15));
        // 200 is the number of rules per template and warehouse that the fill gives: 6,000 per
        // template, split into runs of 200 per warehouse.
        if (form.findChild<QTreeWidget *>("lvRule")->topLevelItemCount() != 200)
            state.SkipWithError("unexpected rule count");
    }
}

void BM_SelectWarehouse(benchmark::State &state)
{
    orva::TForm_WareHouseCfg form(nullptr);
    form.FormShow();
    auto *tree = form.findChild<QTreeWidget *>("tvTemplate");
    int at = 0;
    for (auto _ : state) {
        // Alternates children 3 and 4 so every call changes the current item; in Qt, setting the
        // item that is already current emits no change.
        tree->setCurrentItem(WarehouseNode(tree, 5, at++ % 2 == 0 ? 3 : 4));
        if (form.findChild<QTreeWidget *>("lvRule")->topLevelItemCount() != 200)
            state.SkipWithError("unexpected rule count");
    }
}

// Twelve conditions: every ordinary kind once and two more address rows.
std::vector<orva::TWarehouseMatchConditionInfo> TwelveConditions()
{
    // Condition kinds read for item type 0, the same item type that Header gives every rule.
    orva::TWarehouseMatchConditionManager manager(orva::TWarehouseMatchConditionManager::ReadKinds(0));
    manager.Load({});
    // Rows are added to the empty manager until there are 12.
    while (manager.RowCount() < 12)
        manager.AddRow();
    for (std::size_t i = 0; i < manager.RowCount(); ++i) {
        orva::TWarehouseMatchConditionBase &row = manager.Row(i);
        // Each row is filled according to its dynamic type, tested in this order; a row that
        // matches none of them keeps its defaults.
        if (auto *adr = dynamic_cast<orva::TWarehouseMatchConditionAdr *>(&row))
            adr->areas = {{"CN", "浙江省", "杭州市", "", ""}, {"CN", "上海市", "", "", ""}};
        else if (auto *goods = dynamic_cast<orva::TWarehouseMatchConditionGoods *>(&row))
            goods->goods = {{1, -1, 0}, {2, 0, 0}};
        else if (auto *compare = dynamic_cast<orva::TWarehouseMatchConditionCompare *>(&row)) {
            compare->first = {"大于", "2"};
            compare->second = {"小于", "50"};
        }
        else if (auto *list = dynamic_cast<orva::TWarehouseMatchConditionList *>(&row))
            list->items = {{"1", "一", "0"}, {"2", "二", "0"}};
        else if (auto *spec = dynamic_cast<orva::TWarehouseMatchConditionGoodsTradeSpec *>(&row))
            spec->text = "红,蓝";
    }
    return manager.Collect();
}

// Every saved rule goes to template 1 and warehouse 1, with its priority held as text.
orva::WarehouseRuleHeader Header(const std::string &name)
{
    orva::WarehouseRuleHeader rule;
    rule.templateId = 1;
    rule.warehouseId = 1;
    rule.ruleName = name;
    rule.itemType = 0;
    rule.priority = "1";
    return rule;
}

void BM_CreateRuleWith12Conditions(benchmark::State &state)
{
    const auto conditions = TwelveConditions();
    // Nothing deletes the rules between runs, so each iteration adds one rule and its conditions
    // to the tables.
    for (auto _ : state)
        orva::CreateWarehouseRule(Header("新规则" + std::to_string(++g_counter)), conditions);
}

void BM_ModifyRuleWith12Conditions(benchmark::State &state)
{
    const auto conditions = TwelveConditions();
    orva::WarehouseRuleHeader rule = Header("修改用规则");
    // Created once, untimed, to obtain the BillID that each timed save then changes.
    rule.billId = orva::CreateWarehouseRule(rule, conditions);
    for (auto _ : state) {
        // The priority cycles 1 … 99, 0, so consecutive saves always differ.
        rule.priority = std::to_string(++g_counter % 100);
        orva::ModifyWarehouseRule(rule, conditions);
    }
}

BENCHMARK(BM_OpenFormAndSelectWarehouse)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SelectWarehouse)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_CreateRuleWith12Conditions)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ModifyRuleWith12Conditions)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=256M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_warehouse", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_warehouse"));
        g_service = &service;
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 20 templates × 30 warehouses × 200 rules…\n";
        service.ExecSQL("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,OrderPos) SELECT seq, "
                        "CONCAT('模板', seq), '', seq FROM seq_2_to_20", 0, 0);
        // Every tenth warehouse is blocked.
        service.ExecSQL("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp,OrderPos) SELECT seq, "
                        "CONCAT('仓库', seq), IF(seq % 10 = 0, 1, 0), seq FROM seq_1_to_30", 0, 0);
        // (seq − 1) DIV 6000 + 1 and ((seq − 1) DIV 200) % 30 + 1 lay the 120,000 rules out in
        // runs of 200 per warehouse and 6,000 per template, e.g. seq 6201 goes to template 2,
        // warehouse 2; every 17th rule is blocked.
        service.ExecSQL("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WareRuleTmpID,WarehouseID,ItemType,Summary,PRI,bBlockUp) "
                        "SELECT seq, CONCAT('规则', seq), (seq - 1) DIV 6000 + 1, ((seq - 1) DIV 200) % 30 + 1, seq % 2, "
                        "CONCAT('收货区域：中国-浙江省-杭州市 货品数量：> ', seq % 7), seq % 13, IF(seq % 17 = 0, 1, 0) "
                        "FROM seq_1_to_120000", 0, 0);
        // One condition per rule, with RecID equal to BillID, so the detail rows can point back to
        // it through OriRecID.
        service.ExecSQL("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql,ConditionKey,"
                        "ConditionText,bOnly) SELECT seq, seq, 0, 'EXISTS (SELECT 1)', '', '中国-浙江省-杭州市', 0 FROM "
                        "seq_1_to_120000", 0, 0);
        service.ExecSQL("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3) SELECT seq, "
                        "seq, 'CN', '浙江省', '杭州市' FROM seq_1_to_120000", 0, 0);
        // BillID = seq × 10 picks every tenth rule, and the same formulas applied to seq × 10 put
        // each exception on that rule's own template and warehouse: seq 1 gives BillID 10 in
        // template 1, warehouse 1.
        service.ExecSQL("INSERT INTO g_cfg_new_warehouserule_extra(BillID,WareRuleTmpID,WarehouseID,ExtraType,Hintinfo) SELECT "
                        "seq * 10, (seq * 10 - 1) DIV 6000 + 1, ((seq * 10 - 1) DIV 200) % 30 + 1, 0, '可订购量不足' FROM "
                        "seq_1_to_12000", 0, 0);
        // Statistics are refreshed after the bulk load, before any form queries these tables.
        for (const char *table : {"g_cfg_new_warehouserule", "g_cfg_new_warehouserule_condition",
                                  "g_cfg_new_warehouserule_conditiondetail", "g_cfg_new_warehouserule_extra"})
            orva::host::QueryRows(service, std::string("ANALYZE TABLE ") + table);

        const std::string localPath = folder + "/local.db";
        // The local store's file sits in the temporary folder and is removed with it; localData
        // holds only its connection pointer, so local has to outlive it.
        auto local = orva::host::OpenLocalStore(localPath);
        orva::LocalData localData;
        localData.connection = local.get();
        orva::host::CachedTables cache(service);
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;
        orva::Host().localData = &localData;

        benchmark::RunSpecifiedBenchmarks();
        // Emptied while the service, cache, session and local data still exist, so no Host() entry
        // is left dangling.
        orva::Host() = orva::HostRecord();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
