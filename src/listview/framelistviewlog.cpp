/*
 * Presets a list frame for one record's change log and builds its query. LogSql trims and checks
 * the table, key field and key, and raises OrvaError when any of them fails. It then places them
 * into a fixed select ordered by RecID descending. ShowLog makes that the base SQL and runs the
 * first query.
 */
#include "listview/framelistviewlog.h"

#include "data/dataroutines.h"
#include "orva/error.h"

#include <charconv>

namespace orva {

namespace {

TGridLayoutColumn LogColumn(const char *field, const char *caption, int width)
{
    TGridLayoutColumn column;
    column.fieldName = field;
    column.fieldCaption = caption;
    column.width = width;
    return column;
}

// Strips spaces, tabs, CR and LF from both ends; text that is all blank gives an empty string.
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

TFrameListViewLog::TFrameListViewLog(QWidget *parent) : TFrameListView(parent)
{
    setObjectName("TFrameListViewLog");
    SetColumns({LogColumn("LogTime", "时间", 140), LogColumn("Operator", "操作员", 80), LogColumn("LogDetail", "事件", 400)});
    // The log's own order (newest first) ends its query, so a column click has nothing to add.
    SetColumnSort(false);
}

std::string TFrameListViewLog::LogSql(const std::string &tableName, const std::string &keyField,
                                      const std::string &keyValue)
{
    const std::string table = Trimmed(tableName);
    const std::string field = Trimmed(keyField);
    if (table.empty())
        throw OrvaError("日志类未指定 <TableName>");
    if (field.empty())
        throw OrvaError("日志类未指定 <KeyField>");
    if (!IsPlainIdentifier(table))
        throw OrvaError("日志类 <TableName> 不是有效的表名：" + tableName);
    if (!IsPlainIdentifier(field))
        throw OrvaError("日志类 <KeyField> 不是有效的字段名：" + keyField);
    const std::string value = Trimmed(keyValue);
    long long key = 0;
    // from_chars must consume the whole trimmed text. " 42 " gives 42, while "42a" stops at 'a'
    // and an out-of-range number sets ec; both of these raise.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), key);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        throw OrvaError("日志类KeyField：非数字");
    const std::string fields = std::string("select ") + "LogTime," + "LogDetail" + ",Operator";
    // The key is written back with to_string. For example, table T, field F and key " 007" give
    // "select LogTime,LogDetail,Operator from T where F=7 order by RecID desc".
    return fields + " from " + table + " where " + field + "=" + std::to_string(key) + " order by RecID desc";
}

void TFrameListViewLog::ShowLog(const std::string &tableName, const std::string &keyField, const std::string &keyValue)
{
    // LogSql raises before SetBaseSql runs, so a refused call leaves the previous base SQL in
    // place.
    SetBaseSql(LogSql(tableName, keyField, keyValue));
    Query();
}

} // namespace orva
