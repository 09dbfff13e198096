// .xls workbooks (BIFF8, spreadsheet 97–2003): the workbook stream is taken out of its OLE2
// container by libgsf and its records are read here, cell by cell, so that formula results are
// read like typed values and nothing is allocated by what the file merely declares.
#include "import/biffrecordreader.h"
#include "import/biffstringreader.h"
#include "import/cellformat.h"
#include "import/olestream.h"
#include "import/sheetgrid.h"
#include "import/workbookreader.h"

#include "orva/error.h"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace orva::workbook {

namespace {

// Record types of BIFF8.
constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kBoundSheet = 0x0085,
                        kSst = 0x00FC, kFormat = 0x041E, kXf = 0x00E0, kDateMode = 0x0022,
                        kFilePass = 0x002F, kDimensions = 0x0200, kNumber = 0x0203, kRk = 0x027E,
                        kMulRk = 0x00BD, kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6,
                        kBoolErr = 0x0205, kFormula = 0x0006, kString = 0x0207;
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kWorksheetKind = 0x0010;

[[noreturn]] void Damaged(const std::string &what)
{
    throw OrvaError("xls 工作簿内容损坏（" + what + "）");
}

void Need(std::string_view data, std::size_t bytes, const char *what)
{
    if (data.size() < bytes)
        Damaged(what);
}

double Float64(std::string_view data, std::size_t at)
{
    const std::uint64_t bits = std::uint64_t(BiffU32(data, at)) | (std::uint64_t(BiffU32(data, at + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, optionally divided by 100.
double RkValue(std::uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        value = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

// A string of a LABEL / STRING record (and the records that continue it): a 16-bit length,
// then the characters.
std::string RecordString(BiffRecordReader &records, std::string_view data)
{
    BiffStringReader reader;
    reader.AddPiece(data);
    while (records.PeekType() == kContinue && records.Next())
        reader.AddPiece(records.Data());
    const std::uint16_t characters = reader.U16();
    return reader.ReadString(characters, false);
}

struct SheetEntry
{
    std::string name;
    std::uint32_t offset = 0;
};

// What the workbook's global records say: its sheets, shared strings, cell formats and calendar.
struct WorkbookGlobals
{
    std::vector<SheetEntry> sheets;
    std::vector<std::string> strings;
    std::vector<CellFormat> cellFormats; // by XF index
    bool date1904 = false;
};

void ReadSharedStrings(BiffRecordReader &records, std::string_view first, std::vector<std::string> &strings)
{
    BiffStringReader reader;
    reader.AddPiece(first);
    while (records.PeekType() == kContinue && records.Next())
        reader.AddPiece(records.Data());
    reader.U32(); // references in the workbook
    const std::uint32_t unique = reader.U32();
    // The count is the file's word; every string takes at least three bytes, so the table is
    // reserved by what the record holds, not by what it claims.
    strings.reserve(std::min<std::size_t>(unique, first.size() / 3 + 1));
    for (std::uint32_t i = 0; i < unique && !reader.AtEnd(); ++i) {
        const std::uint16_t characters = reader.U16();
        strings.push_back(reader.ReadString(characters, true));
    }
}

WorkbookGlobals ReadGlobals(std::string_view stream)
{
    WorkbookGlobals globals;
    BiffRecordReader records(stream, 0);
    if (!records.Next() || records.Type() != kBof)
        throw OrvaError("不是 xls 工作簿");
    Need(records.Data(), 4, "工作簿开头");
    if (BiffU16(records.Data(), 0) != kBiff8)
        throw OrvaError("xls 工作簿版本过旧（只支持 Excel 97–2003 格式），请另存为新格式后再导入");
    std::map<int, CellFormat> customFormats;
    std::vector<std::uint16_t> xfFormats;
    bool ended = false;
    while (!ended && records.Next()) {
        const std::string_view data = records.Data();
        switch (records.Type()) {
        case kEof:
            ended = true;
            break;
        case kFilePass:
            throw OrvaError("工作簿已加密");
        case kDateMode:
            Need(data, 2, "日期系统");
            globals.date1904 = BiffU16(data, 0) == 1;
            break;
        case kBoundSheet: {
            Need(data, 8, "工作表列表");
            // Chart sheets, macro sheets and modules hold no cells; only worksheets are tables.
            if (std::uint8_t(data[5]) != 0)
                break;
            BiffStringReader reader;
            reader.AddPiece(data.substr(6));
            const std::uint8_t characters = reader.U8();
            globals.sheets.push_back(SheetEntry{reader.ReadString(characters, false), BiffU32(data, 0)});
            break;
        }
        case kSst:
            ReadSharedStrings(records, data, globals.strings);
            break;
        case kFormat: {
            Need(data, 5, "数字格式");
            BiffStringReader reader;
            reader.AddPiece(data.substr(2));
            const std::uint16_t characters = reader.U16();
            customFormats[BiffU16(data, 0)] = ClassifyFormatCode(reader.ReadString(characters, false));
            break;
        }
        case kXf:
            Need(data, 4, "单元格格式");
            xfFormats.push_back(BiffU16(data, 2));
            break;
        default:
            break;
        }
    }
    globals.cellFormats.reserve(xfFormats.size());
    for (const std::uint16_t format : xfFormats) {
        const auto found = customFormats.find(format);
        globals.cellFormats.push_back(found != customFormats.end() ? found->second : BuiltinFormat(format));
    }
    return globals;
}

class XlsReader final : public Workbook::Reader
{
public:
    XlsReader(const std::string &path, const Limits &limits)
    {
        m_path = path;
        m_limits = limits;
        // Look at the signature first, so that an .xlsx or a text file is turned away cheaply.
        if (!HasOleSignature(path))
            throw OrvaError("不是 xls 工作簿");
        m_stream = ReadWorkbookStream(path, limits.maxFileBytes);
        m_globals = ReadGlobals(m_stream);
        for (const auto &sheet : m_globals.sheets)
            m_tables.push_back(sheet.name + "$");
        if (m_tables.empty())
            throw OrvaError("工作簿中没有工作表");
    }

    Format FileFormat() const override { return Format::Xls; }

    Dataset ReadSheet(std::size_t index) const override
    {
        SheetGrid grid(m_limits);
        BiffRecordReader records(m_stream, m_globals.sheets.at(index).offset);
        if (!records.Next() || records.Type() != kBof)
            Damaged("工作表开头");
        Need(records.Data(), 4, "工作表开头");
        if (BiffU16(records.Data(), 2) != kWorksheetKind)
            return grid.TakeTable();
        // The cell of a formula whose text result follows in a STRING record.
        std::optional<std::pair<std::uint16_t, std::uint16_t>> pendingText;
        while (records.Next()) {
            const std::string_view data = records.Data();
            const std::uint16_t type = records.Type();
            if (type == kEof)
                break;
            if (type == kBof)
                Damaged("工作表内嵌套的子流");
            switch (type) {
            case kDimensions: {
                Need(data, 12, "工作表范围");
                // The declared range is checked, never allocated: a few kilobytes that claim the
                // whole sheet are refused here, and cells are stored only as they are met.
                const std::uint64_t rows = BiffU32(data, 4) > BiffU32(data, 0) ? BiffU32(data, 4) - BiffU32(data, 0) : 0;
                const std::uint64_t columns = BiffU16(data, 10) > BiffU16(data, 8) ? BiffU16(data, 10) - BiffU16(data, 8) : 0;
                if (rows * columns > m_limits.maxCells)
                    throw OrvaError("工作表过大：声明的范围超过 " + std::to_string(m_limits.maxCells) + " 个单元格");
                break;
            }
            case kNumber:
                Need(data, 14, "数字单元格");
                SetNumber(grid, data, Float64(data, 6));
                break;
            case kRk:
                Need(data, 10, "数字单元格");
                SetNumber(grid, data, RkValue(BiffU32(data, 6)));
                break;
            case kMulRk: {
                Need(data, 6, "数字单元格");
                const std::uint16_t row = BiffU16(data, 0);
                const std::uint16_t firstColumn = BiffU16(data, 2);
                const std::size_t count = (data.size() - 6) / 6;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t at = 4 + i * 6;
                    grid.SetCell(row, std::uint32_t(firstColumn + i),
                                 CellNumberText(RkValue(BiffU32(data, at + 2)), BiffU16(data, at)));
                }
                break;
            }
            case kLabelSst: {
                Need(data, 10, "文本单元格");
                const std::uint32_t index = BiffU32(data, 6);
                if (index >= m_globals.strings.size())
                    Damaged("共享字符串序号 " + std::to_string(index));
                grid.SetCell(BiffU16(data, 0), BiffU16(data, 2), m_globals.strings[index]);
                break;
            }
            case kLabel:
            case kRString:
                Need(data, 8, "文本单元格");
                grid.SetCell(BiffU16(data, 0), BiffU16(data, 2), RecordString(records, data.substr(6)));
                break;
            case kBoolErr:
                Need(data, 8, "逻辑值单元格");
                // An error value (#N/A, #DIV/0!) reads as an empty cell.
                if (data[7] == 0)
                    grid.SetCell(BiffU16(data, 0), BiffU16(data, 2), data[6] ? "TRUE" : "FALSE");
                break;
            case kFormula:
                Need(data, 20, "公式单元格");
                pendingText.reset();
                ReadFormulaResult(grid, data, pendingText);
                break;
            case kString:
                if (pendingText) {
                    grid.SetCell(pendingText->first, pendingText->second, RecordString(records, data));
                    pendingText.reset();
                }
                break;
            default:
                break;
            }
        }
        return grid.TakeTable();
    }

private:
    std::string CellNumberText(double value, std::uint16_t xf) const
    {
        static const CellFormat general;
        const CellFormat &format = xf < m_globals.cellFormats.size() ? m_globals.cellFormats[xf] : general;
        return NumberText(value, format, m_globals.date1904);
    }

    void SetNumber(SheetGrid &grid, std::string_view data, double value) const
    {
        grid.SetCell(BiffU16(data, 0), BiffU16(data, 2), CellNumberText(value, BiffU16(data, 4)));
    }

    // The cached result of a formula: a number in place, or a marker saying it is text (in the
    // STRING record that follows), a logical value, an error or an empty text.
    void ReadFormulaResult(SheetGrid &grid, std::string_view data,
                           std::optional<std::pair<std::uint16_t, std::uint16_t>> &pendingText) const
    {
        const std::uint16_t row = BiffU16(data, 0), column = BiffU16(data, 2);
        if (BiffU16(data, 12) != 0xFFFF) {
            SetNumber(grid, data, Float64(data, 6));
            return;
        }
        switch (std::uint8_t(data[6])) {
        case 0:
            pendingText.emplace(row, column);
            break;
        case 1:
            grid.SetCell(row, column, data[8] ? "TRUE" : "FALSE");
            break;
        default: // an error value or an empty text: an empty cell
            break;
        }
    }

    std::string m_stream;
    WorkbookGlobals m_globals;
};

} // namespace

std::unique_ptr<Workbook::Reader> OpenXls(const std::string &path, const Limits &limits)
{
    return std::make_unique<XlsReader>(path, limits);
}

} // namespace orva::workbook
