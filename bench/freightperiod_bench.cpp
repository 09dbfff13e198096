// The period change of 物流资费 over 50,000 rules: 5,000 areas × 10 companies, each with a
// 0-1000 g rule dated January (the ones changed, to February) and one dated March, in a private
// MariaDB server.
//
//   bench_freightperiod --benchmark_format=console
//
// Measured side by side: the conflict test of the resulting rows in one query (what the period
// change runs) and the baseline that asks the database once per changed rule.
#include "data/dataroutines.h"
#include "freight/feeruleoverlap.h"
#include "freight/feerulestore.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

constexpr int kAreas = 5000;
constexpr int kCompanies = 10;

orva::FeeRuleChoice Choice()
{
    orva::FeeRuleChoice choice;
    // Seeds area IDs 1 to 5,000 and company IDs 1 to 10, matching the seq_1_to_5000 and
    // seq_1_to_10 fills in main, with the 0-1000 g span and, with anyPeriod false, the January
    // period: 5,000 × 10 = 50,000 chosen rules.
    for (int area = 1; area <= kAreas; ++area)
        choice.areaIds.push_back(area);
    for (int company = 1; company <= kCompanies; ++company)
        choice.logisticIds.push_back(company);
    choice.beginWeight = 0;
    choice.endWeight = 1000;
    choice.anyPeriod = false;
    choice.period = orva::FeePeriod{"2026-01-01 00:00:00", "2026-01-31 23:59:59"};
    return choice;
}

// February sits between the January and March rules the fill inserts, so moving the January rules
// to it should clash with nothing; any conflict found marks the run as failed.
const orva::FeePeriod kNewPeriod{"2026-02-01 00:00:00", "2026-02-28 23:59:59"};

void BM_PeriodConflictsOneQuery(benchmark::State &state)
{
    const auto choice = Choice();
    for (auto _ : state) {
        const auto conflicts = orva::FeeRuleStore::PeriodConflicts(orva::FeeRuleKind::Fee, choice, kNewPeriod);
        if (!conflicts.empty())
            state.SkipWithError("unexpected conflict");
    }
    // 5,000 × 10 = 50,000, the number of rules each iteration tests.
    state.counters["rules"] = kAreas * kCompanies;
}

// One query per changed rule: read the chosen rules, then test each against the others of its
// area and company with the new period.
void BM_PeriodConflictsQueryPerRule(benchmark::State &state)
{
    const auto choice = Choice();
    for (auto _ : state) {
        // Reads the chosen rules with the same selection the one-query path uses, so both
        // benchmarks test the same 50,000 rows.
        orva::QueryGuard chosen = orva::OpenSQL("select RecID,AreaID,LogisticID,BeginWeight,EndWeight from G_Cfg_LogisticFee where " +
                                                orva::FeeRuleStore::ChoiceSql(orva::FeeRuleKind::Fee, choice));
        orva::Dataset &rows = chosen.dataset();
        int conflicts = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // The span keeps each rule's own weights but takes the new period, so the clash test
            // asks whether another rule overlaps it in both weight and February.
            const orva::FeeRuleSpan span{rows.FieldByName("BeginWeight").AsFloat(), rows.FieldByName("EndWeight").AsFloat(),
                                         kNewPeriod};
            // RecID <> keeps a rule from clashing with itself, and limit 1 stops each of the
            // 50,000 round trips at the first hit.
            orva::QueryGuard hit = orva::OpenSQL(
                "select RecID from G_Cfg_LogisticFee where AreaID = " + rows.FieldByName("AreaID").AsString() +
                " and LogisticID = " + rows.FieldByName("LogisticID").AsString() + " and RecID <> " +
                rows.FieldByName("RecID").AsString() + " and " + orva::FeeRuleOverlap::ClashSql(span, "BeginWeight", "EndWeight") +
                " limit 1");
            conflicts += hit.dataset().IsEmpty() ? 0 : 1;
        }
        if (conflicts != 0)
            state.SkipWithError("unexpected conflict");
    }
    state.counters["rules"] = kAreas * kCompanies;
}

BENCHMARK(BM_PeriodConflictsOneQuery)->Unit(benchmark::kMillisecond)->Iterations(5);
// One iteration only, since each pass sends 50,001 queries.
BENCHMARK(BM_PeriodConflictsQueryPerRule)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a string
    // literal.
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=256M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        {
            // The admin connection has no database and closes at the end of this scope, after
            // creating the database that service then opens.
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_freightperiod", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_freightperiod"));
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 5,000 areas × 10 companies × 2 dated rules…\n";
        service.ExecSQL("INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) SELECT seq, CONCAT('物流', seq), "
                        "CONCAT('L', seq), seq FROM seq_1_to_10", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName,Country) SELECT seq, 1, "
                        "CONCAT('省', seq), '', '' FROM seq_1_to_5000", 0, 0);
        // Cross join of 5,000 areas × 10 companies × 2 dated rows inserts 100,000 rules, half of
        // them January.
        service.ExecSQL("INSERT INTO G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2,begintime,endtime) "
                        "SELECT c.seq, a.seq, 0, 1000, 1000, 10, 1000, 5, m.b, m.e FROM seq_1_to_5000 a JOIN seq_1_to_10 c "
                        "JOIN (SELECT '2026-01-01 00:00:00' AS b, '2026-01-31 23:59:59' AS e UNION ALL "
                        "SELECT '2026-03-01 00:00:00', '2026-03-31 23:59:59') m",
                        0, 0);
        // Refreshes the table statistics after the bulk fill, before any query is timed.
        orva::host::QueryRows(service, "ANALYZE TABLE G_Cfg_LogisticFee");

        orva::Session session;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().environment = &session;

        benchmark::RunSpecifiedBenchmarks();
        orva::Host() = orva::HostRecord();
    }
    // Runs after the server's scope has closed, so the data folder is removed once the server
    // object is gone.
    std::filesystem::remove_all(folder);
    return 0;
}
