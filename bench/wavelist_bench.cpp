// Reading one page of the wave-scheme list: 1,000 schemes (the tenth page) of 20,000, each with its
// exclusion and filter texts. The list reads the page with one statement; the baseline reads the
// page's ids and then each scheme with its own statement, as a list filled row by row would. Both
// run through the host data service on the same private MariaDB database, interleaved in one run.
//
//   bench_wavelist --benchmark_format=console
//
// The closing line gives the ratio of the mean times.
#include "data/dataroutines.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "session/hostrecord.h"
#include "wave/waveschemastore.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPageSize = 1000;
constexpr int kPageOffset = 9000;
constexpr const char *kColumns = "WaveSchemaId,WaveSchemaName,PRI,bSameShop,bSamelogistic,bSepSkusNum,SingleSkuTotal,"
                                 "MultiSkusTotal,bRestGenerate,ExSkusDesc,FilterDesc,CreateTime";

struct Timing
{
    double seconds = 0;
    long long iterations = 0;
};
Timing g_timings[2]; // 0: one statement per id, 1: one statement per page

// Reads every cell of the dataset, as filling the list does; returns the rows read.
long long ReadAll(orva::Dataset &rows)
{
    long long count = 0;
    std::size_t bytes = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        for (int i = 0; i < rows.FieldCount(); ++i)
            bytes += rows.FieldAt(i).AsString().size();
        ++count;
    }
    benchmark::DoNotOptimize(bytes);
    return count;
}

long long ReadPageInOneStatement()
{
    orva::QueryGuard page = orva::OpenSQL(orva::WaveSchemaStore::ListSql(std::string()) + " limit " +
                                          std::to_string(kPageOffset) + "," + std::to_string(kPageSize));
    return ReadAll(page.dataset());
}

long long ReadPageOneStatementPerId()
{
    std::vector<long long> ids;
    {
        orva::QueryGuard page = orva::OpenSQL("select WaveSchemaId from G_Cfg_WaveSchema order by CreateTime desc,"
                                              "WaveSchemaId desc limit " + std::to_string(kPageOffset) + "," +
                                              std::to_string(kPageSize));
        orva::Dataset &rows = page.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            ids.push_back(rows.FieldAt(0).AsInteger());
    }
    long long count = 0;
    for (const long long id : ids) {
        orva::QueryGuard row = orva::OpenSQL(std::string("select ") + kColumns +
                                             " from G_Cfg_WaveSchema where WaveSchemaId = " + std::to_string(id));
        count += ReadAll(row.dataset());
    }
    return count;
}

// Each iteration reads the page both ways back to back (in alternating order), so that a burst of
// load on the machine weighs on both alike; the two ways are timed apart.
void BM_WaveListPage(benchmark::State &state)
{
    long long rows[2] = {0, 0};
    long long round = 0;
    for (auto _ : state) {
        for (int step = 0; step < 2; ++step) {
            const int way = (round + step) % 2;
            const auto started = std::chrono::steady_clock::now();
            rows[way] = way == 1 ? ReadPageInOneStatement() : ReadPageOneStatementPerId();
            g_timings[way].seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            ++g_timings[way].iterations;
        }
        ++round;
    }
    if (rows[0] != kPageSize || rows[1] != kPageSize)
        state.SkipWithError(("rows read: " + std::to_string(rows[1]) + " / " + std::to_string(rows[0])).c_str());
    state.counters["one_statement_ms"] = g_timings[1].iterations ? 1000 * g_timings[1].seconds / g_timings[1].iterations : 0;
    state.counters["per_id_ms"] = g_timings[0].iterations ? 1000 * g_timings[0].seconds / g_timings[0].iterations : 0;
}

BENCHMARK(BM_WaveListPage)->Unit(benchmark::kMillisecond)->Iterations(20);

void Fill(orva::host::MariaDbDataService &service)
{
    // 20,000 schemes created one minute apart, with texts of the length the editor builds.
    service.ExecSQL(
        "INSERT INTO G_Cfg_WaveSchema(WaveSchemaName,PRI,bSameShop,bSepSkusNum,SingleSkuTotal,MultiSkusTotal,"
        "bRestGenerate,ExSkusKindGT,FilterWarehouse,FilterShop,FilterLogistic,FilterGoodsKindsMin,FilterGoodsKindsMax,"
        "ExSkusDesc,FilterDesc,ExtendedSwitch,CreateTime) "
        "SELECT CONCAT('波次策略', s.seq), s.seq % 20, s.seq % 2, 1, 100 + s.seq % 100, 30 + s.seq % 30, s.seq % 2, "
        "s.seq % 6, '1,2', '1,2,3', '1', 1, 1 + s.seq % 5, "
        "CONCAT('货品种类超过', s.seq % 6, ' 无物流单号 订单标记 包含客服备注 包含无货位货品 库区：无'), "
        "CONCAT(' 仓库:上海华东仓,广州华南仓 店铺:晨光家居淘宝店,晨光天猫旗舰店,晨光京东自营店 物流:顺丰速运 货品种类:1-', "
        "1 + s.seq % 5, ' 地址省份:上海市,江苏省,浙江省 店铺类型：淘宝,天猫 库区：无'), '0000000000', "
        "DATE_ADD('2026-01-01 00:00:00', INTERVAL s.seq MINUTE) FROM seq_1_to_20000 s",
        0, 0);
    orva::host::QueryRows(service, "ANALYZE TABLE G_Cfg_WaveSchema");
}

} // namespace

int main(int argc, char **argv)
{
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
            admin.ExecSQL("CREATE DATABASE bench_wavelist", 0, 0);
        }
        auto service = std::make_unique<orva::host::MariaDbDataService>(server.RootConnection("bench_wavelist"));
        orva::host::ApplyShopSchema(*service);
        std::cerr << "filling bench_wavelist: 20,000 wave schemes…\n";
        Fill(*service);
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().environment = &session;
        orva::Host().dataService = service.get();

        benchmark::RunSpecifiedBenchmarks();

        if (g_timings[0].iterations > 0 && g_timings[1].iterations > 0) {
            const double perId = g_timings[0].seconds / g_timings[0].iterations;
            const double onePage = g_timings[1].seconds / g_timings[1].iterations;
            std::cout << "wave list page of 1,000 schemes of 20,000: " << onePage * 1000 << " ms in one statement, "
                      << perId * 1000 << " ms with one statement per id, ratio " << perId / onePage << "\n";
        }
        orva::Host() = orva::HostRecord();
        service.reset();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
