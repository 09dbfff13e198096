#pragma once

#include "import/workbook.h"
#include "orva/dataset.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orva::workbook {

// Collects the cells of one sheet as a reader meets them (rows in any order, columns in any
// order within a row) and turns them into the sheet's table: the first row of the used range
// names the columns, the rows below are the records. Cells without a value are left out by the
// readers, so the used range is the box around the cells that hold something. The limits on
// cells, on one cell's characters and on the sheet's text are checked before a cell is stored.
// "第 3 行第 2 列" for a zero-based row and column.
std::string CellPlace(std::uint32_t row, std::uint32_t column);
// Raises when the text is longer than one cell may be.
void CheckCellLength(const std::string &text, std::uint32_t row, std::uint32_t column, const Limits &limits);

class SheetGrid
{
public:
    explicit SheetGrid(const Limits &limits) : m_limits(limits) {}

    // Zero-based row and column.
    void SetCell(std::uint32_t row, std::uint32_t column, std::string text);
    Dataset TakeTable();

private:
    struct GridRow
    {
        std::uint32_t row = 0;
        Dataset::Row cells; // by absolute column; becomes the dataset's row without copying
    };
    GridRow &RowFor(std::uint32_t row);

    Limits m_limits;
    std::uint64_t m_textBytes = 0;
    std::vector<GridRow> m_rows;
    bool m_sorted = true;
    std::uint32_t m_minColumn = UINT32_MAX;
    std::uint32_t m_maxColumn = 0;
    std::uint32_t m_minRow = UINT32_MAX;
    std::uint32_t m_maxRow = 0;
};

} // namespace orva::workbook
