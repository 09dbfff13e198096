#pragma once

#include <string>

namespace orva {

// Writes the sample workbook (.xlsx) of an import kind: one sheet named as the dialog preselects
// it, with the column headings the kind's import reads (ImportKindHeadings). Raises OrvaError.
void WriteSampleTemplate(int kind, const std::string &path);

} // namespace orva
