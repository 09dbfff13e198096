#pragma once

#include "import/workbook.h"

#include <memory>
#include <string>
#include <vector>

namespace orva::workbook {

// One file format's reader behind Workbook.
class Workbook::Reader
{
public:
    virtual ~Reader() = default;
    virtual Format FileFormat() const = 0;
    const std::string &Path() const { return m_path; }
    const std::vector<std::string> &SheetTables() const { return m_tables; }
    // Reads the sheet at the given index of SheetTables().
    virtual Dataset ReadSheet(std::size_t index) const = 0;

protected:
    std::string m_path;
    Limits m_limits;
    std::vector<std::string> m_tables;
};

std::unique_ptr<Workbook::Reader> OpenXls(const std::string &path, const Limits &limits);
std::unique_ptr<Workbook::Reader> OpenXlsx(const std::string &path, const Limits &limits);
std::unique_ptr<Workbook::Reader> OpenCsv(const std::string &path, const Limits &limits);

} // namespace orva::workbook
