/*
 * Tests two closed periods for a shared second using text comparison.
 */
#include "freight/feeperiod.h"

namespace orva {

bool PeriodsOverlap(const FeePeriod &a, const FeePeriod &b)
{
    return a.begin <= b.end && b.begin <= a.end;
}

} // namespace orva
