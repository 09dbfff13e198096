/*
 * Opens a workbook file and serves its sheets as tables. Open checks that the path is a regular
 * file within maxFileBytes, picks the CSV reader by extension and otherwise tries the xls reader
 * and then the xlsx reader. The Workbook owns the chosen Reader and forwards path, format and
 * sheet list to it. ReadSheet turns a table name into the reader's sheet index, and Query accepts
 * only the form SheetOfQuery recognises before handing its table to ReadSheet.
 */
#include "import/workbook.h"

#include "import/workbookreader.h"

#include "orva/error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace orva::workbook {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// An .xlsx is a zip archive, and zip files begin with "PK". A file that cannot be opened, or is
// shorter than two bytes, counts as not a zip.
bool StartsWithZipSignature(const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char head[2] = {};
    const bool zip = std::fread(head, 1, 2, file) == 2 && head[0] == 'P' && head[1] == 'K';
    std::fclose(file);
    return zip;
}

} // namespace

Workbook::Workbook(std::unique_ptr<Reader> reader) : m_reader(std::move(reader)) {}
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::Open(const std::string &path, const Limits &limits)
{
    std::error_code error;
    const std::filesystem::path file(path);
    // With an error_code these filesystem calls report failure instead of throwing, so a missing
    // path, a directory and a lookup error all give the same message.
    if (!std::filesystem::is_regular_file(file, error))
        throw OrvaError("文件不存在：" + path);
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        throw OrvaError("文件无法读取：" + path);
    // The limit is shown in whole MB: the default 512 << 20 bytes shows as 512.
    if (size > limits.maxFileBytes)
        throw OrvaError("文件超过 " + std::to_string(limits.maxFileBytes >> 20) + " MB，已拒绝读取");

    // The extension is compared lower-cased, so ".CSV" also picks the CSV reader.
    if (Lower(file.extension().string()) == ".csv")
        return Workbook(OpenCsv(path, limits));

    // The 97–2003 reader first, then the 2007+ reader: a workbook either can read is accepted,
    // whatever its extension says.
    std::string xlsReason;
    try {
        return Workbook(OpenXls(path, limits));
    } catch (const OrvaError &failure) {
        xlsReason = failure.what();
    }
    try {
        return Workbook(OpenXlsx(path, limits));
    } catch (const OrvaError &failure) {
        // Name the failure of the reader the file's content was meant for.
        if (StartsWithZipSignature(path) || xlsReason == "不是 xls 工作簿")
            throw;
        throw OrvaError(xlsReason);
    }
}

const std::string &Workbook::Path() const
{
    return m_reader->Path();
}

Format Workbook::FileFormat() const
{
    return m_reader->FileFormat();
}

const std::vector<std::string> &Workbook::SheetTables() const
{
    return m_reader->SheetTables();
}

Dataset Workbook::ReadSheet(const std::string &table) const
{
    const auto &tables = m_reader->SheetTables();
    // "货架" becomes "货架$" and "货架$" stays as it is, so both forms find the same table.
    const std::string wanted = !table.empty() && table.back() == '$' ? table : table + "$";
    auto found = std::find(tables.begin(), tables.end(), wanted);
    if (found == tables.end()) {
        // The providers matched table names without regard to case.
        found = std::find_if(tables.begin(), tables.end(),
                             [&](const std::string &name) { return Lower(name) == Lower(wanted); });
    }
    if (found == tables.end())
        throw OrvaError("工作簿中没有工作表“" + table + "”");
    // The position within SheetTables is the index the reader expects.
    return m_reader->ReadSheet(std::size_t(found - tables.begin()));
}

// No space is needed between the words, so "select*from[a$]" parses too. Empty brackets, a missing
// "]" or text after the optional ';' all give "".
std::string SheetOfQuery(const std::string &sql)
{
    // select * from [<table>]  — any case, any spacing, an optional trailing ';'
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
            ++i;
    };
    const auto word = [&](std::string_view expected) {
        skipSpace();
        if (Lower(sql.substr(i, expected.size())) != expected)
            return false;
        i += expected.size();
        return true;
    };
    if (!word("select") || !word("*") || !word("from"))
        return std::string();
    skipSpace();
    if (i >= sql.size() || sql[i] != '[')
        return std::string();
    // The name ends at the first ']', so a table name containing ']' cannot be queried.
    const std::size_t close = sql.find(']', i + 1);
    if (close == std::string::npos || close == i + 1)
        return std::string();
    std::string table = sql.substr(i + 1, close - i - 1);
    i = close + 1;
    skipSpace();
    if (i < sql.size() && sql[i] == ';')
        ++i;
    skipSpace();
    return i == sql.size() ? table : std::string();
}

Dataset Workbook::Query(const std::string &sql) const
{
    const std::string table = SheetOfQuery(sql);
    if (table.empty())
        throw OrvaError("工作簿只支持查询“select * from [工作表$]”：" + sql);
    return ReadSheet(table);
}

} // namespace orva::workbook
