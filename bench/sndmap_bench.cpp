// The shipping map at size, in a private MariaDB server with the real national address tree
// (31 provinces, 342 cities, 2,978 districts):
//
//   bench_sndmap --benchmark_format=console
//
// Measured side by side in the same run:
//   - initialising the default template's tree: the one batch of the module against one
//     statement per row (each its own transaction, as the separate steps used to run);
//   - importing 5,000 exception rows over 3,000 districts: the module's import (tree and lookups
//     read once, one batch) against per-row place lookups and per-row inserts.
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "host/local/localstore.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmapareastore.h"
#include "sndmap/sndmapruleimport.h"
#include "orva/dataset.h"
#include "orva/localdata.h"
#include "orva/session.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Points at main's service. It is set before any benchmark runs.
orva::host::MariaDbDataService *g_service = nullptr;

// Five deletes, then one insert per province, city and district read from the local address
// tables, all under template 1000. With the tree sizes above that makes 3,356 statements.
std::vector<std::string> PerRowInitialisation()
{
    std::vector<std::string> statements = {
        "delete from g_cfg_scheme_multioptions where usetype = 1", "delete from G_Cfg_SndMap_Province",
        "delete from G_Cfg_SndMap_Area", "delete from G_Cfg_SndMap_City", "delete from G_Cfg_SndMap_AreaRule"};
    // For each local row, all columns but the last are written as integers and the last as quoted
    // text, followed by ",1000)" for LogisticRuleTmpID. A city row becomes
    // "values(cityID,father,'name',1000)".
    auto copy = [&](const std::string &sql, const std::string &head, int columns) {
        orva::LocalQueryGuard query = orva::OpenLocal(sql);
        for (orva::Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
            std::string values;
            for (int c = 0; c + 1 < columns; ++c)
                values += std::to_string(ds.FieldAt(c).AsInteger()) + ",";
            statements.push_back(head + values + orva::QuotedStr(ds.FieldAt(columns - 1).AsString()) + ",1000)");
        }
    };
    // Table names are used exactly as the local store spells them.
    copy("select provinceID,province from Adr_povince", "insert into G_Cfg_SndMap_Province(ProvinceID,ProvinceName,"
                                                         "LogisticRuleTmpID) values(", 2);
    copy("select cityID,father,city from Adr_city", "insert into G_Cfg_SndMap_City(CityID,ProvinceID,CityName,"
                                                    "LogisticRuleTmpID) values(", 3);
    copy("select areaID,father,area from Adr_area", "insert into G_Cfg_SndMap_Area(AreaID,CityID,AreaName,"
                                                    "LogisticRuleTmpID) values(", 3);
    return statements;
}

void BM_InitialiseOneBatch(benchmark::State &state)
{
    // The module's own path, measured five times over the same tree.
    for (auto _ : state)
        orva::SndMapAreaStore::Initialise("bench");
}

// Each statement goes through its own ExecSQL call.
void BM_InitialiseStatementPerRow(benchmark::State &state)
{
    for (auto _ : state)
        for (const std::string &sql : PerRowInitialisation())
            g_service->ExecSQL(sql, 0, 0);
    // Rebuilds the tree through the module afterwards, so the import benchmarks that follow find
    // the tables as the module writes them.
    orva::SndMapAreaStore::Initialise("bench");
}

// 5,000 rows of kind "地址包含" over the first 3,000 districts (some districts twice).
orva::Dataset ExceptionSheet()
{
    // Headings come from AreaRuleSheetHeadings, so the sheet has the columns ImportAreaRules
    // reads. Fields are set by heading name.
    std::vector<orva::Dataset::Column> columns;
    for (const std::string &heading : orva::AreaRuleSheetHeadings())
        columns.push_back({heading});
    orva::Dataset sheet(columns);
    // The first 3,000 districts of template 1000 by AreaID, with their city and province names.
    // Each join also matches the template ID.
    const orva::Dataset places = orva::host::QueryRows(
        *g_service, "select p.ProvinceName,c.CityName,a.AreaName from G_Cfg_SndMap_Area a join G_Cfg_SndMap_City c on "
                    "c.CityID = a.CityID and c.LogisticRuleTmpID = a.LogisticRuleTmpID join G_Cfg_SndMap_Province p on "
                    "p.ProvinceID = c.ProvinceID and p.LogisticRuleTmpID = c.LogisticRuleTmpID where a.LogisticRuleTmpID = "
                    "1000 order by a.AreaID limit 3000");
    // Each row gets its own keyword, "关键词" plus its index, and a priority cycling 0 to 9.
    for (int i = 0; i < 5000; ++i) {
        // The index wraps over the districts read. With 3,000 of them, rows 3,000 to 4,999 reuse
        // the first 2,000 districts.
        const orva::Dataset::Row &place = places.PhysicalRow(i % places.PhysicalRowCount());
        orva::Dataset::Row row(columns.size());
        auto set = [&](const std::string &column, const std::string &value) { row[sheet.FieldIndex(column)] = value; };
        set("所属省份", *place[0]);
        set("所属城市", *place[1]);
        set("所属区县", *place[2]);
        set("例外类型", "地址包含");
        set("地址包含", "关键词" + std::to_string(i));
        set("改用物流", "顺丰速运");
        set("优先级", std::to_string(i % 10));
        set("启用组合条件", "否");
        sheet.AppendRow(row);
    }
    return sheet;
}

void BM_ImportExceptionsOneBatch(benchmark::State &state)
{
    const orva::Dataset sheet = ExceptionSheet();
    for (auto _ : state) {
        // The return value is the number of imported rows, and it must equal the sheet's 5,000.
        if (orva::ImportAreaRules(1000, sheet, "例外处理", "bench") != 5000)
            state.SkipWithError("not every row imported");
        // The rules and their log rows are cleared with the timer stopped, so each iteration
        // starts empty and the cleanup is not measured.
        state.PauseTiming();
        g_service->ExecSQL("delete from G_Cfg_SndMap_AreaRule;delete from g_cfg_logisticrule_log", 0, 0);
        state.ResumeTiming();
    }
}

// The baseline: every row looks its place up with its own queries and is inserted on its own.
void BM_ImportExceptionsPerRow(benchmark::State &state)
{
    // Not const, because First and Next move the cursor.
    orva::Dataset sheet = ExceptionSheet();
    for (auto _ : state) {
        for (sheet.First(); !sheet.Eof(); sheet.Next()) {
            // Four lookups per row: the province by name, the city within that province, the
            // district within that city, and the carrier by name.
            const std::string province = orva::host::QueryScalar(
                *g_service, "select ProvinceID from G_Cfg_SndMap_Province where LogisticRuleTmpID = 1000 and ProvinceName = " +
                                orva::QuotedStr(sheet.FieldByName("所属省份").AsString()));
            const std::string city = orva::host::QueryScalar(
                *g_service, "select CityID from G_Cfg_SndMap_City where LogisticRuleTmpID = 1000 and ProvinceID = " + province +
                                " and CityName = " + orva::QuotedStr(sheet.FieldByName("所属城市").AsString()));
            const std::string area = orva::host::QueryScalar(
                *g_service, "select AreaID from G_Cfg_SndMap_Area where LogisticRuleTmpID = 1000 and CityID = " + city +
                                " and AreaName = " + orva::QuotedStr(sheet.FieldByName("所属区县").AsString()));
            const std::string company = orva::host::QueryScalar(
                *g_service, "select LogisticID from G_Cfg_LogisticList where Name = " +
                                orva::QuotedStr(sheet.FieldByName("改用物流").AsString()));
            // An empty district or carrier result counts as not found.
            if (area.empty() || company.empty())
                state.SkipWithError("place not found");
            // The carrier name is written as a literal. PRI comes unquoted from the sheet's
            // priority column.
            g_service->ExecSQL("insert into G_Cfg_SndMap_AreaRule(LogisticRuleTmpID,AreaID,RuleType,Adr,LogisticName,PRI) "
                               "values(1000," + area + ",0," + orva::QuotedStr(sheet.FieldByName("地址包含").AsString()) +
                                   ",'顺丰速运'," + sheet.FieldByName("优先级").AsString() + ")",
                               0, 0);
            // LAST_INSERT_ID() returns the ID generated by the rule insert just before on this
            // connection, so the two statements must stay adjacent.
            g_service->ExecSQL("insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values("
                               "LAST_INSERT_ID(),'3','新建例外处理','bench',1000,Now())",
                               0, 0);
        }
        // Cleanup is left out of the timing, as in the batch variant.
        state.PauseTiming();
        g_service->ExecSQL("delete from G_Cfg_SndMap_AreaRule;delete from g_cfg_logisticrule_log", 0, 0);
        state.ResumeTiming();
    }
}

// Fixed iteration counts, fewer for the slower per-row variants. The benchmarks run in this
// registration order.
BENCHMARK(BM_InitialiseOneBatch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InitialiseStatementPerRow)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportExceptionsOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportExceptionsPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication starts, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        // The server keeps its default durability, so that a transaction's commit costs what it
        // costs a shop.
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=256M", "--performance-schema=OFF",
                                                  "--skip-name-resolve", "--lower-case-table-names=1"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            // Created through a connection with no database selected, before main's service
            // connects to it.
            admin.ExecSQL("CREATE DATABASE bench_sndmap", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_sndmap"));
        g_service = &service;
        orva::host::ApplyShopSchema(service);
        // Carrier 1 is the name every sheet row asks for in its 改用物流 column.
        service.ExecSQL("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode) values(1,'顺丰速运','SF')", 0, 0);

        const std::string localPath = folder + "/local.db";
        // The local store in the temp folder is reached through Host().localData.
        // PerRowInitialisation reads its address tables through OpenLocal.
        auto local = orva::host::OpenLocalStore(localPath);
        orva::LocalData localData;
        localData.connection = local.get();
        orva::host::CachedTables cache(service);
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;
        orva::Host().localData = &localData;
        // Builds the template-1000 tree once, so that ExceptionSheet finds districts even when a
        // filter skips the initialise benchmarks.
        orva::SndMapAreaStore::Initialise("bench");

        benchmark::RunSpecifiedBenchmarks();
        // Clears the host record before the service, cache, session and local data it points to go
        // out of scope.
        orva::Host() = orva::HostRecord();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
