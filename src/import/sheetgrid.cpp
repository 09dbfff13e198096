#include "import/sheetgrid.h"

#include "orva/error.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace orva::workbook {

namespace {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Characters of UTF-8 text: every byte that does not continue a character.
std::size_t CharacterCount(const std::string &text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string CellPlace(std::uint32_t row, std::uint32_t column)
{
    return "第 " + std::to_string(std::uint64_t(row) + 1) + " 行第 " + std::to_string(std::uint64_t(column) + 1) + " 列";
}

void CheckCellLength(const std::string &text, std::uint32_t row, std::uint32_t column, const Limits &limits)
{
    if (text.size() > limits.maxCellCharacters && CharacterCount(text) > limits.maxCellCharacters)
        throw OrvaError(CellPlace(row, column) + "的单元格超过 " + std::to_string(limits.maxCellCharacters) +
                        " 个字符，已拒绝读取");
}

SheetGrid::GridRow &SheetGrid::RowFor(std::uint32_t row)
{
    if (!m_rows.empty()) {
        if (m_rows.back().row == row)
            return m_rows.back();
        if (m_rows.back().row > row) {
            // Rows out of order are rare (hand-written files); find or add, sort at the end.
            for (auto &existing : m_rows)
                if (existing.row == row)
                    return existing;
            m_sorted = false;
        }
    }
    m_rows.push_back(GridRow{row, {}});
    return m_rows.back();
}

void SheetGrid::SetCell(std::uint32_t row, std::uint32_t column, std::string text)
{
    if (text.empty())
        return;
    m_minRow = std::min(m_minRow, row);
    m_maxRow = std::max(m_maxRow, row);
    m_minColumn = std::min(m_minColumn, column);
    m_maxColumn = std::max(m_maxColumn, column);
    // Rows are held by absolute column until the used range is known, so bound what that costs
    // while reading, not after: a cell far to the right or far down is refused before it is paid for.
    const std::uint64_t width = std::uint64_t(m_maxColumn) + 1;
    const std::uint64_t height = std::uint64_t(m_maxRow) - m_minRow + 1;
    if (width * height > m_limits.maxCells)
        throw OrvaError("工作表过大：超过 " + std::to_string(m_limits.maxCells) + " 个单元格");
    CheckCellLength(text, row, column, m_limits);
    m_textBytes += text.size();
    if (m_textBytes > m_limits.maxSheetTextBytes)
        throw OrvaError("工作表内容过大：展开后超过 " + std::to_string(m_limits.maxSheetTextBytes >> 20) +
                        " MB，已拒绝读取（请拆分成较小的文件再导入）");
    GridRow &target = RowFor(row);
    if (target.cells.size() <= column) {
        if (target.cells.capacity() <= column)
            target.cells.reserve(std::max<std::size_t>(column + 1, width));
        target.cells.resize(column + 1);
    }
    target.cells[column] = std::move(text);
}

Dataset SheetGrid::TakeTable()
{
    if (m_rows.empty())
        return Dataset();
    if (!m_sorted)
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const GridRow &a, const GridRow &b) { return a.row < b.row; });
    const std::size_t width = std::size_t(m_maxColumn) - m_minColumn + 1;
    const auto trim = [this](Dataset::Row &cells) {
        if (m_minColumn > 0)
            cells.erase(cells.begin(), cells.begin() + std::min<std::size_t>(m_minColumn, cells.size()));
    };

    // Column names from the first row; an empty heading is "F<n>" and a repeated one gets a
    // number, so that every column can be read by name.
    Dataset::Row &heading = m_rows.front().cells;
    trim(heading);
    heading.resize(width);
    std::vector<Dataset::Column> columns;
    columns.reserve(width);
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < width; ++i) {
        const std::string base = heading[i] ? *heading[i] : "F" + std::to_string(i + 1);
        std::string name = base;
        for (int n = 1; !seen.insert(Upper(name)).second; ++n)
            name = base + std::to_string(n);
        columns.push_back(Dataset::Column{std::move(name), Dataset::ColumnType::Text});
    }
    Dataset table(std::move(columns));

    std::uint32_t expected = m_rows.front().row + 1;
    for (std::size_t r = 1; r < m_rows.size(); ++r) {
        GridRow &source = m_rows[r];
        // Empty rows inside the used range are records with no values, as the providers gave them.
        for (; expected < source.row; ++expected)
            table.AppendRow(Dataset::Row(width));
        trim(source.cells);
        table.AppendRow(std::move(source.cells));
        expected = source.row + 1;
    }
    m_rows.clear();
    return table;
}

} // namespace orva::workbook
