/*
 * Steps through records: Next reads the four-byte type/length header at m_next, checks that the
 * body fits, and exposes the type and body as views into the stream before moving past them.
 */
#include "import/biffrecordreader.h"

#include "orva/error.h"

namespace orva::workbook {

bool BiffRecordReader::Next()
{
    // Fewer than four bytes left is a clean end, not damage.
    if (m_next + 4 > m_stream.size())
        return false;
    const std::uint16_t type = BiffU16(m_stream, m_next);
    const std::uint16_t length = BiffU16(m_stream, m_next + 2);
    if (m_next + 4 + length > m_stream.size())
        throw OrvaError("xls 工作簿内容损坏（记录超出数据流）");
    m_type = type;
    m_data = m_stream.substr(m_next + 4, length);
    m_next += 4 + std::size_t(length);
    return true;
}

std::uint16_t BiffRecordReader::PeekType() const
{
    return m_next + 4 <= m_stream.size() ? BiffU16(m_stream, m_next) : 0;
}

} // namespace orva::workbook
