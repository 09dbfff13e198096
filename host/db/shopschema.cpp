#include "shopschema.h"

#include "queryutil.h"
#include "reportinggrants.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <QDir>
#include <QFile>

#include <set>

// The resource lives in this static library; make sure it is registered before use.
static void InitShopSchemaResource()
{
    Q_INIT_RESOURCE(shop_schema);
}

namespace orva::host {

std::vector<std::pair<std::string, std::string>> ShopSchemaFiles()
{
    InitShopSchemaResource();
    const QDir folder(QStringLiteral(":/orva/schema/shop"));
    std::vector<std::pair<std::string, std::string>> files;
    for (const QString &name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw OrvaError("无法读取内置的数据库脚本 " + name.toStdString());
        files.emplace_back(name.toStdString(), file.readAll().toStdString());
    }
    if (files.empty())
        throw OrvaError("程序中没有内置的数据库脚本");
    return files;
}

std::vector<std::string> ApplyShopSchema(DataService &service)
{
    service.ExecSQL("CREATE TABLE IF NOT EXISTS G_Sys_SchemaVersion ("
                    " FileName VARCHAR(200) NOT NULL,"
                    " AppliedTime DATETIME NULL,"
                    " PRIMARY KEY (FileName)"
                    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci",
                    0, 0);

    std::set<std::string> applied;
    Dataset done = QueryRows(service, "SELECT FileName FROM G_Sys_SchemaVersion");
    for (done.First(); !done.Eof(); done.Next())
        applied.insert(done.FieldAt(0).AsString());

    std::vector<std::string> appliedNow;
    for (const auto &[name, sql] : ShopSchemaFiles()) {
        if (applied.count(name))
            continue;
        // DDL commits on its own, so each file is written to be re-runnable; the record only
        // follows a file that ran to its end.
        try {
            service.ExecSQL(sql, 0, 0);
        } catch (const OrvaError &e) {
            throw OrvaError("数据库脚本 " + name + " 执行失败：" + e.what());
        }
        service.ExecSQL("INSERT IGNORE INTO G_Sys_SchemaVersion(FileName,AppliedTime) VALUES(" + QuotedStr(name) + ",NOW())", 0, 0);
        appliedNow.push_back(name);
    }
    // Tables and columns came or went: the statistics account reads exactly the new schema.
    if (!appliedNow.empty())
        RegrantReportingAccount(service);
    return appliedNow;
}

} // namespace orva::host
