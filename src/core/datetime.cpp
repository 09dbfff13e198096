/*
 * Parses date-time text into calendar fields and formats it back as "yyyy-MM-dd hh:mm:ss". Parse
 * accepts a four-digit year and a one- or two-digit month and day joined by '-' or '/'. An
 * optional time of hours and minutes may follow, with optional seconds and fraction. The ranges
 * are then checked against the real calendar.
 */
#include "orva/datetime.h"

#include <cstdio>

namespace orva {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits decimal digits at pos.
bool readNumber(std::string_view text, std::size_t &pos, int minDigits, int maxDigits, int &value)
{
    int digits = 0;
    value = 0;
    while (pos < text.size() && isDigit(text[pos]) && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    // A longer run of digits than allowed is not a shorter number followed by more text.
    if (pos < text.size() && isDigit(text[pos]))
        return false;
    return digits >= minDigits;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year))
        return 29;
    // Precondition: month is 1 to 12; Parse checks the month before calling this.
    return days[month - 1];
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    DateTime result;
    std::size_t pos = 0;
    if (!readNumber(text, pos, 4, 4, result.year))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/'))
        return std::nullopt;
    // Both date separators must be the same, so mixing '-' and '/' fails.
    const char separator = text[pos++];
    if (!readNumber(text, pos, 1, 2, result.month))
        return std::nullopt;
    if (pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    if (!readNumber(text, pos, 1, 2, result.day))
        return std::nullopt;

    // With no time part, hour, minute and second keep the values of a default DateTime.
    if (pos < text.size()) {
        // Date and time are separated by blanks or by the ISO 'T'.
        if (text[pos] == 'T') {
            ++pos;
        } else {
            if (!isBlank(text[pos]))
                return std::nullopt;
            while (pos < text.size() && isBlank(text[pos]))
                ++pos;
        }
        if (!readNumber(text, pos, 1, 2, result.hour))
            return std::nullopt;
        if (pos >= text.size() || text[pos] != ':')
            return std::nullopt;
        ++pos;
        if (!readNumber(text, pos, 1, 2, result.minute))
            return std::nullopt;
        // Seconds are optional, so "hh:mm" ends here.
        if (pos < text.size()) {
            if (text[pos] != ':')
                return std::nullopt;
            ++pos;
            if (!readNumber(text, pos, 1, 2, result.second))
                return std::nullopt;
            if (pos < text.size()) {
                // Fractional seconds are accepted and dropped.
                if (text[pos] != '.')
                    return std::nullopt;
                ++pos;
                const std::size_t start = pos;
                while (pos < text.size() && isDigit(text[pos]))
                    ++pos;
                // At least one fraction digit is needed, and nothing may follow it.
                if (pos == start || pos != text.size())
                    return std::nullopt;
            }
        }
    }

    // The month is checked before daysInMonth runs, thanks to left-to-right evaluation. Year 0 is
    // refused, so an all-zero date does not parse.
    if (result.year < 1 || result.month < 1 || result.month > 12 || result.day < 1
        || result.day > daysInMonth(result.year, result.month) || result.hour > 23 || result.minute > 59
        || result.second > 59)
        return std::nullopt;
    return result;
}

std::string DateTime::ToString() const
{
    char buffer[64];
    // Fixed width with zero padding, so the strings of years 1 to 9999 sort in time order.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

} // namespace orva
