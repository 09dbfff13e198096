/*
 * The shared data helpers every form uses: SQL queries, statements and server-function calls
 * through the host's data service. It also keeps a plain-identifier check that guards every table
 * or field name spliced into SQL or call text. Filter helpers act on the host's cached datasets,
 * and BuildBatchInsert composes a multi-row INSERT from prepared row texts.
 */
#include "data/dataroutines.h"

#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"

namespace orva {

namespace {

void RequireIdentifier(const std::string &name)
{
    // The rejected name is included in the message so the caller can see which name failed.
    if (!IsPlainIdentifier(name))
        throw OrvaError("无效的表名或字段名：" + name);
}

} // namespace

QueryGuard OpenSQL(const std::string &sql)
{
    DataService &service = HostData();
    // The guard takes the handle right away, so it is released even if reading the dataset throws.
    return QueryGuard(service, service.OpenQuery(sql, 0, 0, true));
}

void ExecSQL(const std::string &sql)
{
    HostData().ExecSQL(sql, 0, 0);
}

std::int64_t ClientID()
{
    // CONNECTION_ID() is the MySQL function for the current connection's id.
    QueryGuard query = OpenSQL("SELECT CONNECTION_ID() AS ClientID");
    return query.dataset().FieldByName("ClientID").AsInteger();
}

std::string CallServerFunction(const std::string &callText)
{
    return HostData().CallFunction(callText).Value();
}

bool IsPlainIdentifier(std::string_view name)
{
    if (name.empty())
        return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // The first character must be a letter or '_', so a leading digit is rejected; the loop then
    // also allows digits.
    if (!letter(name.front()))
        return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

std::string CreateIDByName(const std::string &tableName, const std::string &keyField)
{
    RequireIdentifier(tableName);
    RequireIdentifier(keyField);
    const std::string callText = "Fun(CreateIDByName," + tableName + "," + keyField + ")";
    std::string id = CallServerFunction(callText);
    // Exactly one retry; the second answer is returned whatever its length.
    if (id.size() > 9)
        id = CallServerFunction(callText);
    return id;
}

long long MaxID(const std::string &field, const std::string &table)
{
    RequireIdentifier(field);
    RequireIdentifier(table);
    QueryGuard query = OpenSQL("SELECT MAX(" + field + ") AS ID FROM " + table + " ");
    Dataset &data = query.dataset();
    if (data.IsEmpty())
        return 0;
    return data.FieldByName("ID").AsInteger();
}

Dataset *GetDict(const std::string &dictType)
{
    Dataset *dict = HostCache().GetTable("g_cfg_dict");
    // An empty type switches filtering off and clears the filter, leaving all rows visible; a
    // missing table is then returned as null.
    if (dictType.empty()) {
        if (dict) {
            dict->SetFiltered(false);
            dict->SetFilter("");
        }
        return dict;
    }
    // A missing cached table makes FilterDataSet throw.
    FilterDataSet(dict, "DictType = " + QuotedFilterStr(dictType));
    return dict;
}

std::string QuotedFilterStr(std::string_view value)
{
    std::string quoted = "'";
    for (char c : value) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    quoted += '\'';
    return quoted;
}

void FilterDataSet(Dataset *dataset, const std::string &filter)
{
    if (!dataset)
        throw OrvaError("不能对未创建的Dataset执行Filter操作");
    dataset->SetFilter(filter);
    dataset->SetFiltered(true);
}

std::string BuildBatchInsert(const std::string &table, const std::string &fields,
                             const std::vector<std::string> &rows)
{
    if (rows.empty())
        throw OrvaError("传入的数据为空！");
    RequireIdentifier(table);
    std::size_t start = 0;
    // Each comma-separated name is trimmed and checked. An empty fields text, a doubled comma or a
    // trailing comma yields an empty name, which throws.
    while (start <= fields.size()) {
        std::size_t end = fields.find(',', start);
        if (end == std::string::npos)
            end = fields.size();
        std::string field = fields.substr(start, end - start);
        field.erase(0, field.find_first_not_of(" \t\r\n"));
        field.erase(field.find_last_not_of(" \t\r\n") + 1);
        RequireIdentifier(field);
        start = end + 1;
    }
    std::string values;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i)
            values += ",\n";
        // Rows are joined as given; the caller writes each one as "(…)".
        values += rows[i];
    }
    // The field list is inserted as the caller wrote it, spaces included.
    return "INSERT INTO " + table + " (" + fields + ") " + " values " + values;
}

} // namespace orva
