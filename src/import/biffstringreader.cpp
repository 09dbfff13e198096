/*
 * Decodes fields and strings spread over a record and its CONTINUE pieces. m_piece and m_at form
 * the shared cursor. U8 and the wider reads take bytes one at a time through EnsureByte, so a
 * field may straddle two pieces. ReadString also changes character width whenever a new piece
 * starts in the middle of a string. Utf16ToUtf8 turns the collected units into UTF-8. Any read
 * past the last piece throws through Damaged.
 */
#include "import/biffstringreader.h"

#include "orva/error.h"

namespace orva::workbook {

namespace {

[[noreturn]] void Damaged()
{
    throw OrvaError("xls 工作簿内容损坏（字符串超出记录）");
}

void AppendUtf8(std::string &out, std::uint32_t code)
{
    // Uses one byte below 0x80, two below 0x800, three below 0x10000, and four above. For example,
    // U+4E2D becomes E4 B8 AD.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string Utf16ToUtf8(const std::u16string &units)
{
    std::string out;
    out.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        // A high surrogate followed by a low one combines into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (std::uint32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool BiffStringReader::AtEnd() const
{
    // Empty pieces are passed over, so trailing empty CONTINUE records still count as the end.
    for (std::size_t p = m_piece, at = m_at; p < m_pieces.size(); ++p, at = 0)
        if (at < m_pieces[p].size())
            return false;
    return true;
}

void BiffStringReader::EnsureByte()
{
    // Moves past exhausted and empty pieces before each byte, which is what lets a field split
    // across pieces.
    while (m_piece < m_pieces.size() && m_at >= m_pieces[m_piece].size()) {
        ++m_piece;
        m_at = 0;
    }
    if (m_piece >= m_pieces.size())
        Damaged();
}

std::uint8_t BiffStringReader::U8()
{
    EnsureByte();
    return std::uint8_t(m_pieces[m_piece][m_at++]);
}

std::uint16_t BiffStringReader::U16()
{
    // Read in two statements because the order of two U8 calls inside one expression is
    // unspecified. The low byte comes first.
    const std::uint16_t low = U8();
    return std::uint16_t(low | (U8() << 8));
}

std::uint32_t BiffStringReader::U32()
{
    const std::uint32_t low = U16();
    return low | (std::uint32_t(U16()) << 16);
}

void BiffStringReader::Skip(std::uint64_t bytes)
{
    while (bytes > 0) {
        EnsureByte();
        // Moves at most to the end of the current piece on each pass, and EnsureByte then moves on
        // to the next piece.
        const std::size_t step = std::size_t(std::min<std::uint64_t>(bytes, m_pieces[m_piece].size() - m_at));
        m_at += step;
        bytes -= step;
    }
}

std::string BiffStringReader::ReadString(std::uint32_t characters, bool rich)
{
    std::uint8_t options = U8();
    std::uint16_t runs = 0;
    std::uint32_t phonetic = 0;
    // Bit 0x08 adds a run count and bit 0x04 a phonetic size, both read only when rich. The data
    // they describe is skipped after the characters.
    if (rich && (options & 0x08))
        runs = U16();
    if (rich && (options & 0x04))
        phonetic = U32();
    std::u16string units;
    units.reserve(characters);
    while (units.size() < characters) {
        // Checked before the width test because, unlike EnsureByte, crossing a piece here consumes
        // a new option byte. A string can therefore start with one-byte characters and go on with
        // two-byte ones.
        if (m_piece < m_pieces.size() && m_at >= m_pieces[m_piece].size()) {
            // The characters go on in the next CONTINUE record, behind an option byte of their own.
            ++m_piece;
            m_at = 0;
            if (m_piece >= m_pieces.size() || m_pieces[m_piece].empty())
                Damaged();
            options = std::uint8_t(m_pieces[m_piece][m_at++]);
            continue;
        }
        if (m_piece >= m_pieces.size())
            Damaged();
        const std::string_view piece = m_pieces[m_piece];
        // Bit 0x01 selects two-byte little-endian units. Otherwise each byte is one unit in the
        // range 0–255.
        if (options & 0x01) {
            // A two-byte unit is never joined across pieces, so a unit cut at a piece end throws.
            if (m_at + 2 > piece.size())
                Damaged();
            units.push_back(char16_t(std::uint8_t(piece[m_at]) | (std::uint8_t(piece[m_at + 1]) << 8)));
            m_at += 2;
        } else {
            units.push_back(char16_t(std::uint8_t(piece[m_at])));
            ++m_at;
        }
    }
    // runs * 4 is computed in 64 bits, so adding the phonetic size cannot overflow.
    Skip(std::uint64_t(runs) * 4 + phonetic);
    return Utf16ToUtf8(units);
}

} // namespace orva::workbook
