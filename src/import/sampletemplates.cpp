/*
 * Writes a kind's sample workbook with libxlsxwriter: one sheet, named from the kind's preselected
 * table, whose first row holds the kind's headings in bold. The workbook is always closed before
 * any error is raised, so the library releases it.
 */
#include "import/sampletemplates.h"

#include "import/importheadings.h"
#include "import/importkinds.h"
#include "orva/error.h"

#include <xlsxwriter.h>

#include <string>
#include <vector>

namespace orva {

void WriteSampleTemplate(int kind, const std::string &path)
{
    std::string sheetName = ImportKindSheet(kind);
    // Kind 3 and out-of-range kinds fail here, before any file is created.
    if (sheetName.empty() || ImportKindSample(kind).empty())
        throw OrvaError("导入类型 " + std::to_string(kind) + " 没有推荐模板");
    // Safe because the empty sheet name was refused above.
    sheetName.pop_back(); // the table "货架$" is the sheet "货架"

    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw OrvaError("无法创建文件 " + path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    if (sheet) {
        lxw_format *bold = workbook_add_format(workbook);
        format_set_bold(bold);
        lxw_col_t column = 0;
        for (const std::string &heading : ImportKindHeadings(kind)) {
            // Headings fill row 0 from column 0, each column 14 characters wide.
            worksheet_write_string(sheet, 0, column, heading.c_str(), bold);
            worksheet_set_column(sheet, column, column, 14, nullptr);
            ++column;
        }
    }
    // Closed even when no sheet was added; the missing sheet is reported first, then any write
    // error.
    const lxw_error error = workbook_close(workbook);
    if (!sheet)
        throw OrvaError("无法创建工作表 " + sheetName);
    if (error != LXW_NO_ERROR)
        throw OrvaError(std::string(lxw_strerror(error)) + "：" + path);
}

} // namespace orva
