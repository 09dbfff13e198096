#pragma once

#include "import/workbookimport.h"

namespace orva::positions {

// The workbook import of positions (import kind 1, sheet "货位$"), its columns those of the
// kind's sample template: "仓库", "库区" (name or number), "货架", "货位" required; "排序",
// "长(CM)", "宽(CM)", "高(CM)" and "一位多货" ("是"/"1"/"√" or "否"/"0"/empty) optional. The
// shelf must already stand in that area of that warehouse; a name used by a stored position or
// by an earlier line is refused. Refused lines are reported "excel中第[n]行…"; the accepted
// ones are written together in one batch.
inline constexpr int kPositionsImportKind = 1;
TImportSpec PositionsImportSpec();

} // namespace orva::positions
