// Importing a 5,000-line presell sheet against 50,000 stored rules with shops: the import as the
// list's "导入" runs it (goods, shops and rules read once for the sheet, checks in memory, the good
// lines written in one batch) against checking and writing line by line with one round trip per
// check and per write. Both run on their own database, filled alike, in one private MariaDB server;
// the rules written must be the same.
//
//   bench_presellimport --benchmark_format=console
//
// The sheet: one line per goods item (5,000 items with 2 specifications each); every tenth line
// overlaps a stored rule, every fiftieth names an unknown shop. Stored: 10 rules per goods item
// (5 per specification, monthly periods in 2030), each with one or two of 6 shops.
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "traderules/presellimport.h"
#include "traderules/presellstore.h"
#include "orva/dataset.h"
#include "orva/datetime.h"
#include "orva/session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Fixed clock for both paths. Every sheet date lies in 2030 or 2031, so no line is refused as
// past; the line-by-line path compares each date's ToString() text against this value.
constexpr const char *kNow = "2026-12-13 00:00:00";
// Goods numbers in the sheet run P1001 to P6000, matching the 5,000 goods Fill stores as GoodsID
// 1001 to 6000.
constexpr int kLines = 5000;

// State for one variant, read back by main after the benchmarks to print the comparison.
struct Database
{
    std::unique_ptr<orva::host::MariaDbDataService> service;
    // Overwritten by each iteration; with Iterations(1) it holds the single run.
    double seconds = 0;
    // Count returned by the last run, shown as the "imported" counter.
    int imported = 0;
};
// The index is the benchmark argument state.range(0), so Arg(0) and Arg(1) pick their database.
Database g_databases[2]; // 0: line by line, 1: the import

// Uses MariaDB's sequence tables seq_1_to_N. Shops 1 to 6 are named 店铺1 to 店铺6, none blocked. Each
// goods item has two specifications named 规格1 and 规格2, with SpecID goodsId * 10 + 1 and + 2.
void Fill(orva::host::MariaDbDataService &service)
{
    service.ExecSQL("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,bBlockUp) SELECT seq, CONCAT('店铺', seq), 0 FROM seq_1_to_6;"
                    "INSERT INTO G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,bMultiSpec) SELECT 1000 + seq, CONCAT('P', 1000 + seq), "
                    "CONCAT('预售货品', seq), 1 FROM seq_1_to_5000;"
                    "INSERT INTO G_Goods_GoodsSpec(SpecID,GoodsID,SpecName,OrderPos) SELECT (1000 + s.seq) * 10 + k.seq, 1000 + s.seq, "
                    "CONCAT('规格', k.seq), k.seq FROM seq_1_to_5000 s, seq_1_to_2 k",
                    0, 0);
    // 50,000 rules: per goods item and specification five monthly periods of 2030.
    service.ExecSQL("INSERT INTO g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate) "
                    "SELECT ((s.seq - 1) * 2 + (k.seq - 1)) * 5 + m.seq, 1000 + s.seq, (1000 + s.seq) * 10 + k.seq, 0, "
                    "CONCAT('2030-', LPAD(m.seq, 2, '0'), '-01 00:00:00'), CONCAT('2030-', LPAD(m.seq, 2, '0'), '-20 23:59:59'), "
                    "CONCAT('2030-', LPAD(m.seq, 2, '0'), '-21') FROM seq_1_to_5000 s, seq_1_to_2 k, seq_1_to_5 m",
                    0, 0);
    // Every rule gets shop 1 + BillID % 6, and even BillIDs get a second shop three further on, so
    // the two never coincide. BillID 2 gets shops 3 and 6. The BillID formula above yields 1 to
    // 50,000: s = 5000, k = 2, m = 5 gives 9999 * 5 + 5. Written relies on this when it counts
    // only BillIDs above 50,000.
    service.ExecSQL("INSERT INTO g_cfg_businessidinfo(MainID,ID,UseType) SELECT BillID, 1 + BillID % 6, 0 FROM "
                    "g_cfg_SplitPresellRule;INSERT INTO g_cfg_businessidinfo(MainID,ID,UseType) SELECT BillID, "
                    "1 + (BillID + 3) % 6, 0 FROM g_cfg_SplitPresellRule WHERE BillID % 2 = 0",
                    0, 0);
    // Fresh statistics give both databases the same starting point for the planner.
    for (const char *table : {"g_cfg_SplitPresellRule", "g_cfg_businessidinfo", "G_Goods_GoodsList", "G_Goods_GoodsSpec"})
        orva::host::QueryRows(service, std::string("ANALYZE TABLE ") + table);
}

// The headings are the field names both import paths read.
orva::Dataset Sheet()
{
    orva::Dataset sheet(std::vector<orva::Dataset::Column>{
        {"货品编号"}, {"规格"}, {"有效开始日期"}, {"有效结束日期"}, {"激活日期"}, {"店铺"}});
    for (int line = 1; line <= kLines; ++line) {
        // Every tenth line runs from 2030-02-10 to 02-25, which crosses the stored February period
        // 02-01 to 02-20 of its goods item and specification. The other lines lie in 2031, after
        // every stored rule.
        const bool overlap = line % 10 == 0;
        const std::string shops = line % 50 == 0 ? "店铺1；无此店" : "店铺" + std::to_string(1 + line % 6) + ";店铺" + std::to_string(1 + (line + 2) % 6);
        // An odd line picks 规格2 and an even line 规格1, so overlap lines use 规格1, which has stored
        // rules.
        sheet.AppendRow({"P" + std::to_string(1000 + line), "规格" + std::to_string(1 + line % 2),
                         overlap ? "2030-02-10 00:00:00" : "2031-01-01 00:00:00",
                         overlap ? "2030-02-25 00:00:00" : "2031-01-31 23:59:59", overlap ? "2030-02-26" : "2031-02-01",
                         shops});
    }
    return sheet;
}

// One round trip per check and per write.
int ImportLineByLine(const orva::Dataset &source)
{
    using namespace orva;
    // A copy is needed because First and Next move the cursor and the source is const.
    Dataset sheet(source);
    int imported = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        const auto start = DateTime::Parse(sheet.FieldByName("有效开始日期").AsString());
        const auto end = DateTime::Parse(sheet.FieldByName("有效结束日期").AsString());
        const auto pre = DateTime::Parse(sheet.FieldByName("激活日期").AsString());
        // A line is skipped if any date fails to parse, if the start or end comes before kNow
        // (compared as text), or if the end precedes the start. The activation date is only
        // parsed.
        if (!start || !end || !pre || start->ToString() < kNow || end->ToString() < kNow || *end < *start)
            continue;
        PreSellRule rule;
        rule.dateStart = start->ToString();
        rule.dateEnd = end->ToString();
        // Keeps the first ten characters of the formatted activation time, its date part.
        rule.preDate = pre->ToString().substr(0, 10);
        // Full-width separators become ';' so one split handles both. Each search restarts at the
        // replaced one-byte ';', which no longer matches.
        std::string names = sheet.FieldByName("店铺").AsString();
        for (std::size_t at = names.find("；"); at != std::string::npos; at = names.find("；", at))
            names.replace(at, std::string("；").size(), ";");
        bool shopsValid = true;
        // The `<=` lets the loop reach a last piece after a trailing separator. Empty pieces are
        // skipped.
        for (std::size_t from = 0; from <= names.size();) {
            const std::size_t to = names.find(';', from);
            const std::string name = names.substr(from, to == std::string::npos ? std::string::npos : to - from);
            if (!name.empty()) {
                // Only unblocked shops match. An unknown name marks the line invalid, but the
                // remaining names are still queried. For "店铺1；无此店", shop 1 is found and the second
                // name is not.
                QueryGuard shop = OpenSQL("select ShopID from G_Cfg_ShopList where bBlockUp = 0 and ShopName = " + QuotedStr(name));
                if (shop.dataset().Eof())
                    shopsValid = false;
                else
                    rule.shops.push_back(shop.dataset().FieldAt(0).AsInteger());
            }
            // The last piece has been handled.
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
        if (!shopsValid)
            continue;
        {
            // A missing or blocked goods item drops the line.
            QueryGuard goods = OpenSQL("select GoodsID,bBlockUp from G_Goods_GoodsList where GoodsNO = "
                                       + QuotedStr(sheet.FieldByName("货品编号").AsString()));
            if (goods.dataset().Eof() || goods.dataset().FieldByName("bBlockUp").AsInteger() == 1)
                continue;
            rule.goodsId = goods.dataset().FieldByName("GoodsID").AsInteger();
        }
        {
            // The specification is looked up within the goods item just found, by name.
            QueryGuard spec = OpenSQL("select SpecID,bBlockUp from G_Goods_GoodsSpec where GoodsID = " + std::to_string(rule.goodsId)
                                      + " and SpecName = " + QuotedStr(sheet.FieldByName("规格").AsString()));
            if (spec.dataset().Eof() || spec.dataset().FieldByName("bBlockUp").AsInteger() == 1)
                continue;
            rule.specId = spec.dataset().FieldByName("SpecID").AsInteger();
        }
        // The rule must carry shops, goods and specification before the overlap check and the save
        // read it.
        if (PreSellStore::OverlapsStored(rule))
            continue;
        PreSellStore::Save(rule);
        ++imported;
    }
    return imported;
}

// Fingerprint of the rules written by a run: their count and the sum of CRC32 over each rule's
// fields and its shop IDs in ascending order. Row order and BillID numbering do not affect it.
// IFNULL gives 0 when nothing was written.
std::string Written(orva::host::MariaDbDataService &service)
{
    orva::Dataset rows = orva::host::QueryRows(
        service, "SELECT COUNT(*), IFNULL(SUM(CRC32(CONCAT_WS('|',r.GoodsID,r.SpecID,r.DateStart,r.DateEnd,r.PreDate,"
                 "(SELECT GROUP_CONCAT(ID ORDER BY ID) FROM g_cfg_businessidinfo b WHERE b.MainID = r.BillID AND b.UseType = 0))))"
                 ",0) FROM g_cfg_SplitPresellRule r WHERE r.BillID > 50000");
    rows.First();
    return rows.FieldAt(0).AsString() + " rules, checksum " + rows.FieldAt(1).AsString();
}

void BM_ImportPresellSheet(benchmark::State &state)
{
    // Points the process-wide host record at this variant's database before either path runs.
    Database &database = g_databases[state.range(0)];
    orva::Host().dataService = database.service.get();
    const orva::Dataset sheet = Sheet();
    for (auto _ : state) {
        // Timed by hand because main compares the two variants' seconds directly. Only one
        // iteration runs, since a second would meet the rules the first one wrote.
        const auto started = std::chrono::steady_clock::now();
        if (state.range(0) == 1) {
            const orva::PreSellImportResult result = orva::PreSellImport::Run(sheet, kNow);
            // Keeps the Summary() call from being dropped.
            benchmark::DoNotOptimize(result.Summary());
            database.imported = result.imported;
        } else {
            database.imported = ImportLineByLine(sheet);
        }
        database.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["imported"] = database.imported;
}

// Arg(0), line by line, is registered first.
BENCHMARK(BM_ImportPresellSheet)->ArgName("one_batch")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the XXXXXX in place and returns the created folder's path.
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        // A flush-at-commit setting of 0 takes the log flush out of every commit. With lower-case
        // table names set to 1, the mixed-case table names in the SQL resolve regardless of case.
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=512M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        const char *names[2] = {"bench_presell_lines", "bench_presell_batch"};
        // The batch database is filled first. Each gets its own database on the same server,
        // filled by the same Fill.
        for (int index : {1, 0}) {
            {
                orva::host::MariaDbDataService admin(server.RootConnection());
                admin.ExecSQL(std::string("CREATE DATABASE ") + names[index], 0, 0);
            }
            g_databases[index].service = std::make_unique<orva::host::MariaDbDataService>(server.RootConnection(names[index]));
            orva::host::ApplyShopSchema(*g_databases[index].service);
            std::cerr << "filling " << names[index] << ": 5,000 goods, 50,000 rules with shops…\n";
            Fill(*g_databases[index].service);
        }
        // The session and the services are referenced from the host record, which is cleared
        // before either goes out of scope.
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().environment = &session;

        benchmark::RunSpecifiedBenchmarks();

        // "(same)" appears only when both fingerprints, count and checksum, are equal.
        const std::string batch = Written(*g_databases[1].service);
        const std::string lines = Written(*g_databases[0].service);
        std::cout << "5,000-line sheet against 50,000 rules: import " << g_databases[1].seconds << " s, line by line "
                  << g_databases[0].seconds << " s, ratio " << g_databases[0].seconds / g_databases[1].seconds << "\n"
                  << "written: import " << batch << "; line by line " << lines << (batch == lines ? " (same)" : " (DIFFERENT)")
                  << "\n";
        // Host is cleared and the services are released inside the block, before the server object
        // goes out of scope.
        orva::Host() = orva::HostRecord();
        for (Database &database : g_databases)
            database.service.reset();
    }
    // Removes the server's data once the server block has ended.
    std::filesystem::remove_all(folder);
    return 0;
}
