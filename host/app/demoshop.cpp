/*
 * Loads the built-in demo shop SQL files into the service's database, running each file at most
 * once. DemoShopFiles reads the files from the Qt resource. LoadDemoShop compares them with the
 * demo/ records in G_Sys_SchemaVersion and refuses a database that holds its own data but no demo
 * records. It then sends each missing file as one ExecSQL text that ends with the file's record
 * insert. The first file sent in a call is preceded by the shipping map's area tree when the
 * default template has no provinces.
 */
#include "host/app/demoshop.h"

#include "host/db/queryutil.h"
#include "host/local/sqlitelocalconnection.h"

#include "core/sqlquote.h"
#include "orva/dataservice.h"
#include "orva/error.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <set>

// Q_INIT_RESOURCE has to be used outside any namespace, so registering the built-in demo_shop
// resource sits in this file-level function.
static void InitDemoShopResource()
{
    Q_INIT_RESOURCE(demo_shop);
}

namespace orva::host {

namespace {

// Turns a demo file name into its G_Sys_SchemaVersion record name; for example, "010_x.sql" is
// recorded as "demo/010_x.sql".
const char *const kDemoPrefix = "demo/";
// The shipping map's default template, whose area tree the demo destinations walk.
constexpr int kDefaultLogisticTemplate = 1000;

// Collects the record names of demo files already applied; LoadDemoShop skips every file whose
// record is found here.
std::set<std::string> LoadedDemoFiles(DataService &service)
{
    std::set<std::string> loaded;
    Dataset done = QueryRows(service, "SELECT FileName FROM G_Sys_SchemaVersion WHERE FileName LIKE 'demo/%'");
    for (done.First(); !done.Eof(); done.Next())
        loaded.insert(done.FieldAt(0).AsString());
    return loaded;
}

// The user's own data: the demo keys would collide with it, and demo orders do not belong there.
void RefuseWhenTheShopIsInUse(DataService &service)
{
    // Sums the row counts of five tables into one scalar text. Any total other than "0" refuses
    // the load before anything is written.
    const std::string used = QueryScalar(
        service, "SELECT (SELECT COUNT(*) FROM G_Cfg_ShopList) + (SELECT COUNT(*) FROM G_Cfg_WareHouseList) + "
                 "(SELECT COUNT(*) FROM G_Trade_TradeList) + (SELECT COUNT(*) FROM g_cfg_new_warehouserule) + "
                 "(SELECT COUNT(*) FROM G_Cfg_MySta)");
    if (used != "0")
        throw OrvaError("数据库中已有店铺、仓库、订单、匹配策略或统计项目：演示店铺只载入新建的数据库，未载入任何演示数据。");
}

// One multi-row insert per table part; names quoted, ids read as numbers.
void AppendRows(std::string &batch, const std::string &head, const std::vector<std::string> &rows)
{
    // Splits the rows into INSERT statements of at most 500 rows each. For example, 1201 rows give
    // three statements of 500, 500 and 201 rows; no rows give no statement at all.
    constexpr std::size_t kRowsPerInsert = 500;
    for (std::size_t at = 0; at < rows.size(); at += kRowsPerInsert) {
        batch += head;
        for (std::size_t i = at; i < rows.size() && i < at + kRowsPerInsert; ++i)
            batch += (i == at ? "" : ",") + rows[i];
        batch += ";\n";
    }
}

// The area tree of the shipping map from the national address tree, as one SQL text ("" when
// the map already has provinces or the local store has no address tree).
std::string AreaTreeBatch(DataService &service, SqliteLocalConnection &local, long long &areas)
{
    // Everything is written under template 1000. The probe looks only at provinces, so a map that
    // already has provinces is left untouched and the reported area count stays 0.
    const std::string tmp = std::to_string(kDefaultLogisticTemplate);
    if (!QueryScalar(service, "SELECT 1 FROM G_Cfg_SndMap_Province WHERE LogisticRuleTmpID = " + tmp + " LIMIT 1").empty())
        return {};
    std::string batch;
    const auto copy = [&](const std::string &select, const std::string &head, bool withFather) {
        Dataset rows = local.Query(select);
        std::vector<std::string> values;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Each source row is read as id, name, father. A city with id 1101 and father 11
            // becomes "(1101,11,<quoted name>,1000)", with the father filling the ProvinceID or
            // CityID column.
            std::string row = "(" + std::to_string(rows.FieldAt(0).AsInteger()) + ",";
            if (withFather)
                row += std::to_string(rows.FieldAt(2).AsInteger()) + ",";
            values.push_back(row + QuotedStr(rows.FieldAt(1).AsString()) + "," + tmp + ")");
        }
        AppendRows(batch, head, values);
        return static_cast<long long>(values.size());
    };
    copy("select provinceID,province from Adr_povince order by provinceID",
         "INSERT INTO G_Cfg_SndMap_Province(ProvinceID,ProvinceName,LogisticRuleTmpID) VALUES ", false);
    copy("select cityID,city,father from Adr_city order by cityID",
         "INSERT INTO G_Cfg_SndMap_City(CityID,ProvinceID,CityName,LogisticRuleTmpID) VALUES ", true);
    // Only the district count is handed back; the province and city counts are dropped.
    areas = copy("select areaID,area,father from Adr_area order by areaID",
                 "INSERT INTO G_Cfg_SndMap_Area(AreaID,CityID,AreaName,LogisticRuleTmpID) VALUES ", true);
    return batch;
}

std::string WithoutTrailingSemicolons(std::string sql)
{
    // Strips trailing semicolons and whitespace so the record insert appended after ";\n" does not
    // follow an empty statement; for example, "x;;\n " becomes "x".
    while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
        sql.pop_back();
    return sql;
}

} // namespace

std::vector<std::pair<std::string, std::string>> DemoShopFiles()
{
    InitDemoShopResource();
    const QDir folder(QStringLiteral(":/orva/schema/demo"));
    std::vector<std::pair<std::string, std::string>> files;
    // QDir::Name sorts by file name, so the numeric name prefixes set the load order.
    for (const QString &name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw OrvaError("无法读取内置的演示数据 " + name.toStdString());
        files.emplace_back(name.toStdString(), file.readAll().toStdString());
    }
    if (files.empty())
        throw OrvaError("程序中没有内置的演示数据");
    return files;
}

DemoShopResult LoadDemoShop(DataService &service, SqliteLocalConnection &local)
{
    DemoShopResult result;
    const auto files = DemoShopFiles();
    const std::set<std::string> loaded = LoadedDemoFiles(service);
    // The in-use check runs only while no demo file is recorded, so a later program version can
    // add its new files to a shop that already holds demo data.
    if (loaded.empty())
        RefuseWhenTheShopIsInUse(service);
    bool first = true;
    for (const auto &[name, sql] : files) {
        const std::string record = kDemoPrefix + name;
        if (loaded.count(record))
            continue;
        // A file and its record go in one batch: a failing statement leaves nothing of the file.
        std::string batch = first ? AreaTreeBatch(service, local, result.areasCopied) : std::string();
        batch += WithoutTrailingSemicolons(sql) + ";\nINSERT INTO G_Sys_SchemaVersion(FileName,AppliedTime) VALUES(" +
                 QuotedStr(record) + ",NOW())";
        try {
            service.ExecSQL(batch, 0, 0);
        } catch (const OrvaError &error) {
            // Files sent before the failing one stay loaded and recorded. The rethrown error names
            // the failing file, and the caller gets no result listing the earlier files.
            throw OrvaError("演示数据 " + name + " 载入失败：" + error.what());
        }
        first = false;
        result.loadedFiles.push_back(name);
    }
    // alreadyLoaded is true only when no file ran in this call.
    result.alreadyLoaded = result.loadedFiles.empty();
    return result;
}

} // namespace orva::host
