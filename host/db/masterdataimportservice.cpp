/*
 * Updates the contact columns of shops and warehouses from imported workbook rows for two
 * business-service paths. UpdateList reads the "list" array from the importData form field and
 * maps every stored name, trimmed and case-folded, to its key. It then builds one update for each
 * row whose name is known and that carries at least one listed column as a string. All updates go
 * to the data service as a single ExecSQL text, and rows whose name is empty or unknown come back
 * as {"row","msg"} failures.
 */
#include "masterdataimportservice.h"

#include "queryutil.h"

#include "core/sqlquote.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <json/json.h>

#include <QString>

#include <map>
#include <memory>

namespace orva::host {

namespace {

// Describes one master list: its table, its key and name columns, the noun used in failure
// messages, and the only columns an import may write.
struct ListTable
{
    const char *table;
    const char *keyField;
    const char *nameField;
    const char *what; // "店铺" / "仓库"
    std::vector<const char *> columns;
};

// Matching key for names: it trims surrounding whitespace and case-folds through QString, so "
// Shop A" and "shop a" match the same record.
std::string Folded(const std::string &name)
{
    return QString::fromStdString(name).trimmed().toCaseFolded().toStdString();
}

Json::Value ImportList(const BusinessFormFields &fields)
{
    // Without the importData field nothing is read and the call raises.
    const auto field = fields.find("importData");
    if (field == fields.end())
        throw OrvaError("缺少参数：importData");
    Json::Value data;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Raises when the text does not parse, is not an object, or has no array "list"; in the last
    // two cases errors is empty, so the message ends after the colon.
    if (!reader->parse(field->second.data(), field->second.data() + field->second.size(), &data, &errors) || !data.isObject()
        || !data["list"].isArray())
        throw OrvaError("导入数据不是有效的JSON：" + errors);
    return data["list"];
}

Json::Value UpdateList(DataService &service, const BusinessFormFields &fields, const ListTable &list)
{
    const Json::Value rows = ImportList(fields);
    std::map<std::string, std::string> keys;
    Dataset existing = QueryRows(service, std::string("select ") + list.keyField + "," + list.nameField + " from " + list.table);
    for (existing.First(); !existing.Eof(); existing.Next())
        keys.emplace(Folded(existing.FieldAt(1).AsString()), existing.FieldAt(0).AsString());
    Json::Value failures(Json::arrayValue);
    std::string batch;
    for (const Json::Value &row : rows) {
        // A row without "row" is reported as row 0.
        const int excelRow = row.get("row", 0).asInt();
        const std::string name = row.get(list.nameField, "").asString();
        const auto key = keys.find(Folded(name));
        if (name.empty() || key == keys.end()) {
            Json::Value failure(Json::objectValue);
            failure["row"] = excelRow;
            failure["msg"] = std::string(list.what) + "[" + name + "]不存在！";
            failures.append(failure);
            continue;
        }
        std::string set;
        // Only listed columns that hold strings are written; any other member, and numbers, are
        // ignored. A row that names a known record but holds no such column is skipped without a
        // failure.
        for (const char *column : list.columns)
            if (row.isMember(column) && row[column].isString())
                set += std::string(set.empty() ? "" : ",") + column + "=" + QuotedStr(row[column].asString());
        if (set.empty())
            continue;
        // The key passes through stoll and to_string, so only a number is spliced into the text.
        // For example, key "7" with Tel "123" gives update G_Cfg_ShopList set Tel=<QuotedStr of
        // 123> where ShopID = 7;
        batch += std::string("update ") + list.table + " set " + set + " where " + list.keyField + " = "
                 + std::to_string(std::stoll(key->second)) + ";";
    }
    // One ExecSQL call carries every update. When nothing is to be written, no SQL runs and only
    // the failures are returned.
    if (!batch.empty())
        service.ExecSQL(batch, 0, 0);
    return failures;
}

// The columns lists are the whole set of writable members for each table.
const ListTable kShops{"G_Cfg_ShopList", "ShopID", "ShopName", "店铺", {"LinkMan", "Tel", "Mobile", "Adr", "Remark"}};
const ListTable kWarehouses{"G_Cfg_WareHouseList", "WareHouseID", "WareHouseName", "仓库",
                            {"LinkMan", "Tel", "Mobile", "Province", "City", "Town", "Adr", "Zip", "Remark"}};

} // namespace

Json::Value BatchImportUpdateCfgShopList(DataService &service, const BusinessFormFields &fields, const std::string &)
{
    return UpdateList(service, fields, kShops);
}

Json::Value BatchImportUpdateCfgWarehouseList(DataService &service, const BusinessFormFields &fields, const std::string &)
{
    return UpdateList(service, fields, kWarehouses);
}

// Binds each path to its handler; neither handler reads the body argument.
void RegisterMasterDataImportPaths()
{
    RegisterBusinessPath("/orvayun-basiccfg/cfgShopList/batchImportUpdateCfgShopList", &BatchImportUpdateCfgShopList);
    RegisterBusinessPath("/orvayun-basiccfg/WarehouseList/batchImportUpdateCfgWarehouseList",
                         &BatchImportUpdateCfgWarehouseList);
}

} // namespace orva::host
