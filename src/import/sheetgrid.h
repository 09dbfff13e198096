#pragma once

#include "orva/dataset.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orva::workbook {

// Collects the cells of one sheet as a reader meets them (rows in any order, columns in any
// order within a row) and turns them into the sheet's table: the first row of the used range
// names the columns, the rows below are the records. Cells without a value are left out by the
// readers, so the used range is the box around the cells that hold something.
class SheetGrid
{
public:
    explicit SheetGrid(std::uint64_t maxCells) : m_maxCells(maxCells) {}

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

    std::uint64_t m_maxCells;
    std::vector<GridRow> m_rows;
    bool m_sorted = true;
    std::uint32_t m_minColumn = UINT32_MAX;
    std::uint32_t m_maxColumn = 0;
    std::uint32_t m_minRow = UINT32_MAX;
    std::uint32_t m_maxRow = 0;
};

} // namespace orva::workbook
