#include "import/sampletemplates.h"

#include "import/importkinds.h"
#include "orva/error.h"

#include <xlsxwriter.h>

#include <map>
#include <vector>

namespace orva {

namespace {

// Headings of the imports whose columns this module defines (the freight fee imports); other
// kinds get their sheet with no headings.
const std::map<int, std::vector<const char *>> &KnownHeadings()
{
    static const std::map<int, std::vector<const char *>> headings = {
        {4, {"州省", "市县", "物流公司", "起始重量", "结束重量", "首重", "首重邮资", "续重", "续重邮资", "生效起始时间", "生效结束时间"}},
        {107, {"国家*", "物流公司", "起始重量", "结束重量", "首重", "首重邮资", "续重", "续重邮资", "生效起始时间", "生效结束时间"}},
        {119, {"州省", "市县", "物流公司", "起始重量", "结束重量", "邮资", "生效起始时间", "生效结束时间"}},
        {120, {"国家*", "物流公司", "起始重量", "结束重量", "邮资", "生效起始时间", "生效结束时间"}},
    };
    return headings;
}

} // namespace

void WriteSampleTemplate(int kind, const std::string &path)
{
    std::string sheetName = ImportKindSheet(kind);
    if (sheetName.empty() || ImportKindSample(kind).empty())
        throw OrvaError("导入类型 " + std::to_string(kind) + " 没有推荐模板");
    sheetName.pop_back(); // the table "货架$" is the sheet "货架"

    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw OrvaError("无法创建文件 " + path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    if (sheet) {
        const auto found = KnownHeadings().find(kind);
        if (found != KnownHeadings().end()) {
            lxw_format *bold = workbook_add_format(workbook);
            format_set_bold(bold);
            lxw_col_t column = 0;
            for (const char *heading : found->second) {
                worksheet_write_string(sheet, 0, column, heading, bold);
                worksheet_set_column(sheet, column, column, 14, nullptr);
                ++column;
            }
        }
    }
    const lxw_error error = workbook_close(workbook);
    if (!sheet)
        throw OrvaError("无法创建工作表 " + sheetName);
    if (error != LXW_NO_ERROR)
        throw OrvaError(std::string(lxw_strerror(error)) + "：" + path);
}

} // namespace orva
