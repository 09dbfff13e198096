/*
 * Stores a list's rows in two vectors: a byte buffer of flag-plus-cells records, and 32-bit
 * offsets into it in display order. Each row is written either by Append or by BeginRow, AddCell
 * and EndRow in that order. Replace and Remove leave dead bytes, which Compact drops. Readers walk
 * a row's NUL-terminated cells from its offset, so views from Cell point into the buffer and go
 * stale when it grows or is compacted.
 */
#include "listview/commonlistviewrowstore.h"

#include "orva/error.h"

#include <cstring>
#include <limits>

namespace orva {

void TListRowStore::Reset(int cellCount)
{
    m_cellCount = cellCount < 0 ? 0 : cellCount;
    m_text.clear();
    m_text.shrink_to_fit();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_textBytes = 0;
    m_garbage = 0;
    m_cellsInRow = 0;
}

void TListRowStore::Reserve(std::size_t rows, std::size_t textBytes)
{
    m_rows.reserve(m_rows.size() + rows);
    // The extra bytes per row are the flag plus one NUL per cell. 1000 rows of 5 cells with 20000
    // text bytes reserve 26000 bytes beyond the current size.
    m_text.reserve(m_text.size() + textBytes + rows * (static_cast<std::size_t>(m_cellCount) + 1));
}

void TListRowStore::Trim()
{
    // The allowed slack grows with the size: a 320000-byte buffer is shrunk only when more than
    // 14096 bytes are unused.
    if (m_text.capacity() - m_text.size() > m_text.size() / 32 + 4096)
        m_text.shrink_to_fit();
    if (m_rows.capacity() - m_rows.size() > m_rows.size() / 32 + 1024)
        m_rows.shrink_to_fit();
}

std::uint32_t TListRowStore::NewRowOffset()
{
    // Refuses a new row once the buffer is within 1 MiB of the 32-bit limit, so every stored
    // offset fits a uint32.
    if (m_text.size() >= std::numeric_limits<std::uint32_t>::max() - (1u << 20))
        throw OrvaError("列表数据超过4GB，请按条件筛选后重新加载");
    return static_cast<std::uint32_t>(m_text.size());
}

void TListRowStore::BeginRow(bool checked)
{
    m_rows.push_back(NewRowOffset());
    m_text.push_back(checked ? 1 : 0);
    m_cellsInRow = 0;
}

void TListRowStore::AddCell(std::string_view text)
{
    // Extra cells are dropped because every reader assumes exactly CellCount terminated cells per
    // row.
    if (m_cellsInRow >= m_cellCount)
        return;
    ++m_cellsInRow;
    // A NUL inside the text would end the cell early and shift every later cell of the row.
    if (text.find('\0') == std::string_view::npos) {
        m_text.insert(m_text.end(), text.begin(), text.end());
        m_textBytes += text.size();
    } else {
        for (char c : text)
            if (c != '\0') {
                m_text.push_back(c);
                ++m_textBytes;
            }
    }
    m_text.push_back('\0');
}

void TListRowStore::EndRow()
{
    while (m_cellsInRow < m_cellCount) {
        m_text.push_back('\0');
        ++m_cellsInRow;
    }
}

void TListRowStore::Append(const std::vector<std::string> &cells, bool checked)
{
    BeginRow(checked);
    for (const std::string &cell : cells)
        AddCell(cell);
    EndRow();
}

void TListRowStore::Replace(int row, const std::vector<std::string> &cells)
{
    const bool checked = Checked(row);
    // The old size counts the flag byte plus each cell and its NUL. Cells "ab", "", "c" give 1 + 3
    // + 1 + 2 = 7 bytes of garbage.
    std::size_t oldBytes = 1;
    for (int c = 0; c < m_cellCount; ++c) {
        const std::size_t size = Cell(row, c).size();
        oldBytes += size + 1;
        m_textBytes -= size;
    }
    m_garbage += oldBytes;
    // BeginRow writes the new row at the buffer's end and pushes its offset. That offset is then
    // popped and stored in the replaced slot, so the row count, the order and the checked flag
    // stay as they were.
    BeginRow(checked);
    const std::uint32_t offset = m_rows.back();
    m_rows.pop_back();
    for (const std::string &cell : cells)
        AddCell(cell);
    EndRow();
    m_rows[static_cast<std::size_t>(row)] = offset;
    if (m_garbage > m_text.size() / 4)
        Compact();
}

void TListRowStore::Remove(int row)
{
    std::size_t oldBytes = 1;
    for (int c = 0; c < m_cellCount; ++c) {
        const std::size_t size = Cell(row, c).size();
        oldBytes += size + 1;
        m_textBytes -= size;
    }
    m_garbage += oldBytes;
    m_rows.erase(m_rows.begin() + row);
    if (m_garbage > m_text.size() / 4)
        Compact();
}

void TListRowStore::Compact()
{
    std::vector<char> packed;
    packed.reserve(m_text.size() - m_garbage);
    // Rows are copied in display order, so after a Permute the buffer is rewritten in the new
    // order.
    for (std::uint32_t &offset : m_rows) {
        const char *start = m_text.data() + offset;
        const char *p = start + 1;
        for (int c = 0; c < m_cellCount; ++c)
            p += std::strlen(p) + 1;
        const auto newOffset = static_cast<std::uint32_t>(packed.size());
        packed.insert(packed.end(), start, p);
        offset = newOffset;
    }
    m_text = std::move(packed);
    m_garbage = 0;
}

std::string_view TListRowStore::Cell(int row, int cell) const
{
    if (row < 0 || row >= RowCount() || cell < 0 || cell >= m_cellCount)
        return {};
    const char *p = m_text.data() + m_rows[static_cast<std::size_t>(row)] + 1;
    for (int c = 0; c < cell; ++c)
        p += std::strlen(p) + 1;
    return std::string_view(p);
}

std::vector<std::string> TListRowStore::Cells(int row) const
{
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(m_cellCount));
    for (int c = 0; c < m_cellCount; ++c)
        cells.emplace_back(Cell(row, c));
    return cells;
}

bool TListRowStore::Checked(int row) const
{
    if (row < 0 || row >= RowCount())
        return false;
    return m_text[m_rows[static_cast<std::size_t>(row)]] != 0;
}

void TListRowStore::SetChecked(int row, bool checked)
{
    if (row < 0 || row >= RowCount())
        return;
    m_text[m_rows[static_cast<std::size_t>(row)]] = checked ? 1 : 0;
}

void TListRowStore::Permute(const std::vector<std::uint32_t> &order)
{
    std::vector<std::uint32_t> rows(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        rows[i] = m_rows[order[i]];
    m_rows.swap(rows);
}

std::size_t TListRowStore::MemoryBytes() const
{
    return m_text.capacity() + m_rows.capacity() * sizeof(std::uint32_t);
}

} // namespace orva
