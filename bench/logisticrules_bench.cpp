// The recommended-courier rule list at size: 2,000 rules with 30 scope rows each (20 shops and 10
// warehouses) among 40,000 id-list rows of other rule kinds, in a private MariaDB server, with the
// real module form on the offscreen platform.
//
//   bench_logisticrules --benchmark_format=console
//
// Measured: opening "推荐快递匹配物流策略" until its list is filled; the list query alone with the
// indexes of g_cfg_businessidinfo that lead with MainID, and the same query once they are dropped.
#include "data/dataroutines.h"
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "host/local/localstore.h"
#include "listview/commonlistview.h"
#include "logistics/form_logisticadviserule.h"
#include "logistics/logisticrulestore.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/localdata.h"
#include "orva/session.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Each benchmark checks its row count against this value, so it must match the 2,000 rules main
// inserts from seq_1_to_2000.
constexpr int kRules = 2000;
// Set in main to the service that lives on main's stack for the whole benchmark run. Only the
// unindexed benchmark uses it directly, to alter the table.
orva::host::MariaDbDataService *g_service = nullptr;

// Each iteration builds a new form and calls FormShow, so the time covers construction, the query
// and filling the list. If the list ends with any other number of rows, the run is marked as an
// error instead of reporting a time for a partial list.
void BM_OpenAdviceRuleList(benchmark::State &state)
{
    for (auto _ : state) {
        orva::Tfrm_LogisticAdviserule form(nullptr);
        form.FormShow();
        if (form.List().RowCount() != kRules)
            state.SkipWithError("unexpected rule count");
    }
}

void RunListQuery(benchmark::State &state)
{
    // The SQL is built once, outside the timed loop, so only running the query and fetching its
    // rows are measured.
    const std::string sql = orva::LogisticRuleStore::ListQuery(orva::kLogisticAdviseRuleKind, 2, {});
    for (auto _ : state) {
        // A new query is opened in every iteration, so each one pays the full round trip to the
        // server.
        orva::QueryGuard query = orva::OpenSQL(sql);
        if (query.dataset().RecordCount() != kRules)
            state.SkipWithError("unexpected rule count");
    }
}

void BM_ListQueryIndexed(benchmark::State &state)
{
    // This runs against the indexes set up by the schema. BM_ListQueryWithoutMainIndex drops them
    // and then restores them.
    RunListQuery(state);
}

void BM_ListQueryWithoutMainIndex(benchmark::State &state)
{
    // Both indexes that lead with MainID are dropped before the loop, so the scope lookup has no
    // index on MainID. The ALTER itself is not timed.
    g_service->ExecSQL("ALTER TABLE g_cfg_businessidinfo DROP INDEX ix_businessidinfo_main, DROP INDEX "
                       "ix_businessidinfo_scope", 0, 0);
    RunListQuery(state);
    // The indexes are re-added under the same names and columns, so the schema is the same as
    // before for anything that runs later.
    g_service->ExecSQL("ALTER TABLE g_cfg_businessidinfo ADD KEY ix_businessidinfo_main (MainID, UseType), ADD KEY "
                       "ix_businessidinfo_scope (MainID, UseType, StrValue, ID)", 0, 0);
}

BENCHMARK(BM_OpenAdviceRuleList)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ListQueryIndexed)->Unit(benchmark::kMillisecond)->Iterations(10);
// The unindexed query runs for a single iteration, against ten for the other two benchmarks.
BENCHMARK(BM_ListQueryWithoutMainIndex)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // This must be set before the QApplication is constructed, because Qt picks its platform
    // plugin at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, which is why the template is a writable char array and
    // not a literal.
    const std::string folder = mkdtemp(folderTemplate);
    {
        // lower-case-table-names=1 lets the mixed-case table names in the SQL below, such as
        // G_Cfg_ShopList and g_cfg_businessidinfo, resolve the same way. Not flushing the log at
        // every commit speeds up the bulk seeding.
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=256M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        {
            // This connection names no database, because bench_logisticrules does not exist yet.
            // The enclosing scope closes it right after the database is created.
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_logisticrules", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_logisticrules"));
        g_service = &service;
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 2,000 advice rules × 30 scope rows among 40,000 other rows…\n";
        service.ExecSQL("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,OrderPos) SELECT seq, CONCAT('店铺', seq), seq FROM "
                        "seq_1_to_30", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,OrderPos) SELECT seq, CONCAT('仓库', seq), "
                        "seq FROM seq_1_to_30", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) SELECT seq, CONCAT('物流', seq), "
                        "CONCAT('L', seq), seq FROM seq_1_to_10", 0, 0);
        // The values cycle: LogisticID = seq % 10 + 1 covers the 10 couriers, PRi takes 20 values
        // (0–19) and KeyWords takes 50.
        service.ExecSQL("INSERT INTO g_cfg_logisticadviserule(BillID,RuleName,KeyWords,LogisticID,Remark,PRi) SELECT seq, "
                        "CONCAT('策略', seq), CONCAT('快递', seq % 50), seq % 10 + 1, '', seq % 20 FROM seq_1_to_2000", 0, 0);
        // The cross join gives 2,000 × 20 = 40,000 shop rows, and the next insert adds 2,000 × 10
        // = 20,000 warehouse rows. That makes 30 scope rows per rule, all with UseType 13.
        service.ExecSQL("INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID,StrValue) SELECT r.seq, 13, s.seq, 'Shop' FROM "
                        "seq_1_to_2000 r JOIN seq_1_to_20 s", 0, 0);
        service.ExecSQL("INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID,StrValue) SELECT r.seq, 13, w.seq, 'Warehouse' "
                        "FROM seq_1_to_2000 r JOIN seq_1_to_10 w", 0, 0);
        // MainID = seq % 4000 + 1 spreads these rows over 1–4000, and UseType takes the values
        // 20–24. For example, seq 1 gives MainID 2, UseType 21, ID 2. About half of these rows
        // share a MainID with a rule, so a lookup must also filter on UseType.
        service.ExecSQL("INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID,StrValue) SELECT seq % 4000 + 1, 20 + seq % 5, "
                        "seq % 30 + 1, 'Shop' FROM seq_1_to_40000", 0, 0);
        // The statistics are refreshed after the bulk load, so the optimizer sees the final row
        // counts when it chooses an index.
        orva::host::QueryRows(service, "ANALYZE TABLE g_cfg_businessidinfo");
        orva::host::QueryRows(service, "ANALYZE TABLE g_cfg_logisticadviserule");

        const std::string localPath = folder + "/local.db";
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
        orva::Host() = orva::HostRecord();
    }
    // The folder is removed only after the block ends, once the server and its connections have
    // been destroyed.
    std::filesystem::remove_all(folder);
    return 0;
}
