#pragma once

#include <xlsxwriter.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orva::test {

// Writes an .xlsx with libxlsxwriter; the callback fills the workbook. Raises on failure.
void WriteXlsx(const std::string &path, const std::function<void(lxw_workbook *)> &fill,
               bool constantMemory = false);

// A workbook of the given sheets, each with the given rows of strings (row 0 is the heading).
void WriteSimpleXlsx(const std::string &path,
                     const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> &sheets);

// Writes a zip archive of the given (name, content) entries, deflated.
void WriteZip(const std::string &path, const std::vector<std::pair<std::string, std::string>> &entries);

// The parts of a minimal .xlsx with one sheet "Sheet1" whose worksheet XML is given.
std::vector<std::pair<std::string, std::string>> MinimalXlsxParts(const std::string &sheetXml,
                                                                  const std::string &sharedStringsXml = "");

void WriteFile(const std::string &path, const std::string &bytes);
std::string ReadFile(const std::string &path);

// The folder of the checked-in fixtures.
std::string FixturePath(const std::string &name);

} // namespace orva::test
