// Renaming a top return reason class at size: 1,000,000 history and 200,000 current return bills,
// 2,020 classes (20 top classes with 100 descendants each), 30,000 of the bills in the renamed
// class's subtree. The same rename batch (class, rebuilt full names of the subtree, theCause of
// every bill of the subtree) runs on two databases filled alike in one private MariaDB server:
// one with the CauseID indexes of the shop schema, one with them dropped.
//
//   bench_sellbackreasons --benchmark_format=console
//
// Each iteration renames the class to the other of two names, so every run rewrites all 30,000
// bills. The closing line gives the ratio of the mean times.
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "session/hostrecord.h"
#include "traderules/sellbackreasonstore.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr const char *kTopClass = "10000";

struct Database
{
    std::unique_ptr<orva::host::MariaDbDataService> service;
    double seconds = 0; // measured time of all iterations
    long long iterations = 0;
};
Database g_databases[2]; // 0: without the CauseID indexes, 1: with them

void Fill(orva::host::MariaDbDataService &service)
{
    // Classes numbered n: the renamed top class's subtree first (n 0..100), then the other tops'.
    service.ExecSQL("CREATE TABLE bench_class (n INT NOT NULL PRIMARY KEY, ClassID VARCHAR(64) NOT NULL, "
                    "FatherID VARCHAR(64) NOT NULL, ClassLevel INT NOT NULL, ClassName VARCHAR(100) NOT NULL, "
                    "FullClassName VARCHAR(500) NOT NULL)", 0, 0);
    service.ExecSQL(
        "INSERT INTO bench_class SELECT t.seq * 101, CAST(10000 + t.seq AS CHAR), '', 0, CONCAT('类', 10000 + t.seq), "
        "CONCAT('类', 10000 + t.seq) FROM seq_0_to_19 t;"
        "INSERT INTO bench_class SELECT t.seq * 101 + 1 + c.seq * 10, CONCAT(10000 + t.seq, '.', 10000 + c.seq), "
        "CAST(10000 + t.seq AS CHAR), 1, CONCAT('类', 10000 + t.seq, '.', 10000 + c.seq), "
        "CONCAT('类', 10000 + t.seq, '>>类', 10000 + t.seq, '.', 10000 + c.seq) FROM seq_0_to_19 t, seq_0_to_9 c;"
        "INSERT INTO bench_class SELECT t.seq * 101 + 2 + c.seq * 10 + g.seq, "
        "CONCAT(10000 + t.seq, '.', 10000 + c.seq, '.', 10000 + g.seq), CONCAT(10000 + t.seq, '.', 10000 + c.seq), 2, "
        "CONCAT('类', 10000 + t.seq, '.', 10000 + c.seq, '.', 10000 + g.seq), "
        "CONCAT('类', 10000 + t.seq, '>>类', 10000 + t.seq, '.', 10000 + c.seq, '>>类', 10000 + t.seq, '.', "
        "10000 + c.seq, '.', 10000 + g.seq) FROM seq_0_to_19 t, seq_0_to_9 c, seq_0_to_8 g",
        0, 0);
    service.ExecSQL("INSERT INTO g_Sellback_reasonclass(ClassID,FatherID,ClassLevel,ClassName,OrderPos,FullClassName) "
                    "SELECT ClassID, FatherID, ClassLevel, ClassName, n, FullClassName FROM bench_class", 0, 0);
    // One bill in forty belongs to the renamed subtree: 5,000 current and 25,000 history bills.
    const std::string classOf = " JOIN bench_class c ON c.n = IF(s.seq % 40 = 0, (s.seq DIV 40) % 101, 101 + s.seq % 1919)";
    service.ExecSQL("INSERT INTO G_SellBack_List(CauseID,theCause) SELECT c.ClassID, c.FullClassName FROM "
                    "seq_1_to_200000 s" + classOf, 0, 0);
    service.ExecSQL("INSERT INTO G_SellBack_List_his(CauseID,theCause) SELECT c.ClassID, c.FullClassName FROM "
                    "seq_1_to_1000000 s" + classOf, 0, 0);
    service.ExecSQL("DROP TABLE bench_class", 0, 0);
    for (const char *table : {"g_Sellback_reasonclass", "G_SellBack_List", "G_SellBack_List_his"})
        orva::host::QueryRows(service, std::string("ANALYZE TABLE ") + table);
}

std::string Scalar(orva::host::MariaDbDataService &service, const std::string &sql)
{
    orva::Dataset rows = orva::host::QueryRows(service, sql);
    rows.First();
    return rows.Eof() ? std::string() : rows.FieldAt(0).AsString();
}

void BM_RenameTopClass(benchmark::State &state)
{
    Database &database = g_databases[state.range(0)];
    orva::Host().dataService = database.service.get();
    long long round = 0;
    std::string name;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const std::optional<orva::SellBackReasonClass> current = orva::SellBackReasonStore::Find(kTopClass);
        name = std::string("类10000-") + (++round % 2 ? "甲" : "乙");
        orva::SellBackReasonStore::Update(*current, name, current->orderPos);
        database.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++database.iterations;
    }
    // Every bill of the subtree carries the new top name.
    const std::string rewritten =
        Scalar(*database.service, "SELECT (SELECT COUNT(*) FROM G_SellBack_List WHERE theCause LIKE '" + name
                                      + "%') + (SELECT COUNT(*) FROM G_SellBack_List_his WHERE theCause LIKE '" + name + "%')");
    if (rewritten != "30000")
        state.SkipWithError(("bills rewritten: " + rewritten).c_str());
    state.counters["bills"] = 30000;
}

BENCHMARK(BM_RenameTopClass)->ArgName("CauseID_index")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=512M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        const char *names[2] = {"bench_reasons_plain", "bench_reasons_indexed"};
        for (int index : {1, 0}) {
            {
                orva::host::MariaDbDataService admin(server.RootConnection());
                admin.ExecSQL(std::string("CREATE DATABASE ") + names[index], 0, 0);
            }
            g_databases[index].service = std::make_unique<orva::host::MariaDbDataService>(server.RootConnection(names[index]));
            orva::host::MariaDbDataService &service = *g_databases[index].service;
            orva::host::ApplyShopSchema(service);
            if (index == 0)
                service.ExecSQL("ALTER TABLE G_SellBack_List DROP INDEX ix_sellback_list_cause;"
                                "ALTER TABLE G_SellBack_List_his DROP INDEX ix_sellback_list_his_cause", 0, 0);
            std::cerr << "filling " << names[index] << ": 2,020 classes, 200,000 + 1,000,000 bills…\n";
            Fill(service);
        }
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().environment = &session;

        benchmark::RunSpecifiedBenchmarks();

        if (g_databases[0].iterations > 0 && g_databases[1].iterations > 0) {
            const double plain = g_databases[0].seconds / g_databases[0].iterations;
            const double indexed = g_databases[1].seconds / g_databases[1].iterations;
            std::cout << "rename of a top class with 100 descendants and 30,000 bills: " << indexed * 1000
                      << " ms with the CauseID index, " << plain * 1000 << " ms without, ratio " << plain / indexed
                      << "\n";
        }
        orva::Host() = orva::HostRecord();
        for (Database &database : g_databases)
            database.service.reset();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
