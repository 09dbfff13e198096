/*
 * Writes the combined freight import's sample workbook with libxlsxwriter and places it beside the
 * program on first request. WriteFreightImportSample makes one sheet per section with a bold
 * heading row, and FreightImportSamplePath calls it only when the file is not already there.
 */
#include "freight/freightimportsample.h"

#include "freight/freightcombinedimport.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/session.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace orva {

void WriteFreightImportSample(const std::string &path)
{
    lxw_workbook *workbook = workbook_new(path.c_str());
    // workbook_new answers null when it cannot create the file.
    if (!workbook)
        throw OrvaError("无法创建文件 " + path);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    const std::vector<std::pair<const char *, std::vector<std::string>>> sheets = {
        {"区域", {"区域代码", "州省", "市县"}},
        {"资费", FreightCombinedImport::FeeFields()},
        {"补充策略", FreightCombinedImport::ExtraFields()},
    };
    bool complete = true;
    for (const auto &[name, headings] : sheets) {
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, name);
        // A missing sheet does not stop the loop, so the workbook is still closed and freed below
        // before the error is raised.
        if (!sheet) {
            complete = false;
            continue;
        }
        lxw_col_t column = 0;
        for (const std::string &heading : headings) {
            worksheet_write_string(sheet, 0, column, heading.c_str(), bold);
            // Each heading's column gets a fixed width of 14 and no column format.
            worksheet_set_column(sheet, column, column, 14, nullptr);
            ++column;
        }
    }
    // The file is written only here; a sheet failure is reported ahead of any close error.
    const lxw_error error = workbook_close(workbook);
    if (!complete)
        throw OrvaError("无法创建工作表：" + path);
    if (error != LXW_NO_ERROR)
        throw OrvaError(std::string(lxw_strerror(error)) + "：" + path);
}

std::string FreightImportSamplePath()
{
    const std::filesystem::path folder = std::filesystem::path(HostSession().installDir) / "XMLSample";
    const std::filesystem::path file = folder / kFreightImportSampleName;
    std::error_code error;
    // An existing file is returned as is and never rewritten; if the existence test itself fails,
    // the file counts as missing.
    if (!std::filesystem::exists(file, error)) {
        std::filesystem::create_directories(folder, error);
        // The error_code overloads clear it on success, so this tests only create_directories,
        // which also succeeds when the folder already exists.
        if (error)
            throw OrvaError(error.message());
        WriteFreightImportSample(file.string());
    }
    return file.string();
}

} // namespace orva
