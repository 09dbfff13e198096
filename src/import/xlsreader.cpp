// .xls workbooks (BIFF8, spreadsheet 97–2003) through freexl.
#include "import/cellformat.h"
#include "import/sheetgrid.h"
#include "import/workbookreader.h"

#include "orva/error.h"

#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace orva::workbook {

namespace {

std::string FreexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "文件不存在";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "内存不足";
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return "不是 xls 工作簿";
    case FREEXL_CRAFTED_FILE:
        return "xls 工作簿结构异常，已拒绝读取";
    default:
        return "xls 工作簿内容损坏（代码 " + std::to_string(code) + "）";
    }
}

// The freexl handle, closed on every path.
class XlsHandle
{
public:
    // infoOnly: the sheet list and workbook facts without the cells (much cheaper).
    XlsHandle(const std::string &path, bool infoOnly)
    {
        const int result = infoOnly ? freexl_open_info(path.c_str(), &m_handle) : freexl_open(path.c_str(), &m_handle);
        if (result != FREEXL_OK) {
            if (m_handle)
                freexl_close(m_handle);
            m_handle = nullptr;
            throw OrvaError(FreexlReason(result));
        }
    }
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

bool HasOleSignature(const std::string &path)
{
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char head[8] = {};
    const bool ok = std::fread(head, 1, 8, file) == 8 && std::equal(head, head + 8, signature);
    std::fclose(file);
    return ok;
}

class XlsReader final : public Workbook::Reader
{
public:
    XlsReader(const std::string &path, const Limits &limits)
    {
        m_path = path;
        m_limits = limits;
        // freexl reads the whole compound file on open: look at the signature first, so that an
        // .xlsx or a text file is turned away without that work.
        if (!HasOleSignature(path))
            throw OrvaError("不是 xls 工作簿");
        XlsHandle handle(path, true);
        unsigned int count = 0;
        if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            throw OrvaError("xls 工作簿内容损坏");
        unsigned int password = 0;
        if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED)
            throw OrvaError("工作簿已加密");
        for (unsigned int i = 0; i < count; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(handle.get(), static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
                throw OrvaError("xls 工作簿内容损坏（工作表名称）");
            m_tables.push_back(std::string(name) + "$");
        }
        if (m_tables.empty())
            throw OrvaError("工作簿中没有工作表");
    }

    Format FileFormat() const override { return Format::Xls; }

    Dataset ReadSheet(std::size_t index) const override
    {
        // freexl decodes every cell of every sheet on open (dates are slow to decode), so the
        // full open happens once, on the first sheet read, and serves the others.
        if (!m_cells)
            m_cells = std::make_unique<XlsHandle>(m_path, false);
        const XlsHandle &handle = *m_cells;
        if (freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(index)) != FREEXL_OK)
            throw OrvaError("xls 工作簿内容损坏（无法选择工作表）");
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            throw OrvaError("xls 工作簿内容损坏（工作表范围）");
        SheetGrid grid(m_limits.maxCells);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK)
                    throw OrvaError("xls 工作簿内容损坏（单元格）");
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    grid.SetCell(r, c, std::to_string(cell.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    grid.SetCell(r, c, GeneralNumberText(cell.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (cell.value.text_value)
                        grid.SetCell(r, c, cell.value.text_value);
                    break;
                default:
                    break;
                }
            }
        }
        return grid.TakeTable();
    }

private:
    mutable std::unique_ptr<XlsHandle> m_cells;
};

} // namespace

std::unique_ptr<Workbook::Reader> OpenXls(const std::string &path, const Limits &limits)
{
    return std::make_unique<XlsReader>(path, limits);
}

} // namespace orva::workbook
