#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The rows of a list, packed: one text buffer holds every row as a flag byte (checked) followed by
// its cells, each ended by a NUL; the rows are 32-bit offsets into that buffer in display order.
// Sorting permutes the offsets only. Per row this costs 4 bytes + 1 + one byte per cell over the
// texts themselves. A replaced row is appended anew; the old bytes are reclaimed once they make up
// a quarter of the buffer.
class TListRowStore
{
public:
    explicit TListRowStore(int cellCount = 0) : m_cellCount(cellCount) {}

    int CellCount() const { return m_cellCount; }
    // Clears the rows and sets the number of cells per row.
    void Reset(int cellCount);
    void Clear() { Reset(m_cellCount); }
    // Room for rows with about this many text bytes in all.
    void Reserve(std::size_t rows, std::size_t textBytes);
    // Gives back unused capacity when more than a small part is unused.
    void Trim();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Appends a row; missing cells are empty, extra cells are ignored. NULs inside a cell are dropped.
    void Append(const std::vector<std::string> &cells, bool checked = false);
    // Appends a row cell by cell: BeginRow, AddCell × CellCount, EndRow.
    void BeginRow(bool checked = false);
    void AddCell(std::string_view text);
    void EndRow();
    void Replace(int row, const std::vector<std::string> &cells);
    void Remove(int row);

    std::string_view Cell(int row, int cell) const;
    std::vector<std::string> Cells(int row) const;
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);

    // Reorders the rows: new row i is old row order[i] (order is a permutation).
    void Permute(const std::vector<std::uint32_t> &order);

    // The bytes of the cell texts (NULs and flags left out) and the bytes the store holds.
    std::size_t TextBytes() const { return m_textBytes; }
    std::size_t MemoryBytes() const;

private:
    void Compact();
    std::uint32_t NewRowOffset();

    int m_cellCount = 0;
    std::vector<char> m_text;
    std::vector<std::uint32_t> m_rows;
    std::size_t m_textBytes = 0;
    std::size_t m_garbage = 0;
    int m_cellsInRow = 0;
};

} // namespace orva
