/*
 * Writes each SndMapSheet to an .xlsx file with libxlsxwriter, as one worksheet per sheet in
 * order. Headings fill row 0, and data row r goes to sheet row r + 1, with every cell written as a
 * string. The file is only saved by workbook_close, so a failure there is reported as a write
 * error. A sheet that cannot be added closes the workbook before the error is raised.
 */
#include "sndmap/sndmapworkbookwriter.h"

#include "orva/error.h"

#include <xlsxwriter.h>

namespace orva {

void WriteSndMapWorkbook(const std::string &path, const std::vector<SndMapSheet> &sheets)
{
    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw OrvaError("无法创建文件：" + path);
    for (const SndMapSheet &sheet : sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(workbook, sheet.name.c_str());
        if (!ws) {
            workbook_close(workbook);
            throw OrvaError("无法创建工作表：" + sheet.name);
        }
        for (std::size_t c = 0; c < sheet.headings.size(); ++c)
            worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), sheet.headings[c].c_str(), nullptr);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r)
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c)
                worksheet_write_string(ws, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                       sheet.rows[r][c].c_str(), nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw OrvaError("无法写入文件：" + path);
}

} // namespace orva
