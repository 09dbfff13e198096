#pragma once

#include <optional>
#include <string>

namespace orva {

// The effective period of a fee or supplementary rule, both ends written
// 'yyyy-mm-dd hh:nn:ss' (so that text order is time order). A rule without a period is
// always effective and is kept as NULL in both columns.
struct FeePeriod {
    std::string begin;
    std::string end;

    bool operator==(const FeePeriod &) const = default;
};

using OptionalFeePeriod = std::optional<FeePeriod>;

// Both ends are closed: a period ending at 10:00:00 and one starting at 10:00:00 share that
// second, so they overlap.
bool PeriodsOverlap(const FeePeriod &a, const FeePeriod &b);

} // namespace orva
