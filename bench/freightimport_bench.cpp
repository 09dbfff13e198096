// The combined freight fee import at 500 areas × 20 companies = 10,000 fee rows and 2,000
// supplementary rows: the import as the screen and orva-cfg run it (areas, companies and stored
// rules read once, every row checked in memory, one batch for every write and log) against a
// lookup and a statement per row (no checks at all, which only favours it). Each runs on its own
// database, filled alike, in one private MariaDB server; the rules written must be the same. Then
// the import runs again on its database (every fee row an update), and once more with one row the
// database refuses, which must be named while the others are written.
//
//   bench_freightimport --benchmark_format=console
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "core/sqlquote.h"
#include "freight/freightcombinedimport.h"
#include "freight/freightimportsql.h"
#include "orva/dataset.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Matches the 500 cities Fill inserts.
constexpr int kAreas = 500;
// Matches the 20 companies Fill inserts, LogisticID 1 to 20.
constexpr int kCompanies = 20;
constexpr int kExtraCompanies = 4; // 500 × 4 = 2,000 supplementary rows
// The fee template Fill inserts. The statement-per-row import uses the same id, 2, written
// literally in its SQL.
constexpr long long kTemplate = 2;

// One database per way of importing, owning its connection. seconds is its last measured import
// time.
struct Database
{
    std::unique_ptr<orva::host::MariaDbDataService> service;
    double seconds = 0;
};
Database g_databases[2]; // 0: row by row, 1: the import
std::string Written(orva::host::MariaDbDataService &service);
// The Written summary per database, indexed like g_databases, compared in main.
std::string g_written[2];
// Times and results of the later benchmarks, stored for main's summary.
double g_reimportSeconds = 0;
double g_failingSeconds = 0;
std::string g_failingLines;
int g_failingWritten = 0;

// Seeds province 33 with cities 3301 to 3800, companies 物流1 to 物流20 with LogisticID 1 to 20, and
// template 2. It runs once per database, so both start alike.
void Fill(orva::host::MariaDbDataService &service)
{
    service.ExecSQL("INSERT INTO G_Cfg_SndMap_Province(ProvinceID,ProvinceName,LogisticRuleTmpID) VALUES (33,'浙江省',1000);"
                    "INSERT INTO G_Cfg_SndMap_City(CityID,ProvinceID,CityName,LogisticRuleTmpID) SELECT 3300 + seq, 33, "
                    "CONCAT('城市', seq), 1000 FROM seq_1_to_500;"
                    "INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) SELECT seq, "
                    "CONCAT('物流', seq), CONCAT('L', seq), 0, seq FROM seq_1_to_20;"
                    "INSERT INTO g_cfg_logisticfeeTemplate(LogFTmplID,TemplateName,WareHouseIDs,OrderPos) VALUES "
                    "(2,'压测模板','',1);",
                    0, 0);
}

using orva::Dataset;

// Builds an empty Dataset whose columns are all Text, named by the headings, which are moved in.
Dataset Table(std::vector<std::string> headings)
{
    std::vector<Dataset::Column> columns;
    for (std::string &heading : headings)
        columns.push_back({std::move(heading), Dataset::ColumnType::Text});
    return Dataset(columns);
}

// Headings must match the import's field names, since RunImport maps each sheet by headings.
struct Sheets
{
    Dataset areas = Table({"区域代码", "州省", "市县"});
    Dataset fees = Table({"区域代码", "物流公司", "起始重量", "结束重量", "首重", "首重邮资", "续重", "续重邮资",
                          "生效起始时间", "生效结束时间"});
    Dataset extras = Table({"区域代码", "物流公司", "起始重量", "结束重量", "邮资", "生效起始时间", "生效结束时间"});
};

// failingRow > 0: that fee row carries a fee beyond the column's range.
Sheets MakeSheets(int failingRow = 0)
{
    Sheets sheets;
    int row = 0;
    for (int area = 1; area <= kAreas; ++area) {
        const std::string code = std::to_string(area);
        sheets.areas.AppendRow({code, "浙江", "城市" + code});
        for (int company = 1; company <= kCompanies; ++company) {
            ++row;
            // Fees run 5 to 21: area 1, company 1 gives 7. The failing row gets a 17-digit fee
            // instead.
            const std::string fee = row == failingRow ? "99999999999999999" : std::to_string(5 + (area + company) % 17);
            // Weights 0 to 1000 and 1000, continued fee 1 + company % 3, which is 1 to 3. Both
            // times are left empty.
            sheets.fees.AppendRow({code, "物流" + std::to_string(company), "0", "1000", "1000", fee, "1000",
                                   std::to_string(1 + company % 3), "", ""});
        }
        // Supplementary rows for companies 1 to 4 only, weights 30000 to 50000, fee 40 + area % 9,
        // which is 40 to 48.
        for (int company = 1; company <= kExtraCompanies; ++company)
            sheets.extras.AppendRow({code, "物流" + std::to_string(company), "30000", "50000",
                                     std::to_string(40 + area % 9), "", ""});
    }
    return sheets;
}

// Builds the combined import over the given service for template 2, operator "bench". Each sheet's
// mapping is built from its own headings, and the supplementary sheet is passed by address.
orva::FreightImportOutcome RunImport(orva::host::MariaDbDataService &service, const Sheets &sheets)
{
    using orva::FreightCombinedImport;
    using orva::FreightSheetMapping;
    FreightCombinedImport import(orva::FreightSql::OverService(service), kTemplate, "bench");
    return import.Run(sheets.areas, FreightSheetMapping::ByHeadings(sheets.areas, FreightCombinedImport::AreaFields()),
                      sheets.fees, FreightSheetMapping::ByHeadings(sheets.fees, FreightCombinedImport::FeeFields()),
                      &sheets.extras, FreightSheetMapping::ByHeadings(sheets.extras, FreightCombinedImport::ExtraFields()));
}

std::string Scalar(orva::host::MariaDbDataService &service, const std::string &sql)
{
    return orva::host::QueryScalar(service, sql);
}

// A lookup and a statement per row: each area looked up and inserted, each fee row looked up by
// its key and then updated or inserted with its log row, each supplementary row likewise.
void ImportRowByRow(orva::host::MariaDbDataService &service, const Sheets &source)
{
    using orva::QuotedStr;
    std::map<std::string, std::string> areaOfCode;
    // A copy, so the cursor can be moved over the const source sheet.
    Dataset areas(source.areas);
    for (areas.First(); !areas.Eof(); areas.Next()) {
        const std::string province = "浙江省";
        const std::string city = areas.FieldByName("市县").AsString();
        // Orders by AreaID DESC to take the newest matching area. An empty result means a new area
        // is created.
        std::string id = Scalar(service, "SELECT AreaID FROM G_Cfg_LogisticFeeArea where Province = " + QuotedStr(province) +
                                             " and byName = " + QuotedStr(city) + " and LogFTmplID = 2 ORDER BY AreaID DESC");
        if (id.empty()) {
            id = service.CallFunction("Fun(CreateIDByName,G_Cfg_LogisticFeeArea,AreaID)").Value();
            service.ExecSQL("insert into G_Cfg_LogisticFeeArea( AreaID,Province,byName,LogFTmplID) values(" + id + "," +
                                QuotedStr(province) + "," + QuotedStr(city) + ",2)",
                            0, 0);
        }
        // Maps the sheet's area code to the AreaID that later fee and supplementary rows use.
        areaOfCode[areas.FieldByName("区域代码").AsString()] = id;
    }
    Dataset fees(source.fees);
    for (fees.First(); !fees.Eof(); fees.Next()) {
        const std::string area = areaOfCode[fees.FieldByName("区域代码").AsString()];
        // Strips the "物流" prefix, so "物流7" becomes "7", the LogisticID Fill gave that company.
        const std::string company = fees.FieldByName("物流公司").AsString().substr(std::string("物流").size());
        // A rule is found by area, company, weight range and both times null. Nothing is found on
        // the first run, and all 10,000 rows are found on a rerun.
        const std::string recId = Scalar(service, "SELECT RecID FROM G_Cfg_LogisticFee where AreaID = " + area +
                                                      " and LogisticID = " + company + " and BeginWeight = " +
                                                      fees.FieldByName("起始重量").AsString() + " and EndWeight = " +
                                                      fees.FieldByName("结束重量").AsString() +
                                                      " and begintime is null and endtime is null");
        const std::string values = "Fee=" + fees.FieldByName("首重邮资").AsString() + ",Fee2=" +
                                   fees.FieldByName("续重邮资").AsString() + ",Weight1=" + fees.FieldByName("首重").AsString() +
                                   ",Weight2=" + fees.FieldByName("续重").AsString();
        // An existing rule is updated and logged with its RecID. Otherwise the insert is followed,
        // in the same call, by a log row that takes LAST_INSERT_ID() from that insert.
        if (!recId.empty())
            service.ExecSQL("update G_Cfg_LogisticFee set " + values + " where RecID=" + recId +
                                ";insert into g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) values(" + area +
                                ",1,'bench',CONCAT('导入并更新（策略编号：'," + recId + ",'）'),now())",
                            0, 0);
        else
            service.ExecSQL("insert into G_Cfg_LogisticFee(AreaID,Fee,Fee2,Weight1,Weight2,LogisticID,BeginWeight,EndWeight,"
                            "begintime,endtime) values(" + area + "," + fees.FieldByName("首重邮资").AsString() + "," +
                                fees.FieldByName("续重邮资").AsString() + "," + fees.FieldByName("首重").AsString() + "," +
                                fees.FieldByName("续重").AsString() + "," + company + "," +
                                fees.FieldByName("起始重量").AsString() + "," + fees.FieldByName("结束重量").AsString() +
                                ",NULL,NULL);insert into g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) values(" +
                                area + ",1,'bench',CONCAT('导入（策略编号：',LAST_INSERT_ID(),'）'),now())",
                            0, 0);
    }
    Dataset extras(source.extras);
    for (extras.First(); !extras.Eof(); extras.Next()) {
        const std::string area = areaOfCode[extras.FieldByName("区域代码").AsString()];
        const std::string company = extras.FieldByName("物流公司").AsString().substr(std::string("物流").size());
        const std::string where = "AreaID = " + area + " and LogisticID = " + company + " and Weight1 = " +
                                  extras.FieldByName("起始重量").AsString() + " and Weight2 = " +
                                  extras.FieldByName("结束重量").AsString() + " and Fee = " +
                                  extras.FieldByName("邮资").AsString() + " and begintime is null and endtime is null";
        // A supplementary row identical in area, company, weights and fee is skipped, so these
        // rows are never updated.
        if (!Scalar(service, "SELECT RecID FROM G_Cfg_LogisticFeeExtra where " + where).empty())
            continue;
        service.ExecSQL("insert into G_Cfg_LogisticFeeExtra(AreaID,Fee,Weight1,Weight2,LogisticID,begintime,endtime) values(" +
                            area + "," + extras.FieldByName("邮资").AsString() + "," + extras.FieldByName("起始重量").AsString() +
                            "," + extras.FieldByName("结束重量").AsString() + "," + company +
                            ",NULL,NULL);insert into g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) values(" +
                            area + ",1,'bench',CONCAT('导入（策略编号：',LAST_INSERT_ID(),'）'),now())",
                        0, 0);
    }
}

// Joins each rule to its area name rather than AreaID, because the two databases assign AreaIDs
// independently. The CRC32 sums do not depend on row order, and the log count must match as well.
std::string Written(orva::host::MariaDbDataService &service)
{
    return Scalar(service,
                  "SELECT CONCAT((SELECT COUNT(*) FROM G_Cfg_LogisticFee),' fee rules, ',"
                  "(SELECT COUNT(*) FROM G_Cfg_LogisticFeeExtra),' supplementary, ',"
                  "(SELECT COUNT(*) FROM g_cfg_logisticfee_log),' log rows, checksum ',"
                  "(SELECT SUM(CRC32(CONCAT_WS('|',a.byName,f.LogisticID,f.BeginWeight,f.EndWeight,f.Fee,f.Fee2,f.Weight1,"
                  "f.Weight2))) FROM G_Cfg_LogisticFee f JOIN G_Cfg_LogisticFeeArea a ON a.AreaID = f.AreaID),'/',"
                  "(SELECT SUM(CRC32(CONCAT_WS('|',a.byName,e.LogisticID,e.Weight1,e.Weight2,e.Fee))) FROM "
                  "G_Cfg_LogisticFeeExtra e JOIN G_Cfg_LogisticFeeArea a ON a.AreaID = e.AreaID))");
}

void BM_CombinedFreightImport(benchmark::State &state)
{
    // range(0) chooses both the database and the way: 0 statement per row, 1 the import.
    Database &database = g_databases[state.range(0)];
    const Sheets sheets = MakeSheets();
    for (auto _ : state) {
        // Measured separately so main can print the ratio. It excludes the Written query, which
        // the benchmark's own time includes.
        const auto started = std::chrono::steady_clock::now();
        if (state.range(0) == 1) {
            const orva::FreightImportOutcome outcome = RunImport(*database.service, sheets);
            // A refused import marks the run as an error with the import's report.
            if (outcome.Refused())
                state.SkipWithError(outcome.report.c_str());
            state.counters["fees"] = outcome.written.fees;
            state.counters["extras"] = outcome.written.extras;
        } else {
            ImportRowByRow(*database.service, sheets);
        }
        database.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        g_written[state.range(0)] = Written(*database.service);
    }
}

// Arg 0 runs before Arg 1. One iteration each, because a second pass would find every rule already
// present.
BENCHMARK(BM_CombinedFreightImport)->ArgName("one_batch")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same workbook again on the import's database: every fee row updates its rule.
void BM_CombinedFreightReimport(benchmark::State &state)
{
    // Runs after the import benchmark on database 1, whose rules already exist, so every fee row
    // becomes an update.
    const Sheets sheets = MakeSheets();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const orva::FreightImportOutcome outcome = RunImport(*g_databases[1].service, sheets);
        g_reimportSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.counters["fees"] = outcome.written.fees;
        state.counters["extras"] = outcome.written.extras;
    }
}

BENCHMARK(BM_CombinedFreightReimport)->Unit(benchmark::kMillisecond)->Iterations(1);

// A sheet whose row 5,000 the database refuses: the batch falls back to row by row and names it.
void BM_CombinedFreightImportWithAFailingRow(benchmark::State &state)
{
    const Sheets sheets = MakeSheets(5000);
    for (auto _ : state) {
        // Empties the tables the import writes, so this run starts like the first import.
        g_databases[1].service->ExecSQL("DELETE FROM G_Cfg_LogisticFee;DELETE FROM G_Cfg_LogisticFeeExtra;"
                                        "DELETE FROM G_Cfg_LogisticFeeArea;DELETE FROM g_cfg_logisticfee_log",
                                        0, 0);
        const auto started = std::chrono::steady_clock::now();
        const orva::FreightImportOutcome outcome = RunImport(*g_databases[1].service, sheets);
        g_failingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        g_failingLines.clear();
        // The failures are joined with spaces for main's summary line.
        for (const std::string &failure : outcome.failures)
            g_failingLines += failure + " ";
        g_failingWritten = outcome.written.fees;
    }
}

BENCHMARK(BM_CombinedFreightImportWithAFailingRow)->Unit(benchmark::kMillisecond)->Iterations(1);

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
        // Index 0 holds the statement-per-row database and index 1 the import's, matching
        // g_databases.
        const char *names[2] = {"bench_freight_rows", "bench_freight_batch"};
        for (int index : {1, 0}) {
            {
                orva::host::MariaDbDataService admin(server.RootConnection());
                admin.ExecSQL(std::string("CREATE DATABASE ") + names[index], 0, 0);
            }
            // Each service connects to its own database and is owned through unique_ptr so it can
            // be reset before the server shuts down.
            g_databases[index].service = std::make_unique<orva::host::MariaDbDataService>(server.RootConnection(names[index]));
            orva::host::ApplyShopSchema(*g_databases[index].service);
            Fill(*g_databases[index].service);
        }

        benchmark::RunSpecifiedBenchmarks();

        // The ratio is the statement-per-row time divided by the import time.
        std::cout << "10,000 fee rows (500 areas x 20 companies) and 2,000 supplementary rows: import "
                  << g_databases[1].seconds << " s, a lookup and a statement per row " << g_databases[0].seconds
                  << " s, ratio " << g_databases[0].seconds / g_databases[1].seconds << "\n";
        std::cout << "written: import " << g_written[1] << "; row by row " << g_written[0]
                  << (g_written[0] == g_written[1] ? " (same)" : " (DIFFERENT)") << "\n";
        std::cout << "re-import (10,000 updates): " << g_reimportSeconds << " s\n";
        std::cout << "with one refused row: " << g_failingSeconds << " s, " << g_failingWritten
                  << " fee rows written, named: " << g_failingLines << "\n";
        // Closes both connections while the server is still running.
        for (Database &database : g_databases)
            database.service.reset();
    }
    // Removes the data directory after the server's block has ended.
    std::filesystem::remove_all(folder);
    return 0;
}
