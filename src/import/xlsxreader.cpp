// .xlsx workbooks (Office Open XML): a zip archive of XML parts, read with libzip and a
// streaming expat parse, so that memory stays near one row of XML whatever the sheet's size.
#include "import/cellformat.h"
#include "import/sheetgrid.h"
#include "import/workbookreader.h"
#include "import/xmlstream.h"

#include "orva/error.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orva::workbook {

namespace {

// Upper bounds for the one-based row and column numbers read from cell references and row
// attributes. ParseCellRef and SheetHandler refuse anything larger, so no grid coordinate taken
// from the XML can go past them.
constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxColumns = 16384;

// The archive with the reading bounds applied to every part inflated from it.
class ZipArchive
{
public:
    // ZIP_CHECKCONS makes libzip check the archive's consistency on opening. On failure, the
    // libzip error code is turned into its message text and carried in the OrvaError. The limits
    // are copied in, so every later Read is judged against the same bounds.
    ZipArchive(const std::string &path, const Limits &limits) : m_limits(limits)
    {
        int error = 0;
        m_zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!m_zip) {
            zip_error_t detail;
            zip_error_init_with_code(&detail, error);
            const std::string text = zip_error_strerror(&detail);
            zip_error_fini(&detail);
            throw OrvaError("不是有效的 xlsx 工作簿（" + text + "）");
        }
    }
    // zip_discard closes the archive without writing anything back, which suits the read-only
    // open. Copying is deleted because two copies would discard the same handle twice.
    ~ZipArchive() { zip_discard(m_zip); }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Uses the same two-step lookup as Read, so any part Has reports can also be opened by Read.
    bool Has(const std::string &name) const { return Locate(name) >= 0; }

    // Streams one part to the sink in pieces; raises when the part is missing (unless optional),
    // damaged or beyond the bounds. Returns false for a missing optional part.
    bool Read(const std::string &name, const std::function<void(const char *, std::size_t)> &sink, bool optional = false)
    {
        const zip_int64_t index = Locate(name);
        if (index < 0) {
            if (optional)
                return false;
            throw OrvaError("工作簿缺少部件 " + name);
        }
        // The size recorded in the directory is checked only when libzip marks it valid. This is
        // just a cheap early refusal; the real bound is applied to the bytes that actually come
        // out below.
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
            throw OrvaError("工作簿内容损坏（" + name + "）");
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > m_limits.maxEntryBytes)
            throw TooLarge(name);

        // The unique_ptr closes the file with zip_fclose on every exit, including a throw from the
        // sink or from a bound check.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(zip_fopen_index(m_zip, zip_uint64_t(index), 0),
                                                                 &zip_fclose);
        if (!file)
            throw OrvaError("工作簿内容无法解压（" + name + "：" + zip_strerror(m_zip) + "）");
        // A 64 KiB buffer: the sink gets each piece as it is inflated, so the whole part is never
        // held in memory.
        std::vector<char> buffer(1 << 16);
        std::uint64_t inflated = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
            if (got < 0)
                throw OrvaError("工作簿内容损坏（" + name + "：" + zip_file_strerror(file.get()) + "）");
            if (got == 0)
                break;
            // inflated counts this part only, while m_total counts every part read since the last
            // ResetBudget.
            inflated += std::uint64_t(got);
            m_total += std::uint64_t(got);
            // The sizes in the directory may lie: judge what really comes out. How far a part
            // inflates bounds the time spent; what its cells expand to is judged by the sheet's
            // budget as they are produced.
            if (inflated > m_limits.maxEntryBytes || m_total > m_limits.maxTotalBytes)
                throw TooLarge(name);
            // The sink runs only after the bound checks, so a piece that crosses a bound is never
            // handed to the parser.
            sink(buffer.data(), std::size_t(got));
        }
        return true;
    }

    // ReadSheet calls this before each sheet. So m_total bounds what one ReadSheet call inflates:
    // the sheet itself, plus styles and shared strings on the call that loads them.
    void ResetBudget() { m_total = 0; }

private:
    // Tries an exact name match first, then retries ignoring case, so a relationship target
    // written as "xl/SharedStrings.xml" still finds a part stored as "xl/sharedStrings.xml".
    zip_int64_t Locate(const std::string &name) const
    {
        zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_ENC_GUESS);
        if (index < 0)
            index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        return index;
    }
    // Returns the error instead of throwing it, so callers write throw TooLarge(name). The bound
    // is shown in MB by shifting right 20, so 67108864 bytes reads as 64.
    OrvaError TooLarge(const std::string &name) const
    {
        return OrvaError("工作簿部件 " + name + " 解压后超过 " + std::to_string(m_limits.maxEntryBytes >> 20) +
                         " MB，已拒绝读取");
    }

    zip_t *m_zip = nullptr;
    Limits m_limits;
    // Running total of inflated bytes across parts; only ResetBudget clears it.
    std::uint64_t m_total = 0;
};

// Feeds each inflated piece straight into the XML stream. Finish is called only when the part was
// really read, so a missing optional part leaves the handler untouched instead of being parsed as
// an empty document.
void ParsePart(ZipArchive &zip, const std::string &name, XmlStream::Handler &handler, bool optional = false)
{
    XmlStream stream(handler, name);
    if (zip.Read(name, [&](const char *data, std::size_t size) { stream.Feed(data, size); }, optional))
        stream.Finish();
}

// A target of a relationship, resolved against the folder of the part that holds it.
std::string ResolveTarget(const std::string &baseFolder, const std::string &target)
{
    // A leading slash makes the target absolute within the package; any other target is joined to
    // baseFolder. The path is then normalised: "." and empty pieces are dropped, ".." removes the
    // previous piece, and a ".." with nothing left to remove is ignored. For example, base "xl/"
    // and target "../customXml/item1.xml" give "customXml/item1.xml".
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : baseFolder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop runs while start is at most the size, and slash is clamped to the size, so the last
    // piece is handled even when no slash follows it.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, slash - start);
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = slash + 1;
    }
    std::string joined;
    for (const auto &piece : parts)
        joined += (joined.empty() ? "" : "/") + piece;
    return joined;
}

// Keeps the trailing slash: "xl/workbook.xml" gives "xl/", and a name without a slash gives an
// empty folder.
std::string FolderOf(const std::string &part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string &part)
{
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

struct Relationship
{
    std::string type;
    std::string target;
};

// Maps relationship Id to type and target. External targets are skipped, since they name nothing
// inside the package. A missing Type is stored as empty, so it matches no suffix. If an Id is
// repeated, the later entry replaces the earlier one.
struct RelsHandler : XmlStream::Handler
{
    std::map<std::string, Relationship> byId;
    void Start(std::string_view name, const XML_Char **attributes) override
    {
        if (name != "Relationship")
            return;
        const char *id = XmlStream::Attribute(attributes, "Id");
        const char *type = XmlStream::Attribute(attributes, "Type");
        const char *target = XmlStream::Attribute(attributes, "Target");
        const char *mode = XmlStream::Attribute(attributes, "TargetMode");
        if (id && target && !(mode && std::strcmp(mode, "External") == 0))
            byId[id] = Relationship{type ? type : "", target};
    }
    void End(std::string_view) override {}
    void Text(const char *, int) override {}
};

// Relationship types are matched on their last segment, whatever namespace URI comes before it.
bool EndsWith(const std::string &text, std::string_view tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Collects the sheets in document order, plus the date system. A sheet element lacking its name or
// its id attribute raises an error. The date1904 flag counts as set only for "1" or "true".
struct WorkbookHandler : XmlStream::Handler
{
    struct Sheet
    {
        std::string name;
        std::string relId;
    };
    std::vector<Sheet> sheets;
    bool date1904 = false;
    void Start(std::string_view name, const XML_Char **attributes) override
    {
        if (name == "sheet") {
            const char *sheetName = XmlStream::Attribute(attributes, "name");
            const char *id = XmlStream::Attribute(attributes, "id");
            if (!sheetName || !id)
                throw OrvaError("工作簿内容损坏（工作表缺少名称）");
            sheets.push_back(Sheet{sheetName, id});
        } else if (name == "workbookPr") {
            const char *flag = XmlStream::Attribute(attributes, "date1904");
            date1904 = flag && (std::strcmp(flag, "1") == 0 || std::strcmp(flag, "true") == 0);
        }
    }
    void End(std::string_view) override {}
    void Text(const char *, int) override {}
};

// Each xf inside cellXfs is resolved at its start tag against the custom formats known so far, so
// numFmts must come before cellXfs in the part. Any xf outside cellXfs is ignored, and an xf
// without numFmtId falls back to built-in format 0.
struct StylesHandler : XmlStream::Handler
{
    std::map<int, CellFormat> custom;
    std::vector<CellFormat> cellFormats; // by cell style index (the "s" of a cell)
    int depthInCellXfs = 0;
    bool inCellXfs = false;
    void Start(std::string_view name, const XML_Char **attributes) override
    {
        if (name == "numFmt") {
            const char *id = XmlStream::Attribute(attributes, "numFmtId");
            const char *code = XmlStream::Attribute(attributes, "formatCode");
            if (id && code)
                custom[std::atoi(id)] = ClassifyFormatCode(code);
        } else if (name == "cellXfs") {
            inCellXfs = true;
        } else if (name == "xf" && inCellXfs) {
            const char *id = XmlStream::Attribute(attributes, "numFmtId");
            const int format = id ? std::atoi(id) : 0;
            const auto found = custom.find(format);
            cellFormats.push_back(found != custom.end() ? found->second : BuiltinFormat(format));
        }
    }
    void End(std::string_view name) override
    {
        if (name == "cellXfs")
            inCellXfs = false;
    }
    void Text(const char *, int) override {}
};

// Shared strings: the text of each <si>, its runs joined, phonetic guides left out.
struct SharedStringsHandler : XmlStream::Handler
{
    // held counts the completed strings. Text checks held plus the string being built, so a single
    // huge string is refused while it is still accumulating, not after.
    explicit SharedStringsHandler(std::uint64_t budget) : budget(budget) {}
    // The table is held while a sheet is read, so its text counts against the sheet's budget.
    std::uint64_t budget;
    std::uint64_t held = 0;
    std::vector<std::string> strings;
    std::string current;
    bool inItem = false, inText = false;
    int phonetic = 0;
    void Start(std::string_view name, const XML_Char **) override
    {
        // Each <si> starts a fresh string. phonetic counts open rPh elements, so any <t> nested
        // inside a phonetic guide is not captured.
        if (name == "si") {
            inItem = true;
            current.clear();
        } else if (name == "rPh") {
            ++phonetic;
        } else if (name == "t" && inItem && phonetic == 0) {
            inText = true;
        }
    }
    void End(std::string_view name) override
    {
        if (name == "si") {
            DecodeOoxmlEscapes(current);
            held += current.size();
            if (held > budget)
                throw OrvaError("工作簿的共享字符串超过 " + std::to_string(budget >> 20) + " MB，已拒绝读取");
            // The string is moved into the table and then reassigned, so the next item never
            // starts from a moved-from string.
            strings.push_back(std::move(current));
            current = std::string();
            inItem = false;
        } else if (name == "rPh") {
            --phonetic;
        } else if (name == "t") {
            inText = false;
        }
    }
    void Text(const char *text, int length) override
    {
        if (inText) {
            current.append(text, std::size_t(length));
            if (held + current.size() > budget)
                throw OrvaError("工作簿的共享字符串超过 " + std::to_string(budget >> 20) + " MB，已拒绝读取");
        }
    }
};

// Parses "B12" into a zero-based column and row; false when the text is not a cell reference
// inside the sheet's bounds.
bool ParseCellRef(const char *ref, std::uint32_t &column, std::uint32_t &row)
{
    // Letters are read base 26 and digits base 10, each stopping early once past its bound, so
    // long inputs cannot overflow. For example, "B12" gives column 1 and row 11, and "AA1" gives
    // column 26. Lowercase letters, a "$" sign, trailing text or row 0 all make it return false.
    std::uint32_t c = 0, r = 0;
    const char *p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        c = c * 26 + std::uint32_t(*p - 'A' + 1);
        if (c > kMaxColumns)
            return false;
    }
    if (p == ref)
        return false;
    const char *digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + std::uint32_t(*p - '0');
        if (r > kMaxRows)
            return false;
    }
    if (p == digits || *p != '\0' || r == 0)
        return false;
    column = c - 1;
    row = r - 1;
    return true;
}

// Replaces the T with a space and cuts the text to 19 characters, dropping fractions and the zone.
// A midnight time is dropped unless the cell's format is DateTime, so "2023-03-01T00:00:00Z" under
// a date format becomes "2023-03-01".
std::string IsoDateText(std::string text, NumberShow show)
{
    // "2024-01-05T08:30:00(.000)(Z)" → "2024-01-05 08:30:00"
    const auto t = text.find('T');
    if (t != std::string::npos)
        text[t] = ' ';
    if (text.size() > 19)
        text.resize(19);
    if (text.size() == 19 && show != NumberShow::DateTime && text.compare(10, 9, " 00:00:00") == 0)
        text.resize(10);
    return text;
}

struct SheetHandler : XmlStream::Handler
{
    SheetHandler(SheetGrid &grid, const std::vector<std::string> &strings, const std::vector<CellFormat> &formats,
                 bool date1904, const Limits &limits)
        : grid(grid), strings(strings), formats(formats), date1904(date1904), limits(limits)
    {
    }

    SheetGrid &grid;
    const std::vector<std::string> &strings;
    const std::vector<CellFormat> &formats;
    bool date1904;
    const Limits &limits;

    // nextRow is the one-based number of the current row. nextColumn is the zero-based column
    // after the last cell, and is used for cells that carry no reference.
    std::uint32_t row = 0, column = 0, nextRow = 0, nextColumn = 0;
    char type = 'n'; // n number, s shared, i inline, f formula text, b boolean, e error, d date
    int style = 0;
    bool capture = false, inInline = false;
    int phonetic = 0;
    std::string value;
    std::string text;

    void Start(std::string_view name, const XML_Char **attributes) override
    {
        // A cell's own "r" sets both its row and column, overriding the row taken from <row>.
        if (name == "c") {
            const char *ref = XmlStream::Attribute(attributes, "r");
            if (ref) {
                std::uint32_t refRow = 0;
                if (!ParseCellRef(ref, column, refRow))
                    throw OrvaError("工作表内容损坏（单元格位置 " + std::string(ref).substr(0, 20) + "）");
                row = refRow;
            } else {
                // Without a reference the cell follows the previous one in the current row.
                if (nextColumn >= kMaxColumns)
                    throw OrvaError("工作表内容损坏（列数超过 16384）");
                column = nextColumn;
            }
            // Set on both paths, so a following cell without a reference lands one column further
            // right.
            nextColumn = column + 1;
            const char *t = XmlStream::Attribute(attributes, "t");
            // type is reset for every cell, so an absent or unrecognised t value is treated as a
            // number.
            type = 'n';
            if (t) {
                const std::string_view kind(t);
                if (kind == "s") type = 's';
                else if (kind == "inlineStr") type = 'i';
                else if (kind == "str") type = 'f';
                else if (kind == "b") type = 'b';
                else if (kind == "e") type = 'e';
                else if (kind == "d") type = 'd';
            }
            const char *s = XmlStream::Attribute(attributes, "s");
            style = s ? std::atoi(s) : 0;
            // value is cleared for every cell, so a <c> without <v> or <is> commits nothing.
            value.clear();
            inInline = false;
        } else if (name == "v") {
            capture = true;
            value.clear();
        } else if (name == "row") {
            // A <row> without "r" continues after the previous row. For example, a first row
            // without "r" moves nextRow from 0 to 1 and gives row 0. Resetting nextColumn makes
            // cells without references start again at column A.
            const char *r = XmlStream::Attribute(attributes, "r");
            if (r) {
                const long long number = std::atoll(r);
                if (number < 1 || number > kMaxRows)
                    throw OrvaError("工作表内容损坏（行号 " + std::string(r).substr(0, 20) + "）");
                nextRow = std::uint32_t(number);
            } else {
                ++nextRow;
            }
            row = nextRow - 1;
            nextColumn = 0;
        } else if (name == "is") {
            inInline = true;
            value.clear();
        } else if (name == "rPh") {
            ++phonetic;
        } else if (name == "t" && inInline && phonetic == 0) {
            capture = true;
        }
    }

    void End(std::string_view name) override
    {
        // Both the end of <v> and the end of <t> stop capture; the start tags decide what is
        // captured.
        if (name == "v" || name == "t") {
            capture = false;
        } else if (name == "rPh") {
            --phonetic;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "c") {
            Commit();
        }
    }

    // The bound is in bytes of raw XML text. With maxCellCharacters at 1000, a cell is refused
    // once its text passes 14000 bytes.
    void Text(const char *data, int length) override
    {
        if (capture) {
            value.append(data, std::size_t(length));
            // The longest honest cell text has every character written as "_xHHHH_" escapes (two
            // for a character beyond the BMP); past that the cell is refused while still being read.
            if (value.size() > std::uint64_t(limits.maxCellCharacters) * 14)
                throw OrvaError(CellPlace(row, column) + "的单元格超过 " + std::to_string(limits.maxCellCharacters) +
                                " 个字符，已拒绝读取");
        }
    }

    // A negative style index, or one beyond the cellXfs table, falls back to a default CellFormat.
    const CellFormat &FormatOf() const
    {
        static const CellFormat general;
        return style >= 0 && std::size_t(style) < formats.size() ? formats[std::size_t(style)] : general;
    }

    // An empty value leaves the grid cell unset, so cells with no content add nothing.
    void Commit()
    {
        if (value.empty())
            return;
        switch (type) {
        // The index must be all digits and inside the table, or the sheet is reported as damaged.
        // An empty shared string sets no cell.
        case 's': {
            char *end = nullptr;
            const unsigned long index = std::strtoul(value.c_str(), &end, 10);
            if (*end != '\0' || index >= strings.size())
                throw OrvaError("工作表内容损坏（共享字符串序号 " + value.substr(0, 20) + "）");
            if (!strings[index].empty())
                grid.SetCell(row, column, strings[index]);
            return;
        }
        case 'i':
        case 'f':
            // The text is moved into the grid and value is reassigned, so the next cell starts
            // empty.
            DecodeOoxmlEscapes(value);
            grid.SetCell(row, column, std::move(value));
            value = std::string();
            return;
        case 'b':
            grid.SetCell(row, column, value == "1" || value == "true" ? "TRUE" : "FALSE");
            return;
        case 'e':
            return; // an error value (#N/A, #DIV/0!) reads as an empty cell, as the providers gave it
        case 'd':
            grid.SetCell(row, column, IsoDateText(value, FormatOf().show));
            return;
        default:
            // When NumberCellText succeeds, its result (left in the reused text buffer) is stored.
            // Otherwise the raw text of <v> is stored as it is.
            if (NumberCellText(value, FormatOf(), date1904, text))
                grid.SetCell(row, column, text);
            else
                grid.SetCell(row, column, value);
            return;
        }
    }
};

class XlsxReader final : public Workbook::Reader
{
public:
    // Reads in this order: package relationships, workbook part, workbook relationships, shared
    // string and style targets, and finally the sheets. m_tables and m_sheetParts grow together,
    // so index i of one always matches index i of the other.
    XlsxReader(const std::string &path, const Limits &limits) : m_zip(path, limits)
    {
        m_path = path;
        m_limits = limits;

        // Used when the package relationships are missing or name no officeDocument target. If
        // several match, the last one in Id order wins.
        std::string workbookPart = "xl/workbook.xml";
        {
            RelsHandler rels;
            ParsePart(m_zip, "_rels/.rels", rels, true);
            for (const auto &[id, relation] : rels.byId)
                if (EndsWith(relation.type, "/officeDocument"))
                    workbookPart = ResolveTarget("", relation.target);
        }
        WorkbookHandler book;
        ParsePart(m_zip, workbookPart, book);
        m_date1904 = book.date1904;

        RelsHandler rels;
        ParsePart(m_zip, RelsOf(workbookPart), rels, true);
        const std::string folder = FolderOf(workbookPart);
        for (const auto &[id, relation] : rels.byId) {
            if (EndsWith(relation.type, "/sharedStrings"))
                m_sharedStringsPart = ResolveTarget(folder, relation.target);
            else if (EndsWith(relation.type, "/styles"))
                m_stylesPart = ResolveTarget(folder, relation.target);
        }
        // Falls back to the usual part names in the workbook's folder when no relationship points
        // to them.
        if (m_sharedStringsPart.empty() && m_zip.Has(folder + "sharedStrings.xml"))
            m_sharedStringsPart = folder + "sharedStrings.xml";
        if (m_stylesPart.empty() && m_zip.Has(folder + "styles.xml"))
            m_stylesPart = folder + "styles.xml";

        for (const auto &sheet : book.sheets) {
            const auto found = rels.byId.find(sheet.relId);
            // Chart sheets and dialog sheets hold no cells; only worksheets are tables.
            if (found == rels.byId.end() || !EndsWith(found->second.type, "/worksheet"))
                continue;
            m_tables.push_back(sheet.name + "$");
            m_sheetParts.push_back(ResolveTarget(folder, found->second.target));
        }
        if (m_tables.empty())
            throw OrvaError("工作簿中没有工作表");
    }

    Format FileFormat() const override { return Format::Xlsx; }

    Dataset ReadSheet(std::size_t index) const override
    {
        // The budget is reset first, so the shared parts loaded on the first call count against
        // that sheet. at() raises std::out_of_range for an index past the sheet list.
        m_zip.ResetBudget();
        LoadShared();
        SheetGrid grid(m_limits);
        SheetHandler handler(grid, m_strings, m_formats, m_date1904, m_limits);
        ParsePart(m_zip, m_sheetParts.at(index), handler);
        return grid.TakeTable();
    }

private:
    // Loaded at most once, on the first ReadSheet. The flag is set only after both parts have
    // parsed, so a failed load is tried again on the next call. Shared strings are bounded by
    // maxSheetTextBytes because they stay held while every sheet is read.
    void LoadShared() const
    {
        if (m_sharedLoaded)
            return;
        if (!m_stylesPart.empty()) {
            StylesHandler styles;
            ParsePart(m_zip, m_stylesPart, styles, true);
            m_formats = std::move(styles.cellFormats);
        }
        if (!m_sharedStringsPart.empty()) {
            SharedStringsHandler strings(m_limits.maxSheetTextBytes);
            ParsePart(m_zip, m_sharedStringsPart, strings, true);
            m_strings = std::move(strings.strings);
        }
        m_sharedLoaded = true;
    }

    // Mutable because Read updates the running total and LoadShared fills the caches from the
    // const ReadSheet.
    mutable ZipArchive m_zip;
    bool m_date1904 = false;
    std::string m_sharedStringsPart;
    std::string m_stylesPart;
    std::vector<std::string> m_sheetParts;
    mutable bool m_sharedLoaded = false;
    mutable std::vector<std::string> m_strings;
    mutable std::vector<CellFormat> m_formats;
};

} // namespace

// The constructor reads the whole workbook structure, so a damaged or unsupported file fails here,
// before any sheet is read.
std::unique_ptr<Workbook::Reader> OpenXlsx(const std::string &path, const Limits &limits)
{
    return std::make_unique<XlsxReader>(path, limits);
}

} // namespace orva::workbook
