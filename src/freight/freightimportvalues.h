#pragma once

#include "freight/feeperiod.h"

#include <string>

namespace orva {

// Reading the cells of a freight fee sheet.
class FreightImportValues
{
public:
    // A decimal number ("12", "0.5", "-3"); false for an empty text or anything else.
    static bool Number(const std::string &text, double &value);
    // A non-negative number.
    static bool Amount(const std::string &text, double &value);
    // A weight range bound: whole grams, not negative ("1000.5" is refused rather than cut to 1000).
    static bool WholeGrams(const std::string &text, long long &value);

    enum class Period { None, Valid, Half, BadDate, NotAfter };
    // The effective period of two cells: both empty (or the empty date 1900-01-01 00:00:00) is
    // None; one of them only is Half; a text that is no date is BadDate; an end not after the start
    // is NotAfter. Dates are read as "yyyy-mm-dd" or "yyyy/mm/dd" with an optional "hh:nn[:ss]"
    // and written back as 'yyyy-mm-dd hh:nn:ss'.
    static Period ReadPeriod(const std::string &begin, const std::string &end, OptionalFeePeriod &period);
    // One date as 'yyyy-mm-dd hh:nn:ss'; "" when it is no date.
    static std::string DateTime(const std::string &text);
    static bool IsEmptyDate(const std::string &text);

    // A number as the SQL text of a whole value or of one with up to four decimals.
    static std::string Sql(double value);
};

} // namespace orva
