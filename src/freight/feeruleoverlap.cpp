/*
 * Implements the clash rule from the header in three forms. Clash compares two spans in memory.
 * ClashSql builds a condition that matches stored rows clashing with one span. PairClashSql builds
 * a condition between two aliased rows of a self join. SqlNumber formats the numbers that these
 * conditions and the rule store splice into SQL.
 */
#include "freight/feeruleoverlap.h"

#include "core/sqlquote.h"

#include <cstdio>

namespace orva {

// The comparisons are strict, so touching ranges do not overlap. For 0-1000 against 1000-2000: 0 <
// 2000 holds, but 1000 < 1000 fails.
bool FeeRuleOverlap::WeightsOverlap(double beginA, double endA, double beginB, double endB)
{
    return beginA < endB && beginB < endA;
}

bool FeeRuleOverlap::Clash(const FeeRuleSpan &a, const FeeRuleSpan &b)
{
    if (!WeightsOverlap(a.beginWeight, a.endWeight, b.beginWeight, b.endWeight))
        return false;
    // A dated rule and an undated rule never clash. If the two agree on having a period, undated
    // pairs clash, and dated pairs clash only when their periods overlap.
    if (a.period.has_value() != b.period.has_value())
        return false;
    return !a.period || PeriodsOverlap(*a.period, *b.period);
}

std::string FeeRuleOverlap::ClashSql(const FeeRuleSpan &span, const std::string &beginCol, const std::string &endCol,
                                     const std::string &beginTimeCol, const std::string &endTimeCol)
{
    std::string sql = "(" + beginCol + " < " + SqlNumber(span.endWeight) + " and " + endCol + " > " +
                      SqlNumber(span.beginWeight) + ")";
    // With a period, the ends are compared as text with <= and >=, so touching ends count as
    // overlap. A stored row whose times are NULL does not make these comparisons true, which
    // matches Clash's dated-versus-undated rule. Without a period, only rows with both times NULL
    // match.
    if (span.period)
        sql += " and (" + beginTimeCol + " <= " + QuotedStr(span.period->end) + " and " + endTimeCol +
               " >= " + QuotedStr(span.period->begin) + ")";
    else
        sql += " and (" + beginTimeCol + " is null and " + endTimeCol + " is null)";
    return sql;
}

std::string FeeRuleOverlap::PairClashSql(const std::string &a, const std::string &b, const std::string &beginCol,
                                         const std::string &endCol, const std::string &beginTimeCol,
                                         const std::string &endTimeCol)
{
    const auto col = [](const std::string &alias, const std::string &name) { return alias + "." + name; };
    // The weight part uses the same strict test as WeightsOverlap. The period part is true when
    // all four times are NULL, or when b's end is at or after a's start and b's start is at or
    // before a's end.
    return "(" + col(a, endCol) + " > " + col(b, beginCol) + " and " + col(a, beginCol) + " < " + col(b, endCol) +
           ") and ((" + col(a, beginTimeCol) + " is null and " + col(a, endTimeCol) + " is null and " +
           col(b, beginTimeCol) + " is null and " + col(b, endTimeCol) + " is null) or (" + col(b, endTimeCol) +
           " >= " + col(a, beginTimeCol) + " and " + col(b, beginTimeCol) + " <= " + col(a, endTimeCol) + "))";
}

// "%.4f" rounds to four decimals. Trailing zeros and then the dot are removed; the loop stops at
// the dot, so integer zeros survive. Examples: 1000 gives "1000.0000", then "1000.", then "1000";
// 0.5 gives "0.5"; -0.00001 gives "-0.0000", then "-0", which is turned into "0".
std::string FeeRuleOverlap::SqlNumber(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

} // namespace orva
