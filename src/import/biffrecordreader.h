#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orva::workbook {

// Walks the records of a BIFF8 workbook stream (each one a type, a length and at most 8224
// bytes of data) from a given offset. A record that claims more bytes than the stream holds is
// damage and raises OrvaError.
class BiffRecordReader
{
public:
    BiffRecordReader(std::string_view stream, std::size_t offset) : m_stream(stream), m_next(offset) {}

    // Moves to the next record; false at the end of the stream.
    bool Next();
    std::uint16_t Type() const { return m_type; }
    std::string_view Data() const { return m_data; }
    // The type of the record after the current one, or 0 at the end of the stream.
    std::uint16_t PeekType() const;

private:
    std::string_view m_stream;
    std::size_t m_next;
    std::uint16_t m_type = 0;
    std::string_view m_data;
};

// Little-endian fields of record data; the caller checks the data is long enough.
inline std::uint16_t BiffU16(std::string_view data, std::size_t at)
{
    return std::uint16_t(std::uint8_t(data[at]) | (std::uint8_t(data[at + 1]) << 8));
}
inline std::uint32_t BiffU32(std::string_view data, std::size_t at)
{
    return std::uint32_t(BiffU16(data, at)) | (std::uint32_t(BiffU16(data, at + 2)) << 16);
}

} // namespace orva::workbook
