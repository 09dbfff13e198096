/*
 * Parses the text cells of a freight import: numbers, non-negative amounts, whole gram weights,
 * date-times and begin-end periods. Every reader first trims surrounding spaces, tabs and line
 * breaks. On bad input it answers false, an empty string or a Period code rather than raising.
 */
#include "freight/freightimportvalues.h"

#include "freight/feeruleoverlap.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orva {

namespace {

std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Reads exactly count digits starting at from; fails when the text is too short or any character
// is not a digit.
bool Digits(const std::string &text, std::size_t from, std::size_t count, int &value)
{
    if (from + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Reads one or two digits at `at`, moving past them.
bool Part(const std::string &text, std::size_t &at, int &value)
{
    std::size_t count = 0;
    // Stops after two digits, so a three-digit month leaves a digit where the separator must be
    // and the date is refused.
    while (at + count < text.size() && count < 2 && text[at + count] >= '0' && text[at + count] <= '9')
        ++count;
    if (count == 0 || !Digits(text, at, count, value))
        return false;
    at += count;
    return true;
}

bool LeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

bool FreightImportValues::Number(const std::string &raw, double &value)
{
    const std::string text = Trimmed(raw);
    // Only an optional sign, digits and at most one dot are accepted, so no exponents, inner
    // spaces or thousands separators; ".5" and "5." pass, while "-" and "." fail for want of a
    // digit.
    if (text.empty() || text.size() > 40)
        return false;
    std::size_t at = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !dot)
            dot = true;
        else
            return false;
    }
    if (!digits)
        return false;
    // The text is already known to be fully numeric, so strtod's end pointer is not needed;
    // isfinite refuses values too large for a double.
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

bool FreightImportValues::Amount(const std::string &text, double &value)
{
    return Number(text, value) && value >= 0;
}

bool FreightImportValues::WholeGrams(const std::string &text, long long &value)
{
    double number = 0;
    // "1.0" gives 1, while "1.5", negatives and values over 2e9 are refused.
    if (!Amount(text, number) || number != std::floor(number) || number > 2e9)
        return false;
    value = static_cast<long long>(number);
    return true;
}

std::string FreightImportValues::DateTime(const std::string &raw)
{
    const std::string text = Trimmed(raw);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Accepts a four-digit year, '-' or '/', a one- or two-digit month, the same separator again,
    // and a one- or two-digit day. A time may follow after spaces or 'T', as hour:minute with an
    // optional :second. Mixing the two separators fails.
    if (!Digits(text, 0, 4, year) || text.size() < 5 || (text[4] != '-' && text[4] != '/'))
        return std::string();
    const char separator = text[4];
    std::size_t at = 5;
    if (!Part(text, at, month) || at >= text.size() || text[at] != separator)
        return std::string();
    ++at;
    if (!Part(text, at, day))
        return std::string();
    if (at < text.size()) {
        if (text[at] != ' ' && text[at] != 'T')
            return std::string();
        // Several spaces or 'T' characters in a row are all skipped.
        while (at < text.size() && (text[at] == ' ' || text[at] == 'T'))
            ++at;
        if (!Part(text, at, hour) || at >= text.size() || text[at] != ':')
            return std::string();
        ++at;
        if (!Part(text, at, minute))
            return std::string();
        if (at < text.size()) {
            if (text[at] != ':')
                return std::string();
            ++at;
            if (!Part(text, at, second) || at != text.size())
                return std::string();
        }
    }
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Time parts that were left out stay 0; years before 1900 are refused.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::string();
    // February gets a 29th day in leap years.
    const int days = monthDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
    if (day > days)
        return std::string();
    char buffer[32];
    // The output is zero-padded and fixed-width, so two results compare chronologically as plain
    // strings.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

bool FreightImportValues::IsEmptyDate(const std::string &text)
{
    const std::string trimmed = Trimmed(text);
    // A blank cell and this sentinel value both count as no date.
    return trimmed.empty() || DateTime(trimmed) == "1900-01-01 00:00:00";
}

FreightImportValues::Period FreightImportValues::ReadPeriod(const std::string &begin, const std::string &end,
                                                           OptionalFeePeriod &period)
{
    period.reset();
    const bool noBegin = IsEmptyDate(begin);
    const bool noEnd = IsEmptyDate(end);
    // Both ends empty is a rule without a period, and period stays empty.
    if (noBegin && noEnd)
        return Period::None;
    if (noBegin != noEnd)
        return Period::Half;
    FeePeriod read{DateTime(begin), DateTime(end)};
    if (read.begin.empty() || read.end.empty())
        return Period::BadDate;
    // A plain string comparison works because both ends share DateTime's fixed format; equal ends
    // are refused as well.
    if (read.end <= read.begin)
        return Period::NotAfter;
    period = read;
    return Period::Valid;
}

std::string FreightImportValues::Sql(double value)
{
    return FeeRuleOverlap::SqlNumber(value);
}

} // namespace orva
