#pragma once

#include "orva/datetime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

class FilterExpression;
class Dataset;

// One cell of the current row, read the way a caller needs it.
class Field
{
public:
    Field(const Dataset *dataset, int column, int row) : m_dataset(dataset), m_column(column), m_row(row) {}

    const std::string &Name() const;
    bool IsNull() const;
    std::string AsString() const;       // null reads as ""
    long long AsInteger() const;        // null and "" read as 0; other non-numbers raise OrvaError
    double AsFloat() const;             // same rules as AsInteger
    DateTime AsDateTime() const;        // null and "" read as the empty date; bad text raises
    bool AsBoolean() const;             // "1", "true" (any case) and non-zero numbers are true

private:
    const std::optional<std::string> &Cell() const;
    const Dataset *m_dataset;
    int m_column;
    int m_row;
};

// The host's result set: named columns, rows of nullable text cells, a cursor, an optional filter
// and an optional sort order. Field names are matched case-insensitively, as the shop database
// treats column names. Copying a Dataset copies its rows (Clone keeps filter and order too).
class Dataset
{
public:
    enum class ColumnType { Text, Integer, Float, DateTime };
    struct Column
    {
        std::string name;
        ColumnType type = ColumnType::Text;
    };
    using Cell = std::optional<std::string>;
    using Row = std::vector<Cell>;

    Dataset();
    explicit Dataset(std::vector<Column> columns);
    Dataset(const Dataset &other);
    Dataset &operator=(const Dataset &other);
    Dataset(Dataset &&) noexcept;
    Dataset &operator=(Dataset &&) noexcept;
    ~Dataset();

    // Structure
    int FieldCount() const;
    const Column &ColumnAt(int index) const;
    int FieldIndex(std::string_view name) const; // -1 when there is no such field
    bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }
    void AddColumn(Column column);               // only while the dataset has no rows

    // Rows (physical, ignoring filter and sort)
    void AppendRow(Row row);                     // short rows are padded with nulls
    int PhysicalRowCount() const;
    const Row &PhysicalRow(int physicalIndex) const;

    // Cursor over the visible rows (filtered, sorted)
    bool IsEmpty() const;                        // no visible row
    int RecordCount() const;                     // number of visible rows
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    int RecNo() const;                           // 0-based position among visible rows, -1 when empty
    void MoveTo(int recNo);
    Field FieldByName(std::string_view name) const; // raises OrvaError naming the field when unknown
    Field FieldAt(int column) const;
    int CurrentPhysicalRow() const;              // -1 when there is no current row

    // Editing of the current row (in-memory datasets)
    void SetFieldValue(std::string_view name, Cell value);
    void DeleteCurrent();

    // Filter: the expression is parsed when Filtered is on (or when set while on). A malformed
    // expression raises OrvaError naming the expression and leaves the previous filter in force.
    void SetFilter(const std::string &expression);
    const std::string &Filter() const;
    void SetFiltered(bool on);
    bool Filtered() const;
    // Text comparisons in filters and Locate are case-sensitive unless this is set.
    void SetCaseInsensitive(bool on);

    // Moves to the first visible row whose fields (names separated by ';') equal the values.
    bool Locate(const std::string &fieldNames, const std::vector<std::string> &values,
                bool caseInsensitive = false, bool partialKey = false);

    // Sort order: fields separated by ';', each optionally followed by " desc"/" asc". Numeric
    // and date columns sort by value, text by its bytes; nulls first. Empty text clears it.
    void Sort(const std::string &orderFields);

    Dataset Clone() const;

private:
    struct SortKey
    {
        int column = -1;
        bool descending = false;
    };

    void Rebuild();                              // recompute the visible rows
    void ClampCursor();
    void SortVisible();
    bool RowLess(int a, int b) const;            // by the sort order; for inserting one row
    const Cell &CellAt(int physicalRow, int column) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::vector<int> m_visible;                  // physical indexes of the visible rows, in order
    int m_cursor = 0;
    std::string m_filterText;
    bool m_filtered = false;
    bool m_caseInsensitive = false;
    std::shared_ptr<const FilterExpression> m_filter;
    std::string m_sortText;
    std::vector<SortKey> m_sortKeys;
    bool m_bof = true;
    bool m_eof = false;

    friend class Field;
};

using DatasetPtr = std::shared_ptr<Dataset>;

} // namespace orva
