/*
 * Checks DateTime::Parse against a table of texts, each either read into the canonical "YYYY-MM-DD
 * hh:mm:ss" form that ToString gives or refused. Accepted forms allow dash or slash, one-digit
 * month, day or hour, a T separator, missing seconds, dropped fractional seconds and surrounding
 * blanks. Refused forms include impossible calendar values, mixed separators, two- or five-digit
 * years, an hour with no minutes, and trailing junk. A second test fixes the default value as the
 * empty date and checks that comparisons follow the calendar.
 */
#include "orva/datetime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using orva::DateTime;

namespace {

struct ParseCase
{
    const char *text;
    // nullptr marks a text that Parse must refuse.
    const char *expected; // nullptr: not a date
};

class DateTimeParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DateTimeParse, ReadsOrRefuses)
{
    const ParseCase &c = GetParam();
    const auto parsed = DateTime::Parse(c.text);
    if (!c.expected) {
        // The streamed message is only evaluated when the check fails, that is when parsed holds a
        // value, so the dereference is reached only then.
        EXPECT_FALSE(parsed.has_value()) << c.text << " read as " << parsed->ToString();
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ToString(), c.expected) << c.text;
}

// 2000 is a leap year and 1900 is not, so 29 February parses for 2000 and is refused for 1900. The
// all-zero date is refused by Parse itself.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeParse,
    ::testing::Values(ParseCase{"2024-03-07", "2024-03-07 00:00:00"}, ParseCase{"2024-03-07 09:05", "2024-03-07 09:05:00"},
                      ParseCase{"2024-03-07 23:59:58", "2024-03-07 23:59:58"},
                      ParseCase{"2024-03-07 23:59:58.123456", "2024-03-07 23:59:58"},
                      ParseCase{"2024/3/7 8:05:09", "2024-03-07 08:05:09"}, ParseCase{"2024-1-5", "2024-01-05 00:00:00"},
                      ParseCase{"2024-03-07T10:11:12", "2024-03-07 10:11:12"},
                      ParseCase{"  2024-03-07 10:11  ", "2024-03-07 10:11:00"},
                      ParseCase{"2024-02-29", "2024-02-29 00:00:00"}, ParseCase{"2000-02-29", "2000-02-29 00:00:00"},
                      ParseCase{"1900-01-01 00:00:00", "1900-01-01 00:00:00"},
                      // refused
                      ParseCase{"", nullptr}, ParseCase{"2023-02-29", nullptr}, ParseCase{"1900-02-29", nullptr},
                      ParseCase{"2024-13-01", nullptr}, ParseCase{"2024-04-31", nullptr}, ParseCase{"2024-00-10", nullptr},
                      ParseCase{"2024-01-00", nullptr}, ParseCase{"2024-01-01 24:00", nullptr},
                      ParseCase{"2024-01-01 10:60", nullptr}, ParseCase{"2024-01-01 10:10:60", nullptr},
                      ParseCase{"0000-00-00 00:00:00", nullptr}, ParseCase{"2024-01/01", nullptr},
                      ParseCase{"24-01-01", nullptr}, ParseCase{"20240-01-01", nullptr}, ParseCase{"2024-001-01", nullptr},
                      ParseCase{"2024-01-01 10", nullptr}, ParseCase{"2024-01-01 10:11:12.", nullptr},
                      ParseCase{"2024-01-01 10:11:12x", nullptr}, ParseCase{"2024-01-01x", nullptr},
                      ParseCase{"today", nullptr}, ParseCase{"2024-01-01 -1:00", nullptr}));

TEST(DateTime, DefaultIsTheEmptyDateAndOrderFollowsTheCalendar)
{
    // The default date is the empty date and prints as 1900-01-01 00:00:00; one second later is no
    // longer empty.
    EXPECT_TRUE(DateTime().IsEmptyDate());
    EXPECT_EQ(DateTime().ToString(), "1900-01-01 00:00:00");
    EXPECT_FALSE(DateTime::Parse("1900-01-01 00:00:01")->IsEmptyDate());
    EXPECT_LT(*DateTime::Parse("2023-12-31 23:59:59"), *DateTime::Parse("2024-1-1"));
    EXPECT_LT(*DateTime::Parse("2024-01-09"), *DateTime::Parse("2024-01-10"));
    // Slash and dash forms of one day compare equal once parsed.
    EXPECT_EQ(*DateTime::Parse("2024/1/5"), *DateTime::Parse("2024-01-05 00:00:00"));
}

} // namespace
