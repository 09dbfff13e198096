/*
 * Turns a MySQL C API result set into the program's Dataset. ResultColumns maps each field's
 * server type to one of four column hints. ResultRow copies one fetched row into cells, using the
 * lengths from mysql_fetch_lengths. ToDataset runs both over the result until mysql_fetch_row
 * returns null.
 */
#include "resultconversion.h"

#include <mysql.h>

namespace orva::host {

namespace {

Dataset::ColumnType TypeHint(enum_field_types type)
{
    // Types not listed here, such as strings, blobs, TIME and JSON, fall to Text, so TIME values
    // keep their text form.
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    // BIT is given the Integer hint because ResultRow turns its raw bytes into a decimal number.
    case MYSQL_TYPE_BIT:
        return Dataset::ColumnType::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return Dataset::ColumnType::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return Dataset::ColumnType::DateTime;
    default:
        return Dataset::ColumnType::Text;
    }
}

// BIT columns arrive as raw big-endian bytes; the dataset holds their number.
std::string BitValue(const char *data, unsigned long length)
{
    unsigned long long value = 0;
    // Example: the bytes 0x01 0x02 give (1 << 8) | 2 = 258, returned as "258"; zero bytes give
    // "0".
    for (unsigned long i = 0; i < length; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[i]);
    return std::to_string(value);
}

} // namespace

std::vector<Dataset::Column> ResultColumns(MYSQL_RES *result)
{
    const unsigned int count = mysql_num_fields(result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    std::vector<Dataset::Column> columns;
    columns.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
        columns.push_back({std::string(fields[i].name, fields[i].name_length), TypeHint(fields[i].type)});
    return columns;
}

Dataset::Row ResultRow(MYSQL_RES *result, MYSQL_ROW row, const unsigned long *lengths)
{
    const unsigned int count = mysql_num_fields(result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    Dataset::Row cells;
    cells.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        // A null pointer is SQL NULL; an empty string has a non-null pointer and length 0, so it
        // stays an empty text.
        if (!row[i])
            cells.emplace_back(std::nullopt);
        else if (fields[i].type == MYSQL_TYPE_BIT)
            cells.emplace_back(BitValue(row[i], lengths[i]));
        else
            cells.emplace_back(std::string(row[i], lengths[i]));
    }
    return cells;
}

Dataset ToDataset(MYSQL_RES *result)
{
    Dataset dataset(ResultColumns(result));
    while (MYSQL_ROW row = mysql_fetch_row(result))
        dataset.AppendRow(ResultRow(result, row, mysql_fetch_lengths(result)));
    // The dataset is filled by appending, so it is positioned back on its first row before it is
    // returned.
    dataset.First();
    return dataset;
}

} // namespace orva::host
