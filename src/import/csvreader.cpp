// .csv files as one sheet named after the file: UTF-8 (with or without a byte-order mark),
// UTF-16 with a mark, and GB18030 (what spreadsheet programs on Chinese systems save by default).
#include "import/sheetgrid.h"
#include "import/workbookreader.h"

#include "orva/error.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace orva::workbook {

namespace {

bool IsValidUtf8(const std::string &text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned code = 0;
        if ((c & 0xE0) == 0xC0) extra = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, code = c & 0x07;
        else return false;
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        if ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) ||
            code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

std::string ConvertToUtf8(const std::string &text, const char *encoding)
{
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == iconv_t(-1))
        throw OrvaError(std::string("无法转换文本编码 ") + encoding);
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, &iconv_close);
    std::string out(text.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(text.data());
    std::size_t inLeft = text.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        char *outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        used = std::size_t(outPtr - out.data());
        if (result == std::size_t(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            throw OrvaError(std::string("文件不是有效的 ") + encoding + " 文本（第 " +
                            std::to_string(text.size() - inLeft) + " 字节）");
        }
    }
    out.resize(used);
    return out;
}

std::string ReadWhole(const std::string &path, const Limits &limits)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw OrvaError("文件无法读取");
    if (size > limits.maxFileBytes)
        throw OrvaError("文件超过 " + std::to_string(limits.maxFileBytes >> 20) + " MB，已拒绝读取");
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw OrvaError("文件无法读取");
    std::string data(size, '\0');
    if (size && std::fread(data.data(), 1, size, file.get()) != size)
        throw OrvaError("文件无法读取");
    return data;
}

} // namespace

// The file's text as UTF-8: by its byte-order mark, else UTF-8 when it is valid UTF-8, else GB18030.
std::string CsvTextAsUtf8(std::string data)
{
    if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        data.erase(0, 3);
    else if (data.size() >= 2 && data.compare(0, 2, "\xFF\xFE") == 0)
        data = ConvertToUtf8(data.substr(2), "UTF-16LE");
    else if (data.size() >= 2 && data.compare(0, 2, "\xFE\xFF") == 0)
        data = ConvertToUtf8(data.substr(2), "UTF-16BE");
    else if (!IsValidUtf8(data))
        data = ConvertToUtf8(data, "GB18030");
    if (data.find('\0') != std::string::npos)
        throw OrvaError("文件不是文本文件");
    return data;
}

// Comma-separated records with double-quoted fields ("" inside quotes is one quote); a quoted
// field may span lines. Records end at CR LF, LF or CR.
void ParseCsv(const std::string &text, SheetGrid &grid)
{
    std::uint32_t row = 0, column = 0;
    std::string field;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool any = false; // the record has a character, so a final line without an end still counts
    auto endField = [&] {
        grid.SetCell(row, column, std::move(field));
        field = std::string();
        if (++column > 16384)
            throw OrvaError("文件内容异常（一行超过 16384 列）");
    };
    while (i < n) {
        const char c = text[i];
        if (c == '"' && field.empty()) {
            ++i;
            for (;;) {
                if (i >= n)
                    throw OrvaError("文件内容损坏（第 " + std::to_string(row + 1) + " 行的引号没有结束）");
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            any = true;
            continue;
        }
        if (c == ',') {
            endField();
            any = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endField();
            ++row;
            column = 0;
            any = false;
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            if (row >= 1048576)
                throw OrvaError("文件超过 1048576 行");
            continue;
        }
        field += c;
        any = true;
        ++i;
    }
    if (any)
        endField();
}

namespace {

class CsvReader final : public Workbook::Reader
{
public:
    CsvReader(const std::string &path, const Limits &limits)
    {
        m_path = path;
        m_limits = limits;
        m_text = CsvTextAsUtf8(ReadWhole(path, limits));
        m_tables.push_back(std::filesystem::path(path).stem().string() + "$");
    }

    Format FileFormat() const override { return Format::Csv; }

    Dataset ReadSheet(std::size_t) const override
    {
        SheetGrid grid(m_limits.maxCells);
        ParseCsv(m_text, grid);
        return grid.TakeTable();
    }

private:
    std::string m_text;
};

} // namespace

std::unique_ptr<Workbook::Reader> OpenCsv(const std::string &path, const Limits &limits)
{
    return std::make_unique<CsvReader>(path, limits);
}

} // namespace orva::workbook
