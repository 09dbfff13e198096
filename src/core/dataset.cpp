/*
 * Holds an in-memory table of nullable text cells and a cursor over it. Rows stay in arrival order
 * in m_rows, while m_visible lists the physical indexes that pass the active filter, in the active
 * sort order. The cursor is a position in m_visible, so RecNo, Bof and Eof refer to visible rows
 * only. Setting the filter, its case mode or the order rebuilds m_visible and moves the cursor to
 * the first row, while appending inserts one row in place. Field objects read one column of the
 * row that was current when they were made.
 */
#include "orva/dataset.h"

#include "filterexpression.h"
#include "orva/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orva {

namespace {

const Dataset::Cell &nullCell()
{
    // A single static null cell lets Field::Cell return a reference even when there is no row to
    // read.
    static const Dataset::Cell cell;
    return cell;
}

// Only spaces and tabs are stripped here; line breaks stay part of the text.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Splits "a; b;;c " into {"a", "b", "c"}: parts are trimmed and empty ones dropped, so a trailing
// or doubled semicolon is harmless.
std::vector<std::string> splitNames(const std::string &text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto semicolon = text.find(';', start);
        const auto end = semicolon == std::string::npos ? text.size() : semicolon;
        const auto part = trimmed(std::string_view(text).substr(start, end - start));
        if (!part.empty())
            names.emplace_back(part);
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    return names;
}

// Sort value of one cell: class 0 is null, 1 text that does not read as the column's type
// (numeric and date columns only), 2 a value; numbers and dates compare by `number`.
struct SortValue
{
    int cls = 0;
    double number = 0;
};

SortValue sortValueOf(const Dataset::Cell &cell, Dataset::ColumnType type)
{
    SortValue value;
    if (!cell)
        return value;
    value.cls = 2;
    if (values::IsNumericType(type)) {
        if (!values::ParseNumber(*cell, value.number))
            value.cls = 1;
    } else if (type == Dataset::ColumnType::DateTime) {
        const auto date = DateTime::Parse(*cell);
        if (!date) {
            value.cls = 1;
        } else {
            // Packs the date into one number whose order matches calendar order, since each field
            // is below its multiplier (month < 13, day < 32, hour < 24). For example, 01:00:00
            // gives 3600 more than midnight, and 00:59:59 gives only 3599.
            value.number = ((((static_cast<double>(date->year) * 13 + date->month) * 32 + date->day) * 24 + date->hour) * 60
                            + date->minute) * 60
                + date->second;
        }
    }
    return value;
}

int compareSortValues(const SortValue &x, const Dataset::Cell &a, const SortValue &y, const Dataset::Cell &b,
                      Dataset::ColumnType type)
{
    // Class decides first, so nulls precede unparsable text, which precedes parsed values,
    // whatever the numbers.
    if (x.cls != y.cls)
        return x.cls < y.cls ? -1 : 1;
    if (x.cls == 0)
        return 0;
    if (x.cls == 2 && type != Dataset::ColumnType::Text)
        return x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
    // Reached for unparsable cells and for text columns, and compares the raw strings by byte
    // order, case-sensitive.
    const int c = a->compare(*b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Field

const Dataset::Cell &Field::Cell() const
{
    if (m_row < 0)
        return nullCell(); // no current row: every field reads as null, as on an empty result
    return m_dataset->CellAt(m_row, m_column);
}

const std::string &Field::Name() const { return m_dataset->ColumnAt(m_column).name; }

bool Field::IsNull() const { return !Cell().has_value(); }

std::string Field::AsString() const
{
    const auto &cell = Cell();
    return cell ? *cell : std::string();
}

long long Field::AsInteger() const
{
    const auto &cell = Cell();
    if (!cell)
        return 0;
    const auto text = trimmed(*cell);
    if (text.empty())
        return 0;
    long long value = 0;
    const char *begin = text.data() + (text.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    // Only a full match is an integer. "12abc" stops early, falls through to the decimal path and
    // then to the error.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size())
        return value;
    // Decimal text ("12.00" from a decimal column) reads rounded, as a float field would.
    double number = 0;
    // The 9.2e18 bound keeps llround inside the long long range. For example, "12.5" reads as 13,
    // since halves round away from zero.
    if (values::ParseNumber(text, number) && std::isfinite(number) && std::fabs(number) < 9.2e18)
        return std::llround(number);
    throw OrvaError("Field '" + Name() + "' value '" + *cell + "' is not a valid integer");
}

double Field::AsFloat() const
{
    const auto &cell = Cell();
    if (!cell)
        return 0;
    const auto text = trimmed(*cell);
    if (text.empty())
        return 0;
    double number = 0;
    if (values::ParseNumber(text, number))
        return number;
    throw OrvaError("Field '" + Name() + "' value '" + *cell + "' is not a valid number");
}

DateTime Field::AsDateTime() const
{
    const auto &cell = Cell();
    if (!cell)
        return DateTime();
    const auto text = trimmed(*cell);
    if (text.empty())
        return DateTime();
    if (const auto date = DateTime::Parse(text))
        return *date;
    // The server's zero date stands for "no date", like the empty date.
    if (text == "0000-00-00" || text == "0000-00-00 00:00:00")
        return DateTime();
    throw OrvaError("Field '" + Name() + "' value '" + *cell + "' is not a valid date-time");
}

bool Field::AsBoolean() const
{
    const auto &cell = Cell();
    if (!cell)
        return false;
    const auto text = trimmed(*cell);
    if (values::EqualsIgnoreAsciiCase(text, "true"))
        return true;
    double number = 0;
    // Any other text, including "false" and "yes", reads as false, as does any number equal to
    // zero.
    return values::ParseNumber(text, number) && number != 0;
}

// ---------------------------------------------------------------------------------------------
// Dataset: structure and rows

Dataset::Dataset() = default;
// Starts with the given columns and no rows, so nothing is visible and the cursor reads as both
// Bof and Eof.
Dataset::Dataset(std::vector<Column> columns) : m_columns(std::move(columns)) {}
// Copies share the parsed filter object but get their own rows, visible list and cursor.
Dataset::Dataset(const Dataset &other) = default;
Dataset &Dataset::operator=(const Dataset &other) = default;
Dataset::Dataset(Dataset &&) noexcept = default;
Dataset &Dataset::operator=(Dataset &&) noexcept = default;
Dataset::~Dataset() = default;

int Dataset::FieldCount() const { return static_cast<int>(m_columns.size()); }

const Dataset::Column &Dataset::ColumnAt(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw OrvaError("Field index " + std::to_string(index) + " out of range");
    return m_columns[static_cast<std::size_t>(index)];
}

// Matches names ignoring ASCII case. With duplicate names the first column wins, and -1 means not
// found.
int Dataset::FieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (values::EqualsIgnoreAsciiCase(m_columns[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

void Dataset::AddColumn(Column column)
{
    // Columns are fixed once rows exist, since every row holds exactly one cell per column.
    if (!m_rows.empty())
        throw OrvaError("Cannot add field '" + column.name + "' to a dataset that has rows");
    m_columns.push_back(std::move(column));
}

void Dataset::AppendRow(Row row)
{
    if (row.size() > m_columns.size())
        throw OrvaError("Row has " + std::to_string(row.size()) + " values but the dataset has "
                        + std::to_string(m_columns.size()) + " fields");
    // Short rows are padded with null cells, e.g. two values in a four-column dataset leave the
    // last two null.
    row.resize(m_columns.size());
    const bool wasEmpty = m_visible.empty();
    m_rows.push_back(std::move(row));
    const int index = static_cast<int>(m_rows.size() - 1);
    // A row that fails the active filter is still stored, and it reappears if the filter is turned
    // off or changed.
    if (m_filtered && m_filter && !m_filter->Matches(m_rows.back(), m_caseInsensitive))
        return;
    if (m_sortKeys.empty()) {
        m_visible.push_back(index);
    } else {
        // Insert after every row that is not greater, so equal keys keep their arrival order.
        const auto position = std::upper_bound(m_visible.begin(), m_visible.end(), index,
                                               [this](int a, int b) { return RowLess(a, b); });
        const auto inserted = position - m_visible.begin();
        m_visible.insert(position, index);
        // A row inserted at or before the cursor pushes the current row one place down, e.g.
        // cursor 2 with an insertion at 1 moves it to 3.
        if (!wasEmpty && inserted <= m_cursor)
            ++m_cursor; // the current row stays current
    }
    // The first visible row becomes current, as after First.
    if (wasEmpty) {
        m_cursor = 0;
        m_bof = true;
        m_eof = false;
    }
}

int Dataset::PhysicalRowCount() const { return static_cast<int>(m_rows.size()); }

const Dataset::Row &Dataset::PhysicalRow(int physicalIndex) const
{
    if (physicalIndex < 0 || physicalIndex >= PhysicalRowCount())
        throw OrvaError("Row index " + std::to_string(physicalIndex) + " out of range");
    return m_rows[static_cast<std::size_t>(physicalIndex)];
}

const Dataset::Cell &Dataset::CellAt(int physicalRow, int column) const
{
    // Precondition: both indexes are in range; nothing is checked here.
    return m_rows[static_cast<std::size_t>(physicalRow)][static_cast<std::size_t>(column)];
}

// ---------------------------------------------------------------------------------------------
// Cursor

bool Dataset::IsEmpty() const { return m_visible.empty(); }
int Dataset::RecordCount() const { return static_cast<int>(m_visible.size()); }

void Dataset::First()
{
    m_cursor = 0;
    m_bof = true;
    m_eof = m_visible.empty();
}

void Dataset::Next()
{
    // At the last row Next only raises Eof and the cursor stays put, so a "while not Eof: read,
    // Next" loop reads each row once. For example, with 3 rows, Next at RecNo 2 sets Eof and RecNo
    // stays 2.
    if (m_cursor + 1 < RecordCount()) {
        ++m_cursor;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
        if (!m_visible.empty())
            m_bof = false;
    }
}

void Dataset::Prior()
{
    if (m_cursor > 0 && !m_visible.empty()) {
        --m_cursor;
        m_bof = false;
        m_eof = false;
    } else {
        // At the first row Prior only raises Bof, mirroring Next.
        m_bof = true;
        if (!m_visible.empty())
            m_eof = false;
    }
}

void Dataset::Last()
{
    m_cursor = m_visible.empty() ? 0 : RecordCount() - 1;
    // Last counts as already at the end, so Eof is true right away.
    m_eof = true;
    m_bof = m_visible.empty();
}

bool Dataset::Eof() const { return m_eof || m_visible.empty(); }
bool Dataset::Bof() const { return m_bof || m_visible.empty(); }
// Zero-based position among the visible rows; -1 when nothing is visible.
int Dataset::RecNo() const { return m_visible.empty() ? -1 : m_cursor; }

void Dataset::MoveTo(int recNo)
{
    if (m_visible.empty()) {
        First();
        return;
    }
    // Out-of-range positions are clamped, e.g. MoveTo(9) on 5 rows lands on 4. Both flags are then
    // cleared.
    m_cursor = std::clamp(recNo, 0, RecordCount() - 1);
    m_bof = false;
    m_eof = false;
}

Field Dataset::FieldByName(std::string_view name) const
{
    const int column = FieldIndex(name);
    if (column < 0)
        throw OrvaError("Field '" + std::string(name) + "' not found");
    // The field is bound to the physical row that is current now, so it keeps reading that row
    // after the cursor moves.
    return Field(this, column, CurrentPhysicalRow());
}

Field Dataset::FieldAt(int column) const
{
    if (column < 0 || column >= FieldCount())
        throw OrvaError("Field index " + std::to_string(column) + " out of range");
    return Field(this, column, CurrentPhysicalRow());
}

int Dataset::CurrentPhysicalRow() const
{
    if (m_visible.empty())
        return -1;
    // Maps the cursor's visible position to its index in m_rows.
    return m_visible[static_cast<std::size_t>(m_cursor)];
}

void Dataset::ClampCursor()
{
    if (m_visible.empty()) {
        m_cursor = 0;
        m_bof = true;
        m_eof = true;
        return;
    }
    if (m_cursor >= RecordCount())
        m_cursor = RecordCount() - 1;
    if (m_cursor < 0)
        m_cursor = 0;
}

// ---------------------------------------------------------------------------------------------
// Editing

// The edited row keeps its place until the filter or the order is set again: re-checking every
// edit would make bulk updates quadratic and would move the cursor under the caller's loop.
void Dataset::SetFieldValue(std::string_view name, Cell value)
{
    const int column = FieldIndex(name);
    if (column < 0)
        throw OrvaError("Field '" + std::string(name) + "' not found");
    const int row = CurrentPhysicalRow();
    if (row < 0)
        throw OrvaError("Cannot set field '" + std::string(name) + "': the dataset has no current record");
    // An empty optional stores null.
    m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(value);
}

void Dataset::DeleteCurrent()
{
    const int row = CurrentPhysicalRow();
    if (row < 0)
        throw OrvaError("Cannot delete: the dataset has no current record");
    m_rows.erase(m_rows.begin() + row);
    m_visible.erase(m_visible.begin() + m_cursor);
    // Removing from m_rows shifts every later physical index down by one, so the visible list is
    // renumbered to match.
    for (int &index : m_visible) {
        if (index > row)
            --index;
    }
    // The cursor keeps its position, so the next visible row becomes current; deleting the last
    // row moves it back one. For example, with visible [0,1,2] and cursor 1, row 1 is removed, the
    // list becomes [0,1], and position 1 now holds the former row 2.
    ClampCursor();
    if (!m_visible.empty()) {
        m_bof = false;
        m_eof = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Filter, Locate, Sort

void Dataset::SetFilter(const std::string &expression)
{
    if (m_filtered) {
        // Parse before changing anything: a malformed expression leaves the previous filter.
        auto parsed = (m_filter && m_filter->Text() == expression) ? m_filter : FilterExpression::Parse(expression, m_columns);
        m_filterText = expression;
        m_filter = std::move(parsed);
        Rebuild();
    } else {
        // While filtering is off the text is only stored, and a cached parse of other text is
        // dropped. SetFiltered(true) then parses the new text, and a malformed expression raises
        // its error there.
        m_filterText = expression;
        if (m_filter && m_filter->Text() != expression)
            m_filter.reset();
    }
}

const std::string &Dataset::Filter() const { return m_filterText; }

void Dataset::SetFiltered(bool on)
{
    // Returns early when nothing changes, except that turning on with no parsed filter still
    // parses. A parse error throws before m_filtered is set.
    if (on == m_filtered && (!on || m_filter))
        return;
    if (on) {
        auto parsed = (m_filter && m_filter->Text() == m_filterText) ? m_filter : FilterExpression::Parse(m_filterText, m_columns);
        m_filter = std::move(parsed);
    }
    m_filtered = on;
    Rebuild();
}

bool Dataset::Filtered() const { return m_filtered; }

void Dataset::SetCaseInsensitive(bool on)
{
    if (on == m_caseInsensitive)
        return;
    m_caseInsensitive = on;
    // Sorting ignores this flag, so only an active filter needs a rebuild; Locate reads the flag
    // directly.
    if (m_filtered && m_filter)
        Rebuild();
}

bool Dataset::Locate(const std::string &fieldNames, const std::vector<std::string> &values,
                     bool caseInsensitive, bool partialKey)
{
    const auto names = splitNames(fieldNames);
    if (names.empty())
        throw OrvaError("Locate needs at least one field");
    if (names.size() != values.size())
        throw OrvaError("Locate on '" + fieldNames + "' needs " + std::to_string(names.size()) + " values, got "
                        + std::to_string(values.size()));
    // Either the call's flag or the dataset's mode turns on case folding.
    const bool folded = caseInsensitive || m_caseInsensitive;

    struct Key
    {
        int column;
        Dataset::ColumnType type;
        std::string_view text;
        bool isNumber;
        double number;
        std::optional<DateTime> date;
    };
    std::vector<Key> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int column = FieldIndex(names[i]);
        if (column < 0)
            throw OrvaError("Field '" + names[i] + "' not found");
        // Each value is parsed once here, not once for every row.
        Key key{column, m_columns[static_cast<std::size_t>(column)].type, values[i], false, 0, std::nullopt};
        key.isNumber = values::ParseNumber(key.text, key.number);
        if (key.type == ColumnType::DateTime)
            key.date = DateTime::Parse(key.text);
        keys.push_back(std::move(key));
    }

    auto matches = [&](const Cell &cell, const Key &key) {
        if (!cell)
            return false; // null matches no value, not even ""
        // A partial key is a raw text prefix test, whatever the column type.
        if (partialKey)
            return values::StartsWith(*cell, key.text, folded);
        // Numeric columns match by value, e.g. key "5" matches a cell "5.00". A cell that does not
        // parse falls through to text comparison.
        if (values::IsNumericType(key.type) && key.isNumber) {
            double number = 0;
            if (values::ParseNumber(*cell, number))
                return number == key.number;
        }
        if (key.type == ColumnType::DateTime && key.date) {
            const auto date = DateTime::Parse(*cell);
            if (date)
                return *date == *key.date;
        }
        return values::CompareText(*cell, key.text, folded) == 0;
    };

    // Searches visible rows in their current order from the first, so the first match in that
    // order becomes current. When nothing matches, the cursor does not move.
    for (std::size_t pos = 0; pos < m_visible.size(); ++pos) {
        const Row &row = m_rows[static_cast<std::size_t>(m_visible[pos])];
        bool all = true;
        for (const Key &key : keys) {
            if (!matches(row[static_cast<std::size_t>(key.column)], key)) {
                all = false;
                break;
            }
        }
        if (all) {
            m_cursor = static_cast<int>(pos);
            m_bof = false;
            m_eof = false;
            return true;
        }
    }
    return false;
}

void Dataset::Sort(const std::string &orderFields)
{
    std::vector<SortKey> keys;
    for (const auto &item : splitNames(orderFields)) {
        SortKey key;
        std::string_view name = item;
        // Only a last word of "asc" or "desc" (any case) sets a direction; otherwise the whole
        // item is the name. For example, "[Unit Price] desc" names Unit Price, descending.
        const auto space = name.find_last_of(" \t");
        if (space != std::string_view::npos) {
            const auto word = name.substr(space + 1);
            if (values::EqualsIgnoreAsciiCase(word, "desc") || values::EqualsIgnoreAsciiCase(word, "asc")) {
                key.descending = values::EqualsIgnoreAsciiCase(word, "desc");
                name = trimmed(name.substr(0, space));
            }
        }
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
            name = name.substr(1, name.size() - 2);
        key.column = FieldIndex(name);
        if (key.column < 0)
            throw OrvaError("Cannot sort by unknown field '" + std::string(name) + "'");
        keys.push_back(key);
    }
    // Every item is checked before any state changes, so an unknown field leaves the previous
    // order in place.
    m_sortText = orderFields;
    m_sortKeys = std::move(keys);
    // An empty order gives no keys, so Rebuild leaves the visible rows in physical order.
    Rebuild();
}

// Used for single-row insertion in AppendRow, and converts the cells on every comparison instead
// of preparing them.
bool Dataset::RowLess(int a, int b) const
{
    for (const SortKey &key : m_sortKeys) {
        const auto type = m_columns[static_cast<std::size_t>(key.column)].type;
        const Cell &x = CellAt(a, key.column);
        const Cell &y = CellAt(b, key.column);
        int c = compareSortValues(sortValueOf(x, type), x, sortValueOf(y, type), y, type);
        if (key.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return false;
}

// Nulls are the smallest values: first in ascending order, last in descending order.
void Dataset::SortVisible()
{
    if (m_sortKeys.empty() || m_visible.size() < 2)
        return;
    // Convert every sort cell once; the comparisons then only look at numbers or bytes.
    std::vector<std::vector<SortValue>> prepared(m_sortKeys.size());
    for (std::size_t k = 0; k < m_sortKeys.size(); ++k) {
        const auto column = m_sortKeys[k].column;
        const auto type = m_columns[static_cast<std::size_t>(column)].type;
        // Indexed by physical row, so the slots of hidden rows stay unused.
        prepared[k].resize(m_rows.size());
        for (int row : m_visible)
            prepared[k][static_cast<std::size_t>(row)] = sortValueOf(CellAt(row, column), type);
    }
    // m_visible is in physical order when this runs from Rebuild, so the stable sort leaves rows
    // with equal keys in arrival order.
    std::stable_sort(m_visible.begin(), m_visible.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < m_sortKeys.size(); ++k) {
            const auto column = m_sortKeys[k].column;
            const auto type = m_columns[static_cast<std::size_t>(column)].type;
            int c = compareSortValues(prepared[k][static_cast<std::size_t>(a)], CellAt(a, column),
                                      prepared[k][static_cast<std::size_t>(b)], CellAt(b, column), type);
            if (m_sortKeys[k].descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

void Dataset::Rebuild()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    // With filtering off every row passes.
    const FilterExpression *filter = m_filtered ? m_filter.get() : nullptr;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (!filter || filter->Matches(m_rows[i], m_caseInsensitive))
            m_visible.push_back(static_cast<int>(i));
    }
    SortVisible();
    // Every rebuild moves the cursor to the first row, so changing the filter or the order loses
    // the current position.
    First();
}

// A full copy, including the current filter, order and cursor position.
Dataset Dataset::Clone() const { return Dataset(*this); }

} // namespace orva
