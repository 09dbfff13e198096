#pragma once

#include <string>
#include <string_view>

namespace orva::workbook {

// How a cell's number format shows its number.
enum class NumberShow {
    General,  // the number itself, at most 15 significant digits
    Fixed,    // a fixed count of decimals ("0.00", "#,##0.000"); read as General all the same
    Date,     // a calendar date
    DateTime, // a date with a time of day
    Time,     // a time of day only
};

struct CellFormat
{
    NumberShow show = NumberShow::General;
    int decimals = 0; // for Fixed
};

// The format of a built-in number format id (0–163) or of a format code.
CellFormat BuiltinFormat(int id);
CellFormat ClassifyFormatCode(std::string_view code);

// A number as a user sees it in a General cell: at most 15 significant digits, no exponent, no
// trailing zeros ("100000", "12.5", "0.3" for 0.30000000000000004, "6901234567890").
std::string GeneralNumberText(double value);
// A cell's number as an import reads it: dates and times as the format says, every other number
// as its stored value in General form (a number format's rounding is only for the eye).
std::string NumberText(double value, const CellFormat &format, bool date1904);
// The stored text of a number cell ("12.5", "1.0E-3") as NumberText reads it. Returns false when
// the text is not a number.
bool NumberCellText(std::string_view stored, const CellFormat &format, bool date1904, std::string &out);
// A date serial as text: "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss" or "hh:nn:ss".
std::string SerialDateText(double serial, NumberShow show, bool date1904);

} // namespace orva::workbook
