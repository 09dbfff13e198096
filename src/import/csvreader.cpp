// .csv files as one sheet named after the file: UTF-8 (with or without a byte-order mark),
// UTF-16 with a mark, and GB18030 (what spreadsheet programs on Chinese systems save by default).
// The file is streamed: memory holds one piece of the file and the sheet's cells, never the
// whole text, and a field longer than a cell may be is refused as soon as it grows past that.
#include "import/sheetgrid.h"
#include "import/workbookreader.h"

#include "orva/error.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orva::workbook {

namespace {

constexpr std::size_t kPieceBytes = 1 << 16;
constexpr std::uint32_t kMaxCsvRows = 1048576;
constexpr std::uint32_t kMaxCsvColumns = 16384;

enum class Encoding { Utf8, Utf8Marked, Utf16Le, Utf16Be, Gb18030 };

// Raised inside the UTF-8 pass when the bytes are not UTF-8: the file is then read again as GB18030.
struct NotUtf8 {};

// Checks UTF-8 piece by piece; a character may be split between pieces.
class Utf8Check
{
public:
    bool Feed(const unsigned char *p, std::size_t size)
    {
        for (const unsigned char *end = p + size; p < end; ++p) {
            const unsigned c = *p;
            if (m_extra > 0) {
                if ((c & 0xC0) != 0x80)
                    return false;
                m_code = (m_code << 6) | (c & 0x3F);
                if (--m_extra == 0 && !Complete())
                    return false;
                continue;
            }
            if (c < 0x80) continue;
            if ((c & 0xE0) == 0xC0) m_extra = 1, m_length = 2, m_code = c & 0x1F;
            else if ((c & 0xF0) == 0xE0) m_extra = 2, m_length = 3, m_code = c & 0x0F;
            else if ((c & 0xF8) == 0xF0) m_extra = 3, m_length = 4, m_code = c & 0x07;
            else return false;
        }
        return true;
    }
    bool Finished() const { return m_extra == 0; }

private:
    bool Complete() const
    {
        return !((m_length == 2 && m_code < 0x80) || (m_length == 3 && m_code < 0x800) ||
                 (m_length == 4 && m_code < 0x10000) || m_code > 0x10FFFF || (m_code >= 0xD800 && m_code <= 0xDFFF));
    }
    int m_extra = 0, m_length = 0;
    unsigned m_code = 0;
};

// Turns pieces of another encoding into UTF-8; a character may be split between pieces.
class Utf8Converter
{
public:
    explicit Utf8Converter(const char *encoding) : m_encoding(encoding), m_cd(iconv_open("UTF-8", encoding))
    {
        if (m_cd == iconv_t(-1))
            throw OrvaError(std::string("无法转换文本编码 ") + encoding);
    }
    ~Utf8Converter() { iconv_close(m_cd); }
    Utf8Converter(const Utf8Converter &) = delete;
    Utf8Converter &operator=(const Utf8Converter &) = delete;

    // Converts what can be converted; an incomplete character at the end waits for the next piece.
    const std::string &Feed(const char *data, std::size_t size, std::uint64_t offset)
    {
        m_pending.append(data, size);
        m_out.resize(m_pending.size() * 4 + 16);
        char *in = m_pending.data();
        std::size_t inLeft = m_pending.size();
        char *out = m_out.data();
        std::size_t outLeft = m_out.size();
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == std::size_t(-1) && errno != EINVAL)
            throw OrvaError(std::string("文件不是有效的 ") + m_encoding + " 文本（第 " +
                            std::to_string(offset - inLeft) + " 字节）");
        m_out.resize(m_out.size() - outLeft);
        m_pending.erase(0, m_pending.size() - inLeft);
        return m_out;
    }
    void Finish(std::uint64_t size) const
    {
        if (!m_pending.empty())
            throw OrvaError(std::string("文件不是有效的 ") + m_encoding + " 文本（第 " + std::to_string(size) +
                            " 字节，字符不完整）");
    }

private:
    const char *m_encoding;
    iconv_t m_cd;
    std::string m_pending;
    std::string m_out;
};

// Comma-separated records with double-quoted fields ("" inside quotes is one quote); a quoted
// field may span lines. Records end at CR LF, LF or CR. Fed UTF-8 text piece by piece.
class CsvParser
{
public:
    CsvParser(SheetGrid &grid, const Limits &limits) : m_grid(grid), m_limits(limits) {}

    void Feed(const char *text, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            Take(text[i]);
    }

    void Finish()
    {
        if (m_inQuotes && !m_quotePending)
            throw OrvaError("文件内容损坏（第 " + std::to_string(m_row + 1) + " 行的引号没有结束）");
        if (m_any)
            EndField();
    }

private:
    void Take(char c)
    {
        if (c == '\0')
            throw OrvaError("文件不是文本文件");
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                return;
        }
        if (m_inQuotes) {
            if (m_quotePending) {
                m_quotePending = false;
                if (c == '"') {
                    Append(c);
                    return;
                }
                m_inQuotes = false; // the quote closed the field: c is read as outside quotes
            } else {
                if (c == '"')
                    m_quotePending = true;
                else
                    Append(c);
                return;
            }
        }
        if (c == '"' && m_field.empty()) {
            m_inQuotes = true;
            m_any = true;
        } else if (c == ',') {
            EndField();
            m_any = true;
        } else if (c == '\r' || c == '\n') {
            EndField();
            ++m_row;
            m_column = 0;
            m_any = false;
            m_afterCr = c == '\r';
            if (m_row >= kMaxCsvRows)
                throw OrvaError("文件超过 " + std::to_string(kMaxCsvRows) + " 行");
        } else {
            Append(c);
            m_any = true;
        }
    }

    void Append(char c)
    {
        m_field += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++m_characters > m_limits.maxCellCharacters)
            throw OrvaError(CellPlace(m_row, m_column) + "的单元格超过 " + std::to_string(m_limits.maxCellCharacters) +
                            " 个字符，已拒绝读取");
    }

    void EndField()
    {
        m_grid.SetCell(m_row, m_column, std::move(m_field));
        m_field = std::string();
        m_characters = 0;
        if (++m_column > kMaxCsvColumns)
            throw OrvaError("文件内容异常（一行超过 " + std::to_string(kMaxCsvColumns) + " 列）");
    }

    SheetGrid &m_grid;
    const Limits &m_limits;
    std::uint32_t m_row = 0, m_column = 0;
    std::string m_field;
    std::uint32_t m_characters = 0;
    bool m_inQuotes = false, m_quotePending = false, m_afterCr = false;
    bool m_any = false; // the record has a character, so a final line without an end still counts
};

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

File OpenFile(const std::string &path)
{
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw OrvaError("文件无法读取");
    return file;
}

Encoding MarkOf(const std::string &path, std::size_t &markBytes)
{
    File file = OpenFile(path);
    unsigned char head[3] = {};
    const std::size_t got = std::fread(head, 1, 3, file.get());
    markBytes = 0;
    if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return markBytes = 3, Encoding::Utf8Marked;
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        return markBytes = 2, Encoding::Utf16Le;
    if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        return markBytes = 2, Encoding::Utf16Be;
    return Encoding::Utf8;
}

// Streams the file through the decoder of its encoding into the parser.
void ParseFile(const std::string &path, Encoding encoding, std::size_t markBytes, SheetGrid &grid, const Limits &limits)
{
    File file = OpenFile(path);
    if (markBytes && std::fseek(file.get(), long(markBytes), SEEK_SET) != 0)
        throw OrvaError("文件无法读取");
    CsvParser parser(grid, limits);
    std::unique_ptr<Utf8Converter> converter;
    if (encoding == Encoding::Utf16Le)
        converter = std::make_unique<Utf8Converter>("UTF-16LE");
    else if (encoding == Encoding::Utf16Be)
        converter = std::make_unique<Utf8Converter>("UTF-16BE");
    else if (encoding == Encoding::Gb18030)
        converter = std::make_unique<Utf8Converter>("GB18030");
    Utf8Check check;
    std::vector<char> piece(kPieceBytes);
    std::uint64_t offset = markBytes;
    for (;;) {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
        if (got == 0)
            break;
        offset += got;
        if (converter) {
            const std::string &text = converter->Feed(piece.data(), got, offset);
            parser.Feed(text.data(), text.size());
        } else {
            if (encoding == Encoding::Utf8 && !check.Feed(reinterpret_cast<const unsigned char *>(piece.data()), got))
                throw NotUtf8{};
            parser.Feed(piece.data(), got);
        }
    }
    if (std::ferror(file.get()))
        throw OrvaError("文件无法读取");
    if (converter)
        converter->Finish(offset);
    if (encoding == Encoding::Utf8 && !check.Finished())
        throw NotUtf8{};
    parser.Finish();
}

class CsvReader final : public Workbook::Reader
{
public:
    CsvReader(const std::string &path, const Limits &limits)
    {
        m_path = path;
        m_limits = limits;
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (error)
            throw OrvaError("文件无法读取");
        if (size > limits.maxFileBytes)
            throw OrvaError("文件超过 " + std::to_string(limits.maxFileBytes >> 20) + " MB，已拒绝读取");
        m_encoding = MarkOf(path, m_markBytes);
        m_tables.push_back(std::filesystem::path(path).stem().string() + "$");
    }

    Format FileFormat() const override { return Format::Csv; }

    Dataset ReadSheet(std::size_t) const override
    {
        // Unmarked text is UTF-8 when all of it is; at the first byte that is not, the file is
        // read again from the start as GB18030, and remembered as such.
        try {
            SheetGrid grid(m_limits);
            ParseFile(m_path, m_encoding, m_markBytes, grid, m_limits);
            return grid.TakeTable();
        } catch (const NotUtf8 &) {
            m_encoding = Encoding::Gb18030;
        }
        SheetGrid grid(m_limits);
        ParseFile(m_path, m_encoding, m_markBytes, grid, m_limits);
        return grid.TakeTable();
    }

private:
    mutable Encoding m_encoding = Encoding::Utf8;
    std::size_t m_markBytes = 0;
};

} // namespace

std::unique_ptr<Workbook::Reader> OpenCsv(const std::string &path, const Limits &limits)
{
    return std::make_unique<CsvReader>(path, limits);
}

} // namespace orva::workbook
