#pragma once

#include <array>
#include <string>
#include <vector>

namespace orva {

// The values of one condition row (Param1 … Param7).
using ConditionParams = std::array<std::string, 7>;

// Condition kinds whose evaluation template takes the comparison values of the first value row.
bool IsComparisonKind(int conditionType);

// The evaluation SQL of a stored condition: the kind's template with ":OriRecID" → recId and
// ":bonly" → bOnly, then for quantity and weight (first value row) ":P1" → Param1, ":P2" → Param2,
// ":P3 =" → Param3 quoted followed by " =", ":P3" → Param3, ":P4" → Param4. A recId below 0 keeps
// ":OriRecID" for a later fill. Comparators must be ">", "<", "=" or empty and values numbers or
// empty: anything else raises OrvaError, since these values become SQL text.
std::string FillConditionSql(const std::string &paramSql, long long recId, int bOnly, int conditionType,
                             const std::vector<ConditionParams> &details);

// Replaces every occurrence of `from` by `to`.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to);

// True for a plain decimal number ("5", "-2.5", "0.0001").
bool IsDecimalNumber(const std::string &text);

} // namespace orva
