#pragma once

#include "freight/feeperiod.h"

#include <string>

namespace orva {

// One rule's place in the overlap test: its weight range (open at the start, closed at the end:
// BeginWeight < w <= EndWeight) and its effective period, if any.
struct FeeRuleSpan {
    double beginWeight = 0;
    double endWeight = 0;
    OptionalFeePeriod period;
};

// The one overlap predicate of fee and supplementary rules, used by the rule editor, the batch
// editors, the period change and the imports, so that every path judges two rules alike.
//
// Two rules of the same area and company clash when their weight ranges share a weight and
//  - both have a period and the periods share a second (touching ends overlap), or
//  - neither has a period (both are always effective).
// A rule with a period and one without never clash: the dated rule stands beside the standing one.
// Ranges that only touch (0-1000 and 1000-2000) share no weight, since 1000 belongs to the first.
class FeeRuleOverlap final
{
public:
    static bool WeightsOverlap(double beginA, double endA, double beginB, double endB);
    static bool Clash(const FeeRuleSpan &a, const FeeRuleSpan &b);

    // SQL condition over the stored rule columns that is true for a row clashing with the span:
    // "(<beginCol> < E and <endCol> > S) and <period condition>". Numbers are spliced as numbers,
    // the period ends through the one quoting function.
    static std::string ClashSql(const FeeRuleSpan &span, const std::string &beginCol, const std::string &endCol,
                                const std::string &beginTimeCol = "begintime",
                                const std::string &endTimeCol = "endtime");

    // SQL condition between two rows a and b of a self join ("a", "b" aliases) that is true when
    // they clash; the set-based form of Clash for the period change and the imports.
    static std::string PairClashSql(const std::string &a, const std::string &b, const std::string &beginCol,
                                    const std::string &endCol, const std::string &beginTimeCol = "begintime",
                                    const std::string &endTimeCol = "endtime");

    // A weight or fee as SQL number text: fixed notation, no exponent, trailing zeros dropped.
    static std::string SqlNumber(double value);
};

} // namespace orva
