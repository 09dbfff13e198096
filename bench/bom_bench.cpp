// Bills of materials at size, in a private MariaDB server, each beside the one-by-one way it
// replaces.
//
//   bench_bom --benchmark_format=console
//
// "计算可生产量": 1,000 listed items × 10 materials over 500,000 stock rows (10,000 goods in 50
// warehouses, every fifth kept aside), in one query against one query per item; both give the same
// figures (checked before timing). Import: 5,000 bills of one product and 10 materials from one
// .xlsx read, checked and written in one batch, against the same sheets written with one statement
// (and one goods lookup) per row.
#include "data/dataroutines.h"
#include "goods/bomliststore.h"
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "import/bomimport.h"
#include "import/workbook.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

orva::host::MariaDbDataService *g_service = nullptr;
std::string g_book;
// Must equal the number of goods main inserts (GoodsNO M1 to M10000), because GoodsNo wraps its
// index modulo this value.
constexpr int kGoods = 10000;
// Must equal the number of items main seeds, since ListedItems asks for BOMIDs 1 to this value.
constexpr int kItems = 1000;
constexpr int kBills = 5000;
// The materials sheet gets kBills × kMaterialsPerBill = 50,000 rows.
constexpr int kMaterialsPerBill = 10;

// Returns the ids 1 to kItems, which are the BOMIDs main inserts into G_Cfg_BOMList.
std::vector<long long> ListedItems()
{
    std::vector<long long> ids;
    for (int id = 1; id <= kItems; ++id)
        ids.push_back(id);
    return ids;
}

// Calls ProducibleCountOf once per id. An id whose result is empty is left out of the map, so the
// equality check in main also requires both ways to report the same set of ids.
std::map<long long, long long> ItemByItem(const std::vector<long long> &ids)
{
    std::map<long long, long long> counts;
    for (const long long id : ids)
        if (const auto count = orva::bom::ProducibleCountOf(id))
            counts[id] = *count;
    return counts;
}

void BM_ProducibleOneQuery(benchmark::State &state)
{
    // The id list is built before the timed loop, so only the query is measured. DoNotOptimize
    // keeps the result from being discarded.
    const std::vector<long long> ids = ListedItems();
    for (auto _ : state)
        benchmark::DoNotOptimize(orva::bom::ProducibleCounts(ids));
}

void BM_ProducibleQueryPerItem(benchmark::State &state)
{
    const std::vector<long long> ids = ListedItems();
    for (auto _ : state)
        benchmark::DoNotOptimize(ItemByItem(ids));
}

std::string GoodsNo(int bill, int line)
{
    return "M" + std::to_string(1 + (bill * 37 + line * 101) % kGoods);
}

// Writes four sheets whose headings come from TBomImport. Row 0 holds the headings. The item and
// product sheets get one row per bill, in rows 1 to 5000, and the parameter sheet gets headings
// only.
void WriteBomBook(const std::string &path)
{
    lxw_workbook *book = workbook_new(path.c_str());
    lxw_worksheet *items = workbook_add_worksheet(book, "BOM项目");
    lxw_worksheet *products = workbook_add_worksheet(book, "输出产品");
    lxw_worksheet *materials = workbook_add_worksheet(book, "输入材料");
    lxw_worksheet *parameters = workbook_add_worksheet(book, "定制参数");
    // The heading arrays end with a null pointer, which stops the loop. A heading that ends in '*'
    // is written without the '*'.
    const auto headings = [](lxw_worksheet *sheet, const char *const *names) {
        for (lxw_col_t c = 0; names[c]; ++c) {
            std::string name = names[c];
            if (name.back() == '*')
                name.pop_back();
            worksheet_write_string(sheet, 0, c, name.c_str(), nullptr);
        }
    };
    headings(items, orva::TBomImport::kItemHeadings);
    headings(products, orva::TBomImport::kProductHeadings);
    headings(materials, orva::TBomImport::kMaterialHeadings);
    headings(parameters, orva::TBomImport::kParameterHeadings);
    // Advanced once per material line across all bills, so bill b's ten lines sit in rows
    // 10(b−1)+1 to 10b.
    lxw_row_t materialRow = 1;
    for (int bill = 1; bill <= kBills; ++bill) {
        const std::string name = "加工项目" + std::to_string(bill);
        worksheet_write_string(items, lxw_row_t(bill), 0, name.c_str(), nullptr);
        worksheet_write_string(items, lxw_row_t(bill), 1, "批量导入", nullptr);
        worksheet_write_string(products, lxw_row_t(bill), 0, name.c_str(), nullptr);
        // Product goods cycle through P1 to P100, the 100 products main inserts. Bill 1 gives P2,
        // and bill 100 gives P1.
        worksheet_write_string(products, lxw_row_t(bill), 1, ("P" + std::to_string(bill % 100 + 1)).c_str(), nullptr);
        // Column 4 holds the quantity, and columns 2 and 3 stay empty.
        worksheet_write_string(products, lxw_row_t(bill), 4, "1", nullptr);
        for (int line = 0; line < kMaterialsPerBill; ++line, ++materialRow) {
            worksheet_write_string(materials, materialRow, 0, name.c_str(), nullptr);
            worksheet_write_string(materials, materialRow, 1, GoodsNo(bill, line).c_str(), nullptr);
            worksheet_write_string(materials, materialRow, 4, std::to_string(1 + line % 4).c_str(), nullptr);
        }
    }
    // The file exists on disk only after this call, so it must come before any Workbook::Open of
    // g_book.
    workbook_close(book);
}

// Empties, in one multi-statement call, every table either import writes to. This includes the
// seeded items, so it is only safe to run after the producible benchmarks.
void ClearBoms()
{
    g_service->ExecSQL("delete from G_Cfg_BOMList;delete from G_P_BOMFrom;delete from G_P_BOM2;"
                       "delete from G_P_BomCustomField;delete from G_Cfg_BomLog",
                       0, 0);
}

// The timed part covers opening the workbook, reading the sheets, checking and writing. Clearing
// runs with timing paused, so each iteration starts from empty bill tables.
void BM_ImportBomOneBatch(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClearBoms();
        state.ResumeTiming();
        const orva::workbook::Workbook book = orva::workbook::Workbook::Open(g_book);
        orva::TBomImport import(-1);
        // The parameter sheet is kept in a named Dataset because Check takes its address. The
        // other three sheets are passed as temporaries.
        const orva::Dataset parameters = book.ReadSheet("定制参数");
        import.Check(book.ReadSheet("BOM项目"), book.ReadSheet("输出产品"), book.ReadSheet("输入材料"), &parameters);
        import.Write();
        // A bill that is not accepted marks the run as an error, so a partial import is not
        // reported as a valid timing.
        if (import.AcceptedBills() != kBills)
            state.SkipWithError("not every bill was accepted");
    }
}

// Returns the text at a physical row and column, or an empty string when the cell holds no value.
std::string Cell(const orva::Dataset &sheet, int row, int column)
{
    const auto &value = sheet.PhysicalRow(row)[static_cast<std::size_t>(column)];
    return value ? *value : std::string();
}

// The same sheets written row by row: a new id and an insert per item, a goods lookup and an
// insert per product and material line, a log row per item.
void ImportRowByRow()
{
    const orva::workbook::Workbook book = orva::workbook::Workbook::Open(g_book);
    const orva::Dataset items = book.ReadSheet("BOM项目");
    const orva::Dataset products = book.ReadSheet("输出产品");
    const orva::Dataset materials = book.ReadSheet("输入材料");
    // Maps each item name to the BOMID created for it. Product and material rows find their bill
    // through column 0.
    std::map<std::string, std::string> ids;
    for (int row = 0; row < items.PhysicalRowCount(); ++row) {
        const std::string name = Cell(items, row, 0);
        // Makes one id-generation call per item, on top of the two inserts that follow.
        const std::string id = orva::CreateIDByName("G_Cfg_BOMList", "BOMID");
        ids[name] = id;
        g_service->ExecSQL("insert into G_Cfg_BOMList(BOMID,ItemName,Summary,RegOperator,RegTime) values(" + id + ",'" +
                               name + "','批量导入','bench',Now())",
                           0, 0);
        g_service->ExecSQL("insert into G_Cfg_BomLog(BomID,Operator,LogDetail,LogTime) values(" + id +
                               ",'bench','BOM项目：新增系统编号为" + id + "记录',Now())",
                           0, 0);
    }
    // For each row of a product or material sheet, runs one goods lookup by the GoodsNO in column
    // 1 and one insert. The columns are bill id, goods id, SpecID 0, unit, quantity from column 4,
    // then the sheet-specific tail. For 5,000 product rows and 50,000 material rows, that is
    // 110,000 round trips.
    const auto lines = [&ids](const orva::Dataset &sheet, const std::string &table, const std::string &fields,
                              const std::string &tail) {
        for (int row = 0; row < sheet.PhysicalRowCount(); ++row) {
            const std::string goods = orva::host::QueryScalar(
                *g_service, "select GoodsID from G_Goods_GoodsList where GoodsNO='" + Cell(sheet, row, 1) + "'");
            g_service->ExecSQL("insert into " + table + "(" + fields + ") values(" + ids[Cell(sheet, row, 0)] + "," +
                                   goods + ",0,'个'," + Cell(sheet, row, 4) + tail + ")",
                               0, 0);
        }
    };
    // The tail fills CostRate 1 and an empty Remark.
    lines(products, "G_P_BOM2", "BOMID,GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark", ",1,''");
    // The tail fills an empty Remark, an empty GoodsCountExpr and bExpr 0.
    lines(materials, "G_P_BOMFrom", "BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr", ",'','',0");
}

void BM_ImportBomStatementPerRow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClearBoms();
        state.ResumeTiming();
        ImportRowByRow();
    }
}

// The iteration counts are fixed. The statement-per-row import runs once because one pass already
// issues over 125,000 statements.
BENCHMARK(BM_ProducibleOneQuery)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProducibleQueryPerItem)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportBomOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportBomStatementPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object lives for the whole run. The offscreen platform means no display
    // is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the XXXXXX. The directory holds the server's data and the workbook, and is
    // removed at the end.
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        // Flushing the log at commit time 0 keeps commit cost out of the timings.
        // lower-case-table-names=1 lets names such as g_stock_spec and G_Goods_GoodsList resolve
        // regardless of case. The 64 MB packet limit allows the large batch statements.
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=256M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1", "--max-allowed-packet=64M"});
        server.Start(60);
        {
            // The admin connection is scoped so it closes once the database exists.
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_bom", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_bom"));
        g_service = &service;
        // Creates the shop tables in bench_bom before the fill statements use them.
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 10,000 goods, 50 warehouses, 500,000 stock rows, 1,000 items × 10 materials…\n";
        // seq_1_to_N are MariaDB sequence tables. Goods M1 to M10000 get GoodsIDs 1001 to 11000,
        // and warehouses whose number is a multiple of 5 get type 2. Stock for goods g in
        // warehouse w is (7g + 13w) % 500, so g=1, w=1 gives 20. A material line gets quantity 0
        // when (i + l) % 97 = 0: for example i=96, l=1.
        service.ExecSQL("insert into G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,Unit) select 1000+seq, concat('M',seq), "
                        "concat('原料',seq), '个' from seq_1_to_10000;"
                        "insert into G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,Unit) select 20000+seq, concat('P',seq), "
                        "concat('成品',seq), '个' from seq_1_to_100;"
                        "insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName,WarehouseType) select seq, "
                        "concat('仓库',seq), IF(seq % 5 = 0, 2, seq % 2) from seq_1_to_50;"
                        "insert into g_stock_spec(WarehouseID,GoodsID,SpecID,Stock) select w.seq, 1000+g.seq, 0, "
                        "(g.seq * 7 + w.seq * 13) % 500 from seq_1_to_50 w, seq_1_to_10000 g;"
                        "insert into G_Cfg_BOMList(BOMID,ItemName) select seq, concat('项目',seq) from seq_1_to_1000;"
                        "insert into G_P_BOMFrom(BOMID,GoodsID,SpecID,GoodsCount) select i.seq, "
                        "1001 + (i.seq * 37 + l.seq * 101) % 10000, 0, IF((i.seq + l.seq) % 97 = 0, 0, 1 + l.seq % 5) "
                        "from seq_1_to_1000 i, seq_1_to_10 l",
                        0, 0);
        // Statistics as a server that has run a while holds them.
        orva::host::QueryScalar(service, "ANALYZE TABLE g_stock_spec, G_P_BOMFrom, G_Cfg_WareHouseList, G_Goods_GoodsList");
        g_book = folder + "/bom.xlsx";
        // The workbook is written once, and each import iteration reopens it.
        WriteBomBook(g_book);

        // The bom routines and the import reach the database, table cache and session through
        // Host(), so these must be set before the check and the benchmarks.
        orva::host::CachedTables cache(service);
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;

        // Compares both ways once, untimed. A mismatch is printed but does not stop the run.
        const auto together = orva::bom::ProducibleCounts(ListedItems());
        const auto apart = ItemByItem(ListedItems());
        long long zeros = 0;
        for (const auto &[id, count] : together)
            zeros += count == 0;
        std::cerr << (together == apart ? "producible figures agree" : "PRODUCIBLE FIGURES DIFFER") << " ("
                  << together.size() << " items, " << zeros << " at 0)\n";
        g_service->ExecSQL("delete from G_Cfg_BOMList;delete from G_P_BOMFrom", 0, 0);
        // Puts the 1,000 items and 10,000 material lines back exactly as filled, with the same
        // statements, before anything is timed.
        g_service->ExecSQL("insert into G_Cfg_BOMList(BOMID,ItemName) select seq, concat('项目',seq) from seq_1_to_1000;"
                           "insert into G_P_BOMFrom(BOMID,GoodsID,SpecID,GoodsCount) select i.seq, "
                           "1001 + (i.seq * 37 + l.seq * 101) % 10000, 0, IF((i.seq + l.seq) % 97 = 0, 0, 1 + l.seq % 5) "
                           "from seq_1_to_1000 i, seq_1_to_10 l",
                           0, 0);

        // By default benchmarks run in registration order, so the producible ones read the seeded
        // bills before the imports clear them.
        benchmark::RunSpecifiedBenchmarks();
        // Resets Host() before the service, cache and session leave scope, so it holds no pointers
        // to them afterwards.
        orva::Host() = orva::HostRecord();
    }
    // Runs after the server block closes, so the server has stopped before its data directory is
    // removed.
    std::filesystem::remove_all(folder);
    return 0;
}
