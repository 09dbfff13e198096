#include "import/cellformat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orva::workbook {

CellFormat BuiltinFormat(int id)
{
    switch (id) {
    case 1: case 3: case 37: case 38:
        return {NumberShow::Fixed, 0};
    case 2: case 4: case 39: case 40:
        return {NumberShow::Fixed, 2};
    case 14: case 15: case 16: case 17:
    case 27: case 28: case 29: case 30: case 31: case 34: case 36:
    case 50: case 51: case 52: case 53: case 54: case 57: case 58:
        return {NumberShow::Date, 0};
    case 22:
        return {NumberShow::DateTime, 0};
    case 18: case 19: case 20: case 21: case 32: case 33: case 35:
    case 45: case 46: case 47: case 55: case 56:
        return {NumberShow::Time, 0};
    default:
        return {};
    }
}

CellFormat ClassifyFormatCode(std::string_view code)
{
    // Only the first section (positive numbers) decides how a value is shown.
    bool date = false, time = false, hasDigits = false, point = false, general = false;
    int decimals = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';')
            break;
        if (c == '"') { // literal text
            const auto end = code.find('"', i + 1);
            if (end == std::string_view::npos)
                break;
            i = end;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') { // escaped char, padding, fill
            ++i;
            continue;
        }
        if (c == '[') { // colour, condition, locale; [h] [mm] [ss] are elapsed time
            const auto end = code.find(']', i + 1);
            if (end == std::string_view::npos)
                break;
            const std::string_view inside = code.substr(i + 1, end - i - 1);
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' || inside[0] == 'M' ||
                                    inside[0] == 's' || inside[0] == 'S'))
                time = true;
            i = end;
            continue;
        }
        switch (c) {
        case 'y': case 'Y': case 'd': case 'D':
            date = true;
            break;
        case 'h': case 'H': case 's': case 'S':
            time = true;
            break;
        case 'm': case 'M':
            date = true; // months or minutes: settled below by the other letters
            break;
        case 'G': case 'g':
            if (code.substr(i, 7) == "General" || code.substr(i, 7) == "general") {
                general = true;
                i += 6;
            } else {
                date = true; // era in some East Asian date formats
            }
            break;
        case 'e': case 'E':
            // "e" is a year in East Asian formats; "E+" is scientific notation
            if (i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-'))
                i += 1;
            else
                date = true;
            break;
        case '0': case '#': case '?':
            hasDigits = true;
            if (point)
                ++decimals;
            break;
        case '.':
            point = true;
            break;
        default:
            break;
        }
    }
    if (date || time) {
        // "m" alone with h/s is minutes ("hh:mm"); with y/d it is a month.
        bool calendar = false;
        for (char c : code) {
            if (c == ';')
                break;
            if (c == 'y' || c == 'Y' || c == 'd' || c == 'D')
                calendar = true;
        }
        if (calendar && time)
            return {NumberShow::DateTime, 0};
        if (time)
            return {NumberShow::Time, 0};
        return {NumberShow::Date, 0};
    }
    if (general || !hasDigits)
        return {};
    return {NumberShow::Fixed, decimals};
}

namespace {

// Removes trailing zeros of a fixed-point text and a dangling point.
void TrimZeros(std::string &text)
{
    if (text.find('.') == std::string::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

// Plain digits with an optional sign and point, at most 15 significant digits: already the
// text a General cell shows (apart from trailing zeros), so it needs no conversion.
bool IsShortPlain(std::string_view s)
{
    std::size_t i = 0, digits = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    if (i >= s.size())
        return false;
    bool point = false, leading = true;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (c != '0' || !leading)
                leading = false, ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits <= 15 && s.back() != '.' && !(s[0] == '0' && s.size() > 1 && s[1] != '.') &&
           !(s[0] == '-' && s.size() > 2 && s[1] == '0' && s[2] != '.');
}

} // namespace

std::string GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return std::string();
    if (value == 0)
        return "0";
    char buffer[64];
    // 15 significant digits drop binary noise (0.30000000000000004 → 0.3) without losing what
    // a user typed; the exponent is then spelled out in fixed notation.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const char *e = std::strchr(buffer, 'e');
    const int exponent = std::atoi(e + 1);
    std::string mantissa;
    for (const char *p = buffer; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa += *p;
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    std::string text = value < 0 ? "-" : "";
    if (exponent < 0) {
        text += "0.";
        text.append(std::size_t(-exponent - 1), '0');
        text += mantissa;
    } else if (std::size_t(exponent) + 1 >= mantissa.size()) {
        text += mantissa;
        text.append(std::size_t(exponent) + 1 - mantissa.size(), '0');
    } else {
        text += mantissa.substr(0, std::size_t(exponent) + 1);
        text += '.';
        text += mantissa.substr(std::size_t(exponent) + 1);
    }
    return text;
}

std::string NumberText(double value, const CellFormat &format, bool date1904)
{
    switch (format.show) {
    case NumberShow::Date:
    case NumberShow::DateTime:
    case NumberShow::Time:
        return SerialDateText(value, format.show, date1904);
    default:
        // The stored value, not the rounded one a format shows: an import writes what the
        // cell holds ("-13.2" under the format "0" is still -13.2).
        return GeneralNumberText(value);
    }
}

bool NumberCellText(std::string_view stored, const CellFormat &format, bool date1904, std::string &out)
{
    const bool calendar =
        format.show == NumberShow::Date || format.show == NumberShow::DateTime || format.show == NumberShow::Time;
    if (!calendar && IsShortPlain(stored)) {
        out.assign(stored);
        TrimZeros(out);
        if (out == "-0")
            out = "0";
        return true;
    }
    double value = 0;
    const char *begin = stored.data();
    const char *end = begin + stored.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return false;
    out = NumberText(value, format, date1904);
    return true;
}

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long long z, int &year, unsigned &month, unsigned &day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = int(y + (month <= 2));
}

} // namespace

std::string SerialDateText(double serial, NumberShow show, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) // up to 9999-12-31
        return GeneralNumberText(serial);
    // Round to the second first, so 0.99999999 of a day is the next midnight, not 23:59:60.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    seconds %= 86400;
    int year = 1900;
    unsigned month = 1, day = 1;
    if (date1904) {
        CivilFromDays(days - 24107, year, month, day); // 1904-01-01 is day 0
    } else if (days == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        year = 1900, month = 2, day = 29;
    } else {
        // Serial 1 is 1900-01-01; from serial 61 on the phantom leap day shifts by one.
        CivilFromDays(days - (days < 60 ? 25568 : 25569), year, month, day);
    }
    char buffer[48];
    const int h = int(seconds / 3600), n = int(seconds / 60 % 60), s = int(seconds % 60);
    switch (show) {
    case NumberShow::Time:
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", h, n, s);
        break;
    case NumberShow::DateTime:
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", year, month, day, h, n, s);
        break;
    default:
        // A date cell holding a time of day as well shows it, so nothing typed is lost.
        if (seconds != 0)
            std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", year, month, day, h, n, s);
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, month, day);
        break;
    }
    return buffer;
}

} // namespace orva::workbook
