// orva-cfg sheets / sheet: a workbook's sheet tables, and one sheet as an import reads it.
#include "subcommand.h"

#include "import/workbook.h"
#include "import/workbookmessages.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace orva::cfgtool {

namespace {

// A cell on one line: tab, line feed, carriage return and backslash spelled as escapes, so that
// every record is one line and every cell one tab-separated field.
std::string EscapeCell(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Opens the workbook as the import dialog does; on failure prints the dialog's message (and the
// reader's reason below it) and returns nothing.
std::optional<workbook::Workbook> OpenForImport(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::fprintf(stderr, "%s\n", workbook::kMissingFileMessage);
        return std::nullopt;
    }
    try {
        return workbook::Workbook::Open(path);
    } catch (const OrvaError &failure) {
        std::fprintf(stderr, "%s\n（%s）\n", workbook::kUnreadableWorkbookMessage, failure.what());
        return std::nullopt;
    }
}

int RunSheets(const std::vector<std::string> &arguments)
{
    if (arguments.size() != 1)
        throw OrvaError("用法：orva-cfg sheets FILE");
    const auto book = OpenForImport(arguments[0]);
    if (!book)
        return 1;
    for (const std::string &table : book->SheetTables())
        std::printf("%s\n", table.c_str());
    return 0;
}

int RunSheet(const std::vector<std::string> &arguments)
{
    if (arguments.size() != 2)
        throw OrvaError("用法：orva-cfg sheet FILE SHEET");
    const auto book = OpenForImport(arguments[0]);
    if (!book)
        return 1;
    Dataset table;
    try {
        table = book->ReadSheet(arguments[1]);
    } catch (const OrvaError &failure) {
        std::fprintf(stderr, "%s\n（%s）\n", workbook::kUnreadableWorkbookMessage, failure.what());
        return 1;
    }
    std::string line;
    for (int i = 0; i < table.FieldCount(); ++i)
        line += (i ? "\t" : "") + EscapeCell(table.ColumnAt(i).name);
    std::printf("%s\n", line.c_str());
    for (table.First(); !table.Eof(); table.Next()) {
        line.clear();
        for (int i = 0; i < table.FieldCount(); ++i) {
            if (i)
                line += '\t';
            line += EscapeCell(table.FieldAt(i).AsString());
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}

const SubcommandRegistration sheetsRegistration({
    "sheets",
    "sheets FILE",
    "列出工作簿（.xls、.xlsx、.csv）的工作表，每行一个（如“货架$”）",
    RunSheets,
});

const SubcommandRegistration sheetRegistration({
    "sheet",
    "sheet FILE SHEET",
    "按导入读取的方式输出一个工作表：首行为列名，单元格以制表符分隔，\\t \\n \\r \\\\ 为转义",
    RunSheet,
});

} // namespace
} // namespace orva::cfgtool
