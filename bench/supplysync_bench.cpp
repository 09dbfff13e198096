// Supply-chain sync at scale: 1,000,000 rows in each status table over 10 shops. Each of the six
// "queue for another push" statements runs on the indexed tables and on unindexed copies of them in
// the same server, side by side; and "货品同步" with "不限" lists the 100,000 goods rows of one shop,
// the query and the filling of the list timed apart.
//
//   QT_QPA_PLATFORM=offscreen bench_supplysync
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "session/hostrecord.h"
#include "supplysync/supplysyncqueries.h"
#include "supplysync/supplysyncstore.h"
#include "orva/session.h"

#include <QApplication>
#include <QTreeView>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using orva::supplysync::SyncTab;
using Clock = std::chrono::steady_clock;

// Elapsed time since start in seconds, on the steady clock so changes to the system clock cannot
// distort it.
double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Fills from the seq_… sequence tables; INSERT IGNORE on the master tables skips rows whose keys
// already exist.
void Fill(orva::host::MariaDbDataService &service)
{
    // 100,000 goods with one specification each, 10 agent shops, 100 warehouses, 10 companies.
    service.ExecSQL("INSERT IGNORE INTO G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,bMultiSpec,BarCode) SELECT seq, CONCAT('G', seq), "
                    "CONCAT('货品', seq), 1, CONCAT('69', LPAD(seq, 11, '0')) FROM seq_1_to_100000;"
                    "INSERT IGNORE INTO G_Goods_GoodsSpec(SpecID,GoodsID,SpecName) SELECT seq, seq, '标准' FROM seq_1_to_100000;"
                    "INSERT IGNORE INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) SELECT seq, CONCAT('Z', seq), "
                    "CONCAT('组合', seq) FROM seq_1_to_100000;"
                    "INSERT IGNORE INTO G_Cfg_ShopList(ShopID,ShopName,bBlockUp,bAoxiangAgent) SELECT seq, CONCAT('店铺', seq), 0, 1 "
                    "FROM seq_1_to_10",
                    0, 0);
    // Per shop: 50,000 warehouse and 50,000 logistics rows; 100,000 goods rows (90,000 specifications,
    // 10,000 combinations); 100,000 mappings with their status rows.
    service.ExecSQL("INSERT INTO g_api_aoxiang_warehouse_logistic(shop_id,biz_type,biz_value,sync_status,gmt_modify) "
                    "SELECT s.seq, t.seq, v.seq, v.seq % 7, NOW() FROM seq_1_to_10 s, seq_0_to_1 t, seq_1_to_50000 v",
                    0, 0);
    // biz_type 1 with spec_id 0 marks goods above 90,000 as combinations; sync_status cycles
    // through 0 to 6; 10 shops × 100,000 goods give 1,000,000 rows.
    service.ExecSQL("INSERT INTO g_api_aoxiang_goods(shop_id,biz_type,goods_id,spec_id,sync_status,gmt_modify) "
                    "SELECT s.seq, IF(g.seq > 90000, 1, 0), g.seq, IF(g.seq > 90000, 0, g.seq), g.seq % 7, NOW() "
                    "FROM seq_1_to_10 s, seq_1_to_100000 g",
                    0, 0);
    // id = (shop − 1) × 100,000 + goods gives each of the 1,000,000 mappings its own id, e.g. shop
    // 7, goods 5 gives 600,005; GoodsType and specid follow the same split at 90,000.
    service.ExecSQL("INSERT INTO g_api_sysmatch(id,shopid,GoodsType,Numiid,skuid,goodsid,specid) "
                    "SELECT (s.seq - 1) * 100000 + g.seq, s.seq, IF(g.seq > 90000, 1, 0), CONCAT('N', g.seq), "
                    "CONCAT('K', g.seq), g.seq, IF(g.seq > 90000, 0, g.seq) FROM seq_1_to_10 s, seq_1_to_100000 g",
                    0, 0);
    // One stock status row per mapping, linked by match_id, with sc_item_id fit-<goods> for
    // combinations and <goods>-<spec> otherwise.
    service.ExecSQL("INSERT INTO g_api_aoxiang_stock(match_id,sc_item_id,bdelete,data_sync_status,last_modify_time) "
                    "SELECT id, IF(GoodsType = 1, CONCAT('fit-', goodsid), CONCAT(goodsid, '-', specid)), 0, id % 7, NOW() "
                    "FROM g_api_sysmatch",
                    0, 0);
    // The same rows without any index, for the baseline.
    for (const char *table : {"g_api_aoxiang_warehouse_logistic", "g_api_aoxiang_goods", "g_api_sysmatch", "g_api_aoxiang_stock"}) {
        // CREATE TABLE … AS SELECT copies the rows and column types but no indexes, which makes
        // these the baseline tables.
        service.ExecSQL(std::string("CREATE TABLE noidx_") + table + " ENGINE=InnoDB AS SELECT * FROM " + table, 0, 0);
        // Fresh statistics on the original and on its copy, so after the bulk load the planner
        // judges both from the same data.
        orva::host::QueryRows(service, std::string("ANALYZE TABLE ") + table);
        orva::host::QueryRows(service, std::string("ANALYZE TABLE noidx_") + table);
    }
}

// Takes sql by value and returns a copy in which each mention of the four status tables carries
// the noidx_ prefix.
std::string Unindexed(std::string sql)
{
    // The search resumes past the inserted six-character prefix and the name, so no mention is
    // prefixed twice: "FROM g_api_sysmatch m" becomes "FROM noidx_g_api_sysmatch m".
    for (const std::string table : {"g_api_aoxiang_warehouse_logistic", "g_api_aoxiang_goods", "g_api_sysmatch", "g_api_aoxiang_stock"})
        for (std::size_t at = sql.find(table); at != std::string::npos; at = sql.find(table, at + table.size() + 6))
            sql.insert(at, "noidx_");
    return sql;
}

// Milliseconds per run of the statement, over runs runs.
double Millis(orva::host::MariaDbDataService &service, const std::string &sql, int runs)
{
    const auto start = Clock::now();
    for (int run = 0; run < runs; ++run)
        service.ExecSQL(sql, 0, 0);
    // The mean over all runs, so with runs = 50 the total time is divided by 50.
    return Seconds(start) * 1000 / runs;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        // A 1 GB buffer pool, four times the other benchmarks', for tables of a million rows each.
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=1G", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_supplysync", 0, 0);
        }
        // Held in a unique_ptr so the connection can be closed explicitly at the end, while the
        // server is still running.
        auto service = std::make_unique<orva::host::MariaDbDataService>(server.RootConnection("bench_supplysync"));
        orva::host::ApplyShopSchema(*service);
        std::cerr << "filling: 1,000,000 rows in each status table over 10 shops, and unindexed copies…\n";
        const auto filling = Clock::now();
        Fill(*service);
        std::cerr << "filled in " << Seconds(filling) << " s\n";
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().environment = &session;
        orva::Host().dataService = service.get();
        orva::host::CachedTables cache(*service);
        orva::Host().tableCache = &cache;

        // One row of the table below: a label for the output, the tab whose reset statement is
        // built, and the row key that statement targets.
        struct Reset
        {
            const char *name;
            SyncTab tab;
            orva::supplysync::SyncRowKey key;
        };
        // The keys fall inside the filled ranges: 25000 and 25001 among the 50,000 warehouse and
        // logistics values, 45000 and 45001 below 90,000 with equal goods and spec as in
        // specification rows, 95000 and 95001 above 90,000 with spec 0 as in combination rows.
        const std::vector<Reset> resets = {
            {"仓库同步", SyncTab::Warehouse, {25000, 0, 0}},   {"物流同步", SyncTab::Logistic, {25001, 0, 0}},
            {"货品同步", SyncTab::Goods, {0, 45000, 45000}},   {"组合货品同步", SyncTab::Fit, {0, 95000, 0}},
            {"货品关联", SyncTab::GoodsMap, {0, 45001, 45001}}, {"组合货品关联", SyncTab::FitMap, {0, 95001, 0}},
        };
        std::cout << "queueing one row (shop 7), ms per statement: indexed vs unindexed copy\n";
        for (const Reset &reset : resets) {
            // Shop 7 is one of the ten filled shops.
            const std::string sql = orva::supplysync::SyncResetSql(reset.tab, 7, reset.key);
            // The indexed statement is averaged over 50 runs; the unindexed one runs only once.
            const double indexed = Millis(*service, sql, 50);
            // An unindexed join of two million-row tables can run for many minutes: the baseline is
            // stopped after two minutes and reported as at least that long.
            std::string baselineText;
            double baseline = 0;
            try {
                // SET STATEMENT applies the 120-second limit to this one statement and leaves the
                // session's setting unchanged.
                baseline = Millis(*service, "SET STATEMENT max_statement_time=120 FOR " + Unindexed(sql), 1);
                baselineText = std::to_string(baseline) + " ms";
            } catch (const std::exception &) {
                baseline = 120000;
                baselineText = "> 120000 ms (stopped)";
            }
            // The ratio is unindexed time over indexed time; the > prefix marks a stopped
            // baseline, whose ratio is only a lower bound.
            std::cout << "  " << reset.name << ": " << indexed << " ms vs " << baselineText << ", ratio "
                      << (baseline >= 120000 ? "> " : "") << baseline / indexed << std::endl;
        }

        QTreeView view;
        // With autoColumns off, the columns come from SyncColumns of the goods tab.
        orva::TCommonListView list(&view, "bench_supplysync", orva::TCommonListViewFlags{.autoColumns = false});
        list.SetKeyField("RowNo");
        std::vector<orva::TGridLayoutColumn> columns;
        for (const orva::supplysync::SyncColumn &column : orva::supplysync::SyncColumns(SyncTab::Goods))
            columns.push_back(orva::LayoutColumn(column.field, column.caption, column.width));
        list.SetColumns(columns);
        for (int run = 0; run < 3; ++run) {
            // Shop 7 on the goods tab, whose 100,000 goods rows should appear in the printed
            // count.
            orva::supplysync::SyncListQuery query{SyncTab::Goods, 7, 0, "", 0, 0};
            auto start = Clock::now();
            // Only the query falls inside the first timing; read keeps its dataset alive for the
            // fill that follows.
            orva::QueryGuard read = orva::supplysync::ReadSyncRows(query);
            const double querySeconds = Seconds(start);
            start = Clock::now();
            // Converting the rows and loading them into the list are timed together as the fill.
            orva::supplysync::SyncRows rows = orva::supplysync::ShowSyncRows(SyncTab::Goods, read.dataset());
            list.LoadRows(rows.display);
            const double fillSeconds = Seconds(start);
            std::cout << "货品同步 不限, shop 7: " << list.RowCount() << " rows, query " << querySeconds << " s, fill "
                      << fillSeconds << " s, total " << querySeconds + fillSeconds << " s" << std::endl;
        }
        orva::Host() = orva::HostRecord();
        // Runs after Host() has been emptied, and closes the connection before the server stops at
        // the end of the block.
        service.reset();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
