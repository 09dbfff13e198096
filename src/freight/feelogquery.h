#pragma once

#include "freight/freightproblem.h"

#include <string>
#include <variant>

namespace orva {

// The template log's search modes, in the order of the mode box.
enum class FeeLogSearch { ByOperator = 0, ByEvent = 1, Fuzzy = 2, All = 3 };

// The template log rows (LogType 0) for the mode and keyword, newest first; an empty keyword
// outside "显示全部" is refused with "请输入有效的关键词！".
std::variant<std::string, FreightProblem> FeeTemplateLogSql(FeeLogSearch mode, const std::string &keyword);

// The log rows of one area.
std::string FeeAreaLogSql(long long areaId);

} // namespace orva
