/*
 * Binds FreightSql's read, exec and newIds callbacks to a DataService, and parses the keys its id
 * allocator answers.
 */
#include "freight/freightimportsql.h"

#include "orva/dataservice.h"
#include "orva/error.h"

#include <memory>

namespace orva {

namespace {

long long ParsedId(const std::string &text, const std::string &table)
{
    // Only 1 to 18 decimal digits with no sign pass, so stoll cannot overflow; "00042" gives 42.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        throw OrvaError("无法生成" + table + "的新编号：" + text);
    return std::stoll(text);
}

} // namespace

std::string FreightSql::CreateIdsCall(const std::string &table, const std::string &keyField, int count)
{
    // A count of 1 or less omits the count: table T and key ID give "Fun(CreateIDByName,T,ID)",
    // and with 3 they give "Fun(CreateIDByName,T,ID,3)".
    return "Fun(CreateIDByName," + table + "," + keyField + (count > 1 ? "," + std::to_string(count) : "") + ")";
}

long long FreightSql::ParseId(const std::string &text, const std::string &table)
{
    return ParsedId(text, table);
}

FreightSql FreightSql::OverService(DataService &service)
{
    FreightSql sql;
    // The lambdas hold the service by reference, so it must outlive the returned FreightSql.
    sql.read = [&service](const std::string &text) {
        QueryHandle *handle = service.OpenQuery(text, 0, 0, true);
        std::unique_ptr<QueryHandle, std::function<void(QueryHandle *)>> guard(
            handle, [&service](QueryHandle *h) { service.Release(h); });
        Dataset *data = service.GetDataSet(handle);
        if (!data)
            throw OrvaError("查询未返回数据集");
        // The result set is taken by value before the guard releases the handle, then rewound to
        // its first row.
        Dataset copy = *data;
        copy.First();
        return copy;
    };
    sql.exec = [&service](const std::string &text) { service.ExecSQL(text, 0, 0); };
    sql.newIds = [&service](const std::string &table, const std::string &keyField, int count) {
        return ParsedId(service.CallFunction(CreateIdsCall(table, keyField, count)).Value(), table);
    };
    return sql;
}

} // namespace orva
