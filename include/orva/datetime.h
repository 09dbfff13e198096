#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace orva {

// A calendar date-time without zone, as the shop database stores it ("yyyy-mm-dd hh:nn:ss").
// The empty date of the shop database is 1900-01-01 00:00:00, which is also the default value.
struct DateTime
{
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Accepts "yyyy-mm-dd", "yyyy-mm-dd hh:nn", "yyyy-mm-dd hh:nn:ss" (optionally with fractional
    // seconds) and "yyyy/mm/dd …"; nullopt for anything else or an impossible date.
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToString() const; // "yyyy-mm-dd hh:nn:ss"
    bool IsEmptyDate() const { return year == 1900 && month == 1 && day == 1 && hour == 0 && minute == 0 && second == 0; }

    auto operator<=>(const DateTime &) const = default;
};

} // namespace orva
