#pragma once

namespace orva::workbook {

// What the workbook dialog (and orva-cfg) tells a user whose file cannot be used.
inline constexpr const char *kMissingFileMessage = "您要导入的数据不存在！";
inline constexpr const char *kUnreadableWorkbookMessage =
    "导入Excel格式异常、请检查是否存在以下几种情况：\r\n"
    "(1)模板格式不正确，请使用推荐模板导入；\r\n"
    "(2)表格是否处于打开占用状态，请关闭表格页面再进行导入；\r\n"
    "(3)EXCEL表格文件类型为XLSX工作表，请修改保存为XLS格式工作表后再进行导入。";

} // namespace orva::workbook
