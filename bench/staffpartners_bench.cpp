// Staff import and business-unit deletion at size, in a private MariaDB server, side by side with
// the one-statement-per-row way each replaces.
//
//   bench_staffpartners --benchmark_format=console
//
// Import: 20,000 staff lines of one .xlsx read, checked and written (names, departments, pinyin
// codes, a log line each) as one batch, against the same lines written with one INSERT round trip
// per line. Deletion: 1,000 selected units, every third booked in g_money_inout or g_money_due
// (1,000,000 rows each), decided with two queries for the selection against two queries per unit.
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "import/form_newstafflistbyexcel.h"
#include "import/workbook.h"
#include "import/workbookimport.h"
#include "partners/btypeliststore.h"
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

// Set in main before any benchmark runs and pointing at a service that lives only inside main's
// inner block; every helper here sends its SQL through it.
orva::host::MariaDbDataService *g_service = nullptr;
std::string g_book;
// Data rows written to the workbook below its heading row, and the count every batch write must
// report.
constexpr int kStaff = 20000;
// Unit IDs run from 1 to kUnits, matching the seq_1_to_1000 insert in ResetUnits.
constexpr int kUnits = 1000;

// Builds the .xlsx with libxlsxwriter: one sheet whose name ReadAndCheck asks for (with a trailing
// $), eight headings in row 0, then kStaff data rows; columns 4, 5 and 7 stay empty.
void WriteStaffBook(const std::string &path)
{
    lxw_workbook *book = workbook_new(path.c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "员工信息");
    const char *headings[] = {"员工姓名", "工号", "部门", "手机", "电话", "身份证号", "地址", "备注"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headings[c], nullptr);
    const char *given[] = {"伟", "敏", "强", "芳", "洋", "静", "磊", "娜"};
    const char *family[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄"};
    for (int r = 1; r <= kStaff; ++r) {
        // The family and given characters repeat every 64 rows, so the row number is appended to
        // keep each name distinct, e.g. r = 9 gives family[1], given[1] and "9".
        const std::string name = std::string(family[r % 8]) + given[(r / 8) % 8] + std::to_string(r);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 0, name.c_str(), nullptr);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 1, ("E" + std::to_string(r)).c_str(), nullptr);
        // Odd rows get the first department and even rows the second; main inserts both names into
        // G_Cfg_Dept before any import.
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 2, r % 2 ? "客服部" : "仓储部", nullptr);
        // Eleven-digit numbers, e.g. r = 1 gives 13910000001.
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 3, ("139" + std::to_string(10000000 + r)).c_str(), nullptr);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 6, "上海市浦东新区", nullptr);
    }
    // Closing writes the file; nothing is on disk before this call.
    workbook_close(book);
}

// Reopens the workbook on every call, so each timed import pays for reading and checking as well;
// spec is an out-parameter filled with the staff import description that Write needs afterwards.
std::vector<orva::TImportPreviewLine> ReadAndCheck(orva::TImportSpec &spec)
{
    const orva::workbook::Workbook book = orva::workbook::Workbook::Open(g_book);
    const orva::Dataset sheet = book.ReadSheet("员工信息$");
    spec = orva::TForm_NewStaffListByExcel::StaffSpec();
    return orva::TWorkbookImport::Check(sheet, spec);
}

void ClearStaff()
{
    // Both tables are emptied in one call, so the log line written for each staff row does not
    // pile up across runs.
    g_service->ExecSQL("delete from G_Cfg_StaffList;delete from G_Cfg_StaffList_Log", 0, 0);
}

void BM_ImportStaffOneBatch(benchmark::State &state)
{
    for (auto _ : state) {
        // Emptying is kept out of the timing, and it has to come before ReadAndCheck, which then
        // checks against an empty staff table.
        state.PauseTiming();
        ClearStaff();
        state.ResumeTiming();
        orva::TImportSpec spec;
        std::vector<orva::TImportPreviewLine> lines = ReadAndCheck(spec);
        int written = 0;
        orva::TWorkbookImport::Write(lines, spec, &written);
        // A shortfall marks the benchmark as failed instead of reporting the time of a partial
        // write.
        if (written != kStaff)
            state.SkipWithError("not every line was written");
    }
}

void BM_ImportStaffRoundTripPerRow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClearStaff();
        state.ResumeTiming();
        orva::TImportSpec spec;
        const std::vector<orva::TImportPreviewLine> lines = ReadAndCheck(spec);
        // One ExecSQL, and so one round trip, per checked line, with InsertSql given a one-element
        // list each time; no written count is checked on this path.
        for (const orva::TImportPreviewLine &line : lines)
            g_service->ExecSQL(orva::TForm_NewStaffListByExcel::InsertSql({line}), 0, 0);
    }
}

// The writing alone, the lines read and checked once beforehand.
void BM_WriteStaffOneBatch(benchmark::State &state)
{
    ClearStaff(); // the names must be new when the lines are checked
    orva::TImportSpec spec;
    // Checked once, untimed, against the empty table; every run below reuses these lines.
    const std::vector<orva::TImportPreviewLine> checked = ReadAndCheck(spec);
    for (auto _ : state) {
        state.PauseTiming();
        ClearStaff();
        // A fresh copy per run, made while timing is paused, so each Write starts from the same
        // checked lines whatever it does to the vector it is given.
        std::vector<orva::TImportPreviewLine> lines = checked;
        state.ResumeTiming();
        int written = 0;
        orva::TWorkbookImport::Write(lines, spec, &written);
        if (written != kStaff)
            state.SkipWithError("not every line was written");
    }
}

void BM_WriteStaffRoundTripPerRow(benchmark::State &state)
{
    ClearStaff();
    orva::TImportSpec spec;
    // Here the lines stay const and are reused directly, since the loop only reads them.
    const std::vector<orva::TImportPreviewLine> lines = ReadAndCheck(spec);
    for (auto _ : state) {
        state.PauseTiming();
        ClearStaff();
        state.ResumeTiming();
        for (const orva::TImportPreviewLine &line : lines)
            g_service->ExecSQL(orva::TForm_NewStaffListByExcel::InsertSql({line}), 0, 0);
    }
}

void ResetUnits()
{
    // Restores all 1,000 units, named 单位1 to 单位1000, and empties the key log, so each deletion run
    // starts from the same units and writes its log rows afresh.
    g_service->ExecSQL("delete from G_Cfg_bTypeList;delete from G_Sys_Keylog;"
                       "insert into G_Cfg_bTypeList(bTypeID,Name) select seq, concat('单位', seq) from seq_1_to_1000",
                       0, 0);
}

// The selection handed to both deletion paths: every unit ID with the same name ResetUnits gives
// it, so refusal lines name the units as they are stored.
std::vector<orva::BTypeUnit> Units()
{
    std::vector<orva::BTypeUnit> units;
    for (int id = 1; id <= kUnits; ++id) {
        orva::BTypeUnit unit;
        unit.bTypeId = id;
        unit.name = "单位" + std::to_string(id);
        units.push_back(unit);
    }
    return units;
}

// What deciding unit by unit reports (two queries and a delete per unit).
std::string DeleteUnitByUnit(const std::vector<orva::BTypeUnit> &units)
{
    std::string report;
    for (const orva::BTypeUnit &unit : units) {
        const std::string id = std::to_string(unit.bTypeId);
        std::string reason;
        // g_money_inout is asked first, so a unit booked in both tables gets the first reason; an
        // empty scalar means no booking was found.
        if (!orva::host::QueryScalar(*g_service, "SELECT customerid FROM g_money_inout WHERE customertype = 5 AND customerid = " + id).empty())
            reason = "收支审核或现金银行";
        else if (!orva::host::QueryScalar(*g_service, "SELECT customerid FROM g_money_due WHERE customertype = 5 AND customerid = " + id).empty())
            reason = "明细账或已核账款";
        if (!reason.empty()) {
            // Refusal lines are joined with CRLF, with no trailing separator, in selection order.
            report += (report.empty() ? "" : "\r\n") + orva::BTypeListStore::RefusalLine(unit.name, reason);
            continue;
        }
        // Only unbooked units are deleted, each with its own key-log row in the same ExecSQL.
        g_service->ExecSQL("delete from G_Cfg_bTypeList where bTypeID = " + id + ";insert into G_Sys_Keylog(CreateTime,event,"
                           "Operator) values(now(),'删除其它往来单位：" + unit.name + "','bench')", 0, 0);
    }
    return report;
}

void BM_DeleteUnitsTwoQueries(benchmark::State &state)
{
    const std::vector<orva::BTypeUnit> units = Units();
    for (auto _ : state) {
        state.PauseTiming();
        ResetUnits();
        state.ResumeTiming();
        const orva::BTypeDeleteResult result = orva::BTypeListStore::Delete(units);
        benchmark::DoNotOptimize(result);
    }
}

void BM_DeleteUnitsUnitByUnit(benchmark::State &state)
{
    const std::vector<orva::BTypeUnit> units = Units();
    for (auto _ : state) {
        state.PauseTiming();
        ResetUnits();
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeleteUnitByUnit(units));
    }
}

// Fixed iteration counts keep each database-bound benchmark to a few passes; every pass repeats
// its untimed reset.
BENCHMARK(BM_ImportStaffOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportStaffRoundTripPerRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteStaffOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteStaffRoundTripPerRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteUnitsTwoQueries)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteUnitsUnitByUnit)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the forms need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Lets the benchmark library take its own flags from the command line.
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    // mkdtemp replaces the X's to create a new directory; the server's files and the workbook live
    // there and are removed at the end.
    const std::string folder = mkdtemp(folderTemplate);
    {
        // These options favour bulk-loading speed over durability; lower-case table names make
        // mixed-case names such as G_Cfg_bTypeList and g_money_inout match whatever case the SQL
        // uses.
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=256M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        server.Start(60);
        {
            // A connection with no default database, used only to create the one used from here
            // on; it closes at the end of its block.
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_staffpartners", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_staffpartners"));
        g_service = &service;
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 1,000,000 rows in each money table…\n";
        service.ExecSQL("insert into G_Cfg_Dept(DeptID,DeptName) values(1,'客服部'),(2,'仓储部')", 0, 0);
        // Units 3, 6, 9, … are booked: in g_money_inout when divisible by 6, else in g_money_due.
        service.ExecSQL("insert into g_money_inout(customertype,customerid,Money) select IF(seq % 1000 < 166, 5, 1), "
                        "IF(seq % 1000 < 166, (seq % 166 + 1) * 6, seq % 100000), 1 from seq_1_to_1000000", 0, 0);
        // A third of each thousand rows are type-5 bookings on multiples of 3 from 3 to 999,
        // reaching every such unit, while the inout rows cover multiples of 6 from 6 to 996; so
        // 333 units are refused, and the multiples of 6 get the inout reason because that table is
        // asked first.
        service.ExecSQL("insert into g_money_due(customertype,customerid,Money) select IF(seq % 1000 < 333, 5, 2), "
                        "IF(seq % 1000 < 333, (seq % 333 + 1) * 3, seq % 100000), 1 from seq_1_to_1000000", 0, 0);
        g_book = folder + "/staff.xlsx";
        WriteStaffBook(g_book);

        // The cache, the session and the Host() entries below point at locals of this block;
        // Host() is emptied again before the block ends.
        orva::host::CachedTables cache(service);
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;

        // The two ways of deleting report the same.
        ResetUnits();
        // Each path starts from a fresh reset, so both see the same 1,000 units and the same
        // bookings.
        const std::string batchReport = orva::BTypeListStore::Delete(Units()).ReportText();
        ResetUnits();
        const std::string unitReport = DeleteUnitByUnit(Units());
        // Report lines are counted as newlines plus one, so with the fill above this should print
        // 333.
        std::cerr << (batchReport == unitReport ? "deletion reports agree" : "DELETION REPORTS DIFFER") << " ("
                  << std::count(batchReport.begin(), batchReport.end(), '\n') + 1 << " refused units)\n";

        benchmark::RunSpecifiedBenchmarks();
        // Emptied while the service, cache and session still exist, so no Host() entry is left
        // pointing at a destroyed local.
        orva::Host() = orva::HostRecord();
    }
    // Runs after the block has closed, so the server and its connections are gone before their
    // folder is deleted.
    std::filesystem::remove_all(folder);
    return 0;
}
