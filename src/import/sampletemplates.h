#pragma once

#include <string>

namespace orva {

// Writes the sample workbook of an import kind: one sheet named as the dialog preselects it,
// with the column headings the import reads where the module knows them. Raises OrvaError.
void WriteSampleTemplate(int kind, const std::string &path);

} // namespace orva
