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

} // namespace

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
    GridRow &target = RowFor(row);
    m_minColumn = std::min(m_minColumn, column);
    m_maxColumn = std::max(m_maxColumn, column);
    target.cells.emplace_back(column, std::move(text));
    m_minRow = std::min(m_minRow, row);
    m_maxRow = std::max(m_maxRow, row);
    // The table is a box around the used cells: bound it while reading, not after.
    const std::uint64_t width = std::uint64_t(m_maxColumn) - m_minColumn + 1;
    const std::uint64_t height = std::uint64_t(m_maxRow) - m_minRow + 1;
    if (width * height > m_maxCells)
        throw OrvaError("工作表过大：超过 " + std::to_string(m_maxCells) + " 个单元格");
}

Dataset SheetGrid::TakeTable()
{
    if (m_rows.empty())
        return Dataset();
    if (!m_sorted)
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const GridRow &a, const GridRow &b) { return a.row < b.row; });
    const std::uint64_t width = std::uint64_t(m_maxColumn) - m_minColumn + 1;
    const std::uint64_t height = std::uint64_t(m_rows.back().row) - m_rows.front().row + 1;
    if (width * height > m_maxCells)
        throw OrvaError("工作表过大：超过 " + std::to_string(m_maxCells) + " 个单元格");

    // Column names from the first row; an empty heading is "F<n>" and a repeated one gets a
    // number, so that every column can be read by name.
    std::vector<std::string> names(width);
    for (auto &[column, text] : m_rows.front().cells)
        names[column - m_minColumn] = std::move(text);
    std::vector<Dataset::Column> columns;
    columns.reserve(width);
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < width; ++i) {
        const std::string base = names[i].empty() ? "F" + std::to_string(i + 1) : names[i];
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
        Dataset::Row row(width);
        for (auto &[column, text] : source.cells)
            row[column - m_minColumn] = std::move(text);
        table.AppendRow(std::move(row));
        source.cells = {};
        expected = source.row + 1;
    }
    m_rows.clear();
    return table;
}

} // namespace orva::workbook
