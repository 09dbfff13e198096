// The order search panel at size, in a private MariaDB server.
//
//   bench_searchpanel --benchmark_format=console
//
// 500,000 orders (one goods line each, over a year) and 200,000 goods, 50,000 of them numbered
// "HOT…". A search with six items of different kinds — 50 comma-separated order-number values,
// 10 checked carriers, a one-day order-time range, an amount range, 100 goods and a goods keyword —
// builds its condition, then shows the first page. A keyword matching 50,000 goods is refused after
// reading limit + 1 rows, side by side with reading every match and counting them.
#include "filters/filtercheckerror.h"
#include "filters/filterinfo.h"
#include "filters/filteritembase.h"
#include "filters/filterpanel.h"
#include "filters/form_tradefilterlist.h"
#include "filters/textfilter.h"

#include "data/dataroutines.h"
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "host/local/localstore.h"
#include "listview/commonlistview.h"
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

// Set only while the benchmarks run. It points at the form living in main.
orva::TForm_TradeFilterList *g_form = nullptr;
// Limit passed to ReadKeywordGoods and compared against in the read-every-match benchmark.
constexpr long long kLimit = 200;

// Find's result is dereferenced unchecked, so every name passed must exist in the panel.
orva::TFilterItemBase &Item(const std::string &name)
{
    return *g_form->Panel().Info().Find(name);
}

void SetSixItems()
{
    // Fifty comma-separated values alternating "2026" and "DD", beginning "2026,DD,2026".
    std::string values;
    for (int i = 0; i < 50; ++i)
        values += (i ? "," : "") + std::string(i % 2 ? "DD" : "2026");
    // ApplyState takes the item's JSON state and its list of checked values.
    Item("订单编号").ApplyState({"{\"text\":\"" + values + "\"}", {}});
    // Carriers 1 to 10 of the 12 that main inserts.
    Item("物流公司").ApplyState({"{}", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}});
    Item("下单时间").ApplyState({R"({"start":"2026-06-01 00:00:00","end":"2026-06-01 00:00:00"})", {}});
    Item("货品金额").ApplyState({R"({"min":"10","max":"900"})", {}});
    std::vector<std::string> goods;
    for (int g = 0; g < 100; ++g)
        goods.push_back(std::to_string(7086 + g * 14) + ",0,0,1"); // goods of that day's orders
    Item("包含任一货品").ApplyState({"{}", goods});
    // HOT007100 is goods 7100 of the fill, whose numbers are padded to six digits.
    Item("货品编号[#_#]模糊").ApplyState({R"({"text":"HOT007100"})", {}});
}

void BM_SixItemCondition(benchmark::State &state)
{
    // The items are set outside the timed loop, so only building the condition is measured. The
    // counter keeps the last condition's length.
    SetSixItems();
    std::size_t length = 0;
    for (auto _ : state)
        length = g_form->Panel().Info().Condition().size();
    state.counters["condition_chars"] = static_cast<double>(length);
}
BENCHMARK(BM_SixItemCondition)->Unit(benchmark::kMillisecond);

void BM_SixItemSearchFirstPage(benchmark::State &state)
{
    // Each click builds the condition and loads the first page. The counter shows the list's rows
    // after the last search.
    SetSixItems();
    for (auto _ : state)
        g_form->Panel().btnSearchClick();
    state.counters["rows"] = g_form->List().RowCount();
}
BENCHMARK(BM_SixItemSearchFirstPage)->Unit(benchmark::kMillisecond);

void BM_KeywordRefusedAfterLimitPlusOne(benchmark::State &state)
{
    // Clears the six items left by the earlier benchmarks so the keyword stands alone.
    g_form->Panel().Info().Reset();
    orva::TFilterItemBase &keyword = Item("货品编号[#_#]模糊");
    // "HOT" matches all 50,000 goods numbered HOT000001 to HOT050000.
    keyword.ApplyState({R"({"text":"HOT"})", {}});
    int refused = 0;
    for (auto _ : state) {
        try {
            keyword.Condition();
        } catch (const orva::TFilterCheckError &) {
            ++refused;
        }
    }
    // 1 only if every iteration threw TFilterCheckError.
    state.counters["refused"] = refused == static_cast<int>(state.iterations()) ? 1 : 0;
    // Reads once, outside the timing, to report how many rows the limited read returns.
    state.counters["rows_read"] = static_cast<double>(orva::ReadKeywordGoods("GoodsNO", "HOT", false, kLimit).size());
}
BENCHMARK(BM_KeywordRefusedAfterLimitPlusOne)->Unit(benchmark::kMillisecond);

void BM_KeywordReadingEveryMatch(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // No limit here, so every match is read before RecordCount counts it.
        orva::QueryGuard query = orva::OpenSQL(orva::KeywordGoodsSql("GoodsNO", "HOT", false));
        rows = query.dataset().RecordCount();
        // The comparison stands for the limit check and is kept from being optimised away.
        benchmark::DoNotOptimize(rows > kLimit);
    }
    state.counters["rows_read"] = rows;
}
BENCHMARK(BM_KeywordReadingEveryMatch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, so that the form can be built without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=512M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_searchpanel", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_searchpanel"));
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 200,000 goods and 500,000 orders…\n";
        // Goods 1 to 50,000 get HOT plus six digits, and the rest G plus seven. ON DUPLICATE KEY
        // UPDATE overwrites GoodsNO for any ID the schema already holds.
        service.ExecSQL("INSERT INTO G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,bMultiSpec) SELECT seq, "
                        "IF(seq <= 50000, CONCAT('HOT', LPAD(seq, 6, '0')), CONCAT('G', LPAD(seq, 7, '0'))), "
                        "CONCAT('货品', seq), 0 FROM seq_1_to_200000 ON DUPLICATE KEY UPDATE GoodsNO = VALUES(GoodsNO)",
                        0, 0);
        // Twelve carriers, so the search's ten checked ones leave two out.
        service.ExecSQL("INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) SELECT seq, "
                        "CONCAT('物流', seq), CONCAT('L', seq), seq FROM seq_1_to_12", 0, 0);
        // Order times step 63 s: 500,000 * 63 s is about 364.6 days from 2026-01-01. GoodsTotal
        // cycles 0 to 999, and LogisticID cycles 1 to 12.
        service.ExecSQL("INSERT INTO G_Trade_TradeList(TradeID,TradeNO,ShopID,Province,City,TradeTime,GoodsTotal,"
                        "LogisticID,CustomerName) SELECT seq, CONCAT('DD2026', LPAD(seq, 7, '0')), seq % 5 + 1, '浙江省', "
                        "'杭州市', DATE_ADD('2026-01-01 00:00:00', INTERVAL seq * 63 SECOND), seq % 1000, seq % 12 + 1, "
                        "CONCAT('客户', seq % 9000) FROM seq_1_to_500000", 0, 0);
        // GoodsID seq % 200000 + 1 puts each goods item in two or three orders.
        service.ExecSQL("INSERT INTO G_Trade_GoodsList(TradeID,GoodsID,SpecID,bFit,SellCount,ClassID) SELECT seq, "
                        "seq % 200000 + 1, 0, 0, 1, seq % 20 FROM seq_1_to_500000", 0, 0);
        orva::host::QueryRows(service, "ANALYZE TABLE G_Trade_TradeList, G_Trade_GoodsList, G_Goods_GoodsList");

        // The local store file lives in the temp folder removed at the end.
        auto local = orva::host::OpenLocalStore(folder + "/local.db");
        orva::LocalData localData;
        localData.connection = local.get();
        orva::host::CachedTables cache(service);
        orva::Session session;
        session.operatorName = "bench";
        // The host record is filled before the form is built and cleared after the form's scope
        // ends.
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;
        orva::Host().localData = &localData;
        {
            // Scoped so the form is destroyed before the host record is cleared and the service,
            // cache and session go away.
            orva::TForm_TradeFilterList form(nullptr);
            // Shown once. All four benchmarks share this form and its panel state, running in
            // registration order.
            form.FormShow();
            g_form = &form;
            benchmark::RunSpecifiedBenchmarks();
            g_form = nullptr;
        }
        orva::Host() = orva::HostRecord();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
