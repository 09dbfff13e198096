#pragma once

#include <string>

namespace orva {

// The import kinds shared by the whole product (0–124): the sheet the workbook dialog
// preselects and the sample template it offers.
inline constexpr int kMaxImportKind = 124;

// "货架$" for kind 0; "" for kind 3 and for numbers outside the table.
std::string ImportKindSheet(int kind);
// "sample_Shelf.xlsx" for kind 0; "" when the kind has no template.
std::string ImportKindSample(int kind);

} // namespace orva
