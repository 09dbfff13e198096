#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva::workbook {

// Reads fields and Unicode strings from a BIFF8 record together with the CONTINUE records that
// carry the rest of it (the shared string table, a long formula text result). A string's
// characters may break at a CONTINUE record, which then starts with a fresh option byte saying
// whether the remaining characters are one or two bytes wide. Reading past the last piece is
// damage and raises OrvaError.
class BiffStringReader
{
public:
    void AddPiece(std::string_view data) { m_pieces.push_back(data); }

    bool AtEnd() const;
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    void Skip(std::uint64_t bytes);

    // An XLUnicodeString without its length: the option byte, then the characters. `rich`
    // also reads the run count and phonetic size that the shared string table may carry and
    // skips what they describe. Returns UTF-8.
    std::string ReadString(std::uint32_t characters, bool rich);

private:
    void EnsureByte();

    std::vector<std::string_view> m_pieces;
    std::size_t m_piece = 0;
    std::size_t m_at = 0;
};

// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string &units);

} // namespace orva::workbook
