#pragma once

#include <string>
#include <vector>

namespace orva {

// One sheet of a workbook the shipping map writes: its name, headings and rows, all as text.
struct SndMapSheet
{
    std::string name;
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};

// Writes the sheets to an .xlsx workbook in their order. Raises OrvaError when it cannot.
void WriteSndMapWorkbook(const std::string &path, const std::vector<SndMapSheet> &sheets);

} // namespace orva
