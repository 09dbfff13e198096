/*
 * Helpers that build test input files on disk: xlsx files through libxlsxwriter, raw zip archives
 * through libzip, and plain byte files, plus reading a file back and locating fixture files.
 * WriteSimpleXlsx goes through WriteXlsx, and MinimalXlsxParts produces the entry list that
 * WriteZip stores, so a test can hand-write the sheet XML. Each writer throws std::runtime_error
 * when the library reports a failure.
 */
#include "workbookfixtures.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orva::test {

void WriteXlsx(const std::string &path, const std::function<void(lxw_workbook *)> &fill, bool constantMemory)
{
    lxw_workbook_options options = {};
    // When set, libxlsxwriter's constant_memory mode flushes each row as it is written, so rows
    // must be filled in ascending order.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        throw std::runtime_error("cannot create " + path);
    // fill runs before workbook_close, which writes the file and frees the workbook, so fill must
    // not keep the pointer.
    fill(workbook);
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string("cannot write workbook: ") + lxw_strerror(error));
}

void WriteSimpleXlsx(const std::string &path,
                     const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> &sheets)
{
    WriteXlsx(path, [&](lxw_workbook *workbook) {
        for (const auto &[name, rows] : sheets) {
            lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.c_str());
            // Row and column indexes are zero-based, so rows[0][0] lands in A1.
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    if (!rows[r][c].empty())
                        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
        }
    });
}

void WriteZip(const std::string &path, const std::vector<std::pair<std::string, std::string>> &entries)
{
    int error = 0;
    zip_t *zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("cannot create zip " + path);
    for (const auto &[name, content] : entries) {
        zip_source_t *source = zip_source_buffer(zip, content.data(), content.size(), 0);
        // On failure the archive is discarded, so no partial zip is written.
        if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + name);
        }
    }
    // The buffers above must live until the archive is written.
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so it is discarded here to free it.
        zip_discard(zip);
        throw std::runtime_error("cannot write zip " + path);
    }
}

std::vector<std::pair<std::string, std::string>> MinimalXlsxParts(const std::string &sheetXml,
                                                                  const std::string &sharedStringsXml)
{
    const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // One sheet named Sheet1 is reached through the root relationship to xl/workbook.xml, then
    // rId1 to worksheets/sheet1.xml; rId2 names sharedStrings.xml.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type=")" + ns + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")" +
             ns + R"("><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type=")" + ns + R"(/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type=")" + ns + R"(/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    // With an empty argument the part is left out, though rId2 still points to it.
    if (!sharedStringsXml.empty())
        parts.emplace_back("xl/sharedStrings.xml", sharedStringsXml);
    return parts;
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream state is checked after writing, so a failed open or write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    // A file that cannot be opened raises no error here; the result is simply empty.
    buffer << in.rdbuf();
    return buffer.str();
}

std::string FixturePath(const std::string &name)
{
    return std::string(ORVA_IMPORT_FIXTURES) + "/" + name;
}

} // namespace orva::test
