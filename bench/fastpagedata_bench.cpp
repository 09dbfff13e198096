// The seek pager against OFFSET paging on a 1,000,000-row table in a private MariaDB server.
//
//   bench_fastpagedata --benchmark_format=console
//
// Pages of 50 rows ordered by (pos, ID), pos repeating ten times. Measured: the pager's first
// page, its next page at depth 990,000 (ascending and descending), the same page by
// "LIMIT 990000,50", the row-value seek "(pos,ID) > (x,y)" for comparison, and the single-column
// seek on the primary key. After the run the ratios, the EXPLAIN of every pager query and the
// number of count queries over many pages are printed.
#include "data/fastpagedata.h"
#include "data/pagerequest.h"
#include "data/queryguard.h"
#include "data/dataroutines.h"
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "session/hostrecord.h"
#include "orva/session.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

namespace {

constexpr int kPageSize = 50;
// With 50-row pages this depth is page 990000 / 50 + 1 = 19801.
constexpr long long kDepth = 990000;
constexpr const char *kFields = "ID,Name,pos";

orva::host::MariaDbDataService *g_service = nullptr;
std::vector<std::string> g_keyAsc;  // (pos, ID) of row kDepth in ascending order
std::vector<std::string> g_keyDesc; // the same in descending order
// IDs equal seq, so in primary-key order ID 990000 is the 990,000th row, and the page after it is
// rows 990001 to 990050.
std::string g_idAtDepth;

// Builds the request for page 19801 that starts after the given key. hasStart marks startAfter as
// set.
orva::TFastPageDataItem After(const std::vector<std::string> &key)
{
    orva::TFastPageDataItem item;
    item.pageNo = static_cast<int>(kDepth / kPageSize) + 1;
    item.hasStart = true;
    item.startAfter = key;
    return item;
}

// Runs the SQL and checks that exactly one page came back. Fewer rows means the key or depth went
// past the data, which is reported as an error.
void Read(const std::string &sql, benchmark::State &state)
{
    orva::QueryGuard query = orva::OpenSQL(sql);
    const int rows = query.dataset().RecordCount();
    if (rows != kPageSize)
        state.SkipWithError("unexpected row count");
}

void BM_SeekFirstPage(benchmark::State &state)
{
    // InitPage runs inside the loop, so every iteration times a fresh setup plus one NextPage.
    orva::TFastPageData pager;
    for (auto _ : state) {
        pager.InitPage("T_Bench", "ID", kFields, "", "pos, ID", kPageSize);
        orva::Dataset rows = pager.NextPage();
        benchmark::DoNotOptimize(rows.RecordCount());
    }
}

void BM_SeekNextPageAtDepth(benchmark::State &state)
{
    orva::TFastPageData pager;
    pager.InitPage("T_Bench", "ID", kFields, "", "pos, ID", kPageSize);
    // The SQL is built once outside the loop, so only its execution is timed.
    const std::string sql = pager.PageSql(After(g_keyAsc));
    for (auto _ : state)
        Read(sql, state);
}

void BM_SeekNextPageAtDepthDesc(benchmark::State &state)
{
    orva::TFastPageData pager;
    pager.InitPage("T_Bench", "ID", kFields, "", "pos desc, ID desc", kPageSize);
    // Uses the key taken in descending order, so the same depth is measured in the other
    // direction.
    const std::string sql = pager.PageSql(After(g_keyDesc));
    for (auto _ : state)
        Read(sql, state);
}

void BM_SeekPrimaryKeyAtDepth(benchmark::State &state)
{
    orva::TFastPageData pager;
    pager.InitPage("T_Bench", "ID", kFields, "", "ID", kPageSize);
    const std::string sql = pager.PageSql(After({g_idAtDepth}));
    for (auto _ : state)
        Read(sql, state);
}

void BM_OffsetPageAtDepth(benchmark::State &state)
{
    orva::TPageDataParams params;
    params.table = "T_Bench";
    params.fieldList = kFields;
    params.orderBy = "pos, ID";
    params.pageSize = kPageSize;
    // Times plain OFFSET paging at the same page number as the seek benchmarks.
    params.pageNo = static_cast<int>(kDepth / kPageSize) + 1; // LIMIT 990000,50
    const std::string sql = orva::BuildPageSql(params);
    for (auto _ : state)
        Read(sql, state);
}

void BM_RowValueSeekAtDepth(benchmark::State &state)
{
    // Both key values are integers, so they are concatenated unquoted.
    const std::string sql = "SELECT ID,Name,pos FROM T_Bench WHERE (pos, ID) > (" + g_keyAsc[0] + "," + g_keyAsc[1] +
                            ") ORDER BY pos, ID LIMIT " + std::to_string(kPageSize);
    for (auto _ : state)
        Read(sql, state);
}

BENCHMARK(BM_SeekFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekNextPageAtDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekNextPageAtDepthDesc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekPrimaryKeyAtDepth)->Unit(benchmark::kMicrosecond);
// The two slow OFFSET-style queries run 10 iterations each. This adds "/iterations:10" to their
// names, which main uses when looking up their times.
BENCHMARK(BM_OffsetPageAtDepth)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK(BM_RowValueSeekAtDepth)->Unit(benchmark::kMicrosecond)->Iterations(10);

// Keeps the real time per iteration of every benchmark for the summary.
class CapturingReporter : public benchmark::ConsoleReporter
{
public:
    // The values are in microseconds only because every benchmark here is registered with
    // kMicrosecond.
    std::map<std::string, double> realTime; // microseconds
    // Keeps only per-iteration runs, not aggregates. With repetitions, the last run of a name
    // overwrites earlier ones. It then passes the runs on, so console output is unchanged.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Prints one line per EXPLAIN row, showing the access type, chosen index, estimated rows and
// Extra.
void Explain(const std::string &what, const std::string &sql)
{
    orva::Dataset rows = orva::host::QueryRows(*g_service, "EXPLAIN " + sql);
    for (rows.First(); !rows.Eof(); rows.Next())
        std::cout << "  " << what << ": type=" << rows.FieldByName("type").AsString()
                  << " key=" << rows.FieldByName("key").AsString() << " rows=" << rows.FieldByName("rows").AsString()
                  << " Extra=" << rows.FieldByName("Extra").AsString() << "\n";
}

// The offset kDepth − 1 = 989,999 returns the 990,000th row, whose key the next-page seek starts
// after. This OFFSET read runs once, untimed.
std::vector<std::string> KeyAt(const std::string &order)
{
    orva::Dataset row = orva::host::QueryRows(*g_service, "SELECT pos,ID FROM T_Bench ORDER BY " + order + " LIMIT " +
                                                              std::to_string(kDepth - 1) + ",1");
    row.First();
    return {row.FieldByName("pos").AsString(), row.FieldByName("ID").AsString()};
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    // Never changed, so main returns 0.
    int result = 0;
    {
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=512M", "--innodb-log-file-size=256M",
                                                  "--innodb-flush-log-at-trx-commit=0", "--performance-schema=OFF",
                                                  "--skip-name-resolve"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_paging", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_paging"));
        g_service = &service;
        std::cerr << "filling T_Bench with 1,000,000 rows…\n";
        // IX_pos covers (pos, ID), so ORDER BY pos, ID can be read in index order.
        service.ExecSQL("CREATE TABLE T_Bench (ID INT NOT NULL PRIMARY KEY, pos INT NOT NULL, Name VARCHAR(40) NOT NULL, "
                        "KEY IX_pos (pos, ID)) ENGINE=InnoDB",
                        0, 0);
        // 7919 shares no factor with 100000, so seq 1 to 100000 hits every pos from 0 to 99999
        // exactly once. For example, seq 13 gives 2947.
        service.ExecSQL("INSERT INTO T_Bench SELECT seq, (seq * 7919) % 100000, CONCAT('name', seq) FROM seq_1_to_1000000", 0, 0);
        // An empty per-table count table, keyed by TableName, created before any pager runs.
        service.ExecSQL("CREATE TABLE G_Sys_PrebillCount (TableName VARCHAR(100) PRIMARY KEY, nCount BIGINT)", 0, 0);
        orva::host::QueryRows(service, "ANALYZE TABLE T_Bench");
        // Warm the buffer pool the way a working server is warm.
        orva::host::QueryRows(service, "SELECT COUNT(*), SUM(pos) FROM T_Bench FORCE INDEX (IX_pos)");
        // The first warm-up reads through IX_pos. This one reads Name through the clustered index,
        // loading the data pages.
        orva::host::QueryRows(service, "SELECT COUNT(*), SUM(LENGTH(Name)) FROM T_Bench");

        orva::host::CachedTables cache(service);
        orva::Session session;
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;

        // The depth keys are taken before the benchmarks, so the timed queries contain fixed
        // literals.
        g_keyAsc = KeyAt("pos, ID");
        g_keyDesc = KeyAt("pos desc, ID desc");
        g_idAtDepth = std::to_string(kDepth);

        CapturingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        // Returns 0 for a benchmark that produced no time, for example one left out by a filter.
        const auto time = [&](const char *name) {
            const auto it = reporter.realTime.find(name);
            return it == reporter.realTime.end() ? 0.0 : it->second;
        };
        const double first = time("BM_SeekFirstPage");
        const double deep = time("BM_SeekNextPageAtDepth");
        const double deepDesc = time("BM_SeekNextPageAtDepthDesc");
        const double offset = time("BM_OffsetPageAtDepth/iterations:10");
        const double rowValue = time("BM_RowValueSeekAtDepth/iterations:10");
        std::cout << "\nsummary (real time per page, microseconds)\n"
                  << "  first page " << first << ", seek at 990000 " << deep << " (desc " << deepDesc << "), LIMIT 990000,50 "
                  << offset << ", row-value seek " << rowValue << "\n";
        // Guards the two divisors that the ratios share.
        if (first > 0 && deep > 0) {
            std::cout << "  seek at depth / first page: " << deep / first << " (desc " << deepDesc / first << ")\n"
                      << "  LIMIT 990000,50 / seek at depth: " << offset / deep << " (desc " << offset / deepDesc << ")\n"
                      << "  row-value seek / seek at depth: " << rowValue / deep << "\n";
        }

        std::cout << "\nEXPLAIN of the pager's queries\n";
        orva::TFastPageData pager;
        pager.InitPage("T_Bench", "ID", kFields, "", "pos, ID", kPageSize);
        // A default item carries no start key, so PageSql gives the first-page form.
        orva::TFastPageDataItem firstItem;
        Explain("first page (pos, ID)", pager.PageSql(firstItem));
        Explain("next page (pos, ID)", pager.PageSql(After(g_keyAsc)));
        // The same pager is set up again for each ordering and condition before its queries are
        // explained.
        pager.InitPage("T_Bench", "ID", kFields, "", "pos desc, ID desc", kPageSize);
        Explain("first page (pos desc, ID desc)", pager.PageSql(firstItem));
        Explain("next page (pos desc, ID desc)", pager.PageSql(After(g_keyDesc)));
        pager.InitPage("T_Bench", "ID", kFields, "pos between 100 and 20000", "pos, ID", kPageSize);
        Explain("first page with condition", pager.PageSql(firstItem));
        // An arbitrary key inside the condition's pos range.
        Explain("next page with condition", pager.PageSql(After({"150", "7"})));
        pager.InitPage("T_Bench", "ID", kFields, "", "ID", kPageSize);
        Explain("next page (ID)", pager.PageSql(After({g_idAtDepth})));
        Explain("row-value form", "SELECT ID FROM T_Bench WHERE (pos, ID) > (" + g_keyAsc[0] + "," + g_keyAsc[1] +
                                      ") ORDER BY pos, ID LIMIT 50");

        // The count is asked once per condition, however many pages are read.
        pager.InitPage("T_Bench", "ID", kFields, "pos < 50000", "pos, ID", kPageSize);
        session.maxRowsPerPage = 15000;
        session.maxExportRows = 10000000;
        // Reads 200 pages of 50, which is 10,000 rows, asking for the total text after each.
        for (int page = 0; page < 200; ++page) {
            pager.NextPage();
            pager.TotalText();
        }
        // The exact count passes the guard; with 200 pages read the guard's count stays below the
        // question limit only with a larger one, so ask for it with the limit raised.
        session.maxRowsPerPage = 10000000;
        // Five exact-count requests with the limit raised.
        for (int i = 0; i < 5; ++i)
            pager.CountExactTotal();
        // The chained << runs left to right, so CountQueries is read before the sixth
        // CountExactTotal inside the same statement.
        std::cout << "\ncount queries after 200 pages and 5 total requests: " << pager.CountQueries() << " (total "
                  << *pager.CountExactTotal() << ")\n";

        // Cleared before the service, cache and session go out of scope.
        orva::Host().dataService = nullptr;
        orva::Host().tableCache = nullptr;
        orva::Host().environment = nullptr;
        g_service = nullptr;
        server.Stop();
    }
    std::error_code ec;
    // The error_code overload reports failure in ec instead of throwing.
    std::filesystem::remove_all(folder, ec);
    benchmark::Shutdown();
    return result;
}
