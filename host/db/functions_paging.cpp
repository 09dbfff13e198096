/*
 * Builds and runs the SELECT for GetPageData. PageDataSql validates the numeric arguments and
 * assembles the clauses, and GetPageData runs the resulting text through QueryRows. It is
 * registered as an open function, so the caller receives a dataset rather than a FunctionResult.
 */
#include "functions_paging.h"

#include "queryutil.h"

#include "orva/error.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace orva::host {

namespace {

// Trims spaces, tabs, CR and LF from both ends; an all-blank text becomes empty.
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The integer arguments are 32-bit (the call's argument widths): a text beyond that range is
// refused before any arithmetic, so the start row below always fits in 64 bits.
std::int32_t Number(const std::string &text, const char *what)
{
    const std::string value = Trimmed(text);
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Overflow is tested first, so "99999999999" is reported as out of range rather than as not an
    // integer.
    if (ec == std::errc::result_out_of_range)
        throw OrvaError(std::string("GetPageData：") + what + "超出范围：" + text);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        throw OrvaError(std::string("GetPageData：") + what + "不是整数：" + text);
    return number;
}

} // namespace

std::string PageDataSql(const ServerFunctionRegistry::Arguments &arguments)
{
    // The tenth argument, when present, is never read, and neither is arguments[1], the key field.
    if (arguments.size() != 9 && arguments.size() != 10)
        throw OrvaError("GetPageData 需要参数：表,主键,字段,每页行数,页号,条件,分组,排序,起始行（收到 " +
                        std::to_string(arguments.size()) + " 个参数）");
    const std::string table = Trimmed(arguments[0]);
    if (table.empty())
        throw OrvaError("GetPageData：表不能为空");
    const long long pageSize = Number(arguments[3], "每页行数");
    const long long pageNo = Number(arguments[4], "页号");
    const long long offset = Number(arguments[8], "起始行");
    // 0 ≤ offset < 2^31, 1 ≤ pageSize < 2^31, 0 ≤ pageNo − 1 < 2^31: start < 2^63.
    if (pageSize < 1)
        throw OrvaError("GetPageData：每页行数无效：" + std::to_string(pageSize));
    if (offset < 0)
        throw OrvaError("GetPageData：起始行无效：" + std::to_string(offset));
    // Fields, condition, group and order are used untrimmed, exactly as sent.
    const std::string &fields = arguments[2];
    const std::string &condition = arguments[5];
    const std::string &groupBy = arguments[6];
    const std::string &orderBy = arguments[7];

    // WHERE 1=1 lets the optional condition always start with AND. A blank field list selects *.
    std::string sql = Trimmed(fields).empty() ? "SELECT * FROM " + table + " WHERE 1=1 "
                                              : "SELECT " + fields + " FROM " + table + " WHERE 1=1 ";
    if (!Trimmed(condition).empty())
        sql += " AND " + condition;
    if (!Trimmed(groupBy).empty())
        sql += " GROUP BY " + groupBy;
    if (!Trimmed(orderBy).empty())
        sql += " ORDER BY " + orderBy;
    // For example, offset 5, size 20 and page 3 give 5 + 20 × 2 = 45, so LIMIT 45,20. Page 0 or -4
    // gives 5, so LIMIT 5,20.
    const long long start = offset + pageSize * std::max<long long>(pageNo - 1, 0);
    sql += " LIMIT " + std::to_string(start) + "," + std::to_string(pageSize);
    return sql;
}

Dataset GetPageData(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    // Any error from PageDataSql is raised before a query runs.
    return QueryRows(service, PageDataSql(arguments));
}

void RegisterPagingFunctions(ServerFunctionRegistry &registry)
{
    // An open function, so OpenFunction keeps the result as a query handle.
    registry.RegisterOpen("GetPageData", &GetPageData);
}

} // namespace orva::host
