#include "core/sqlquote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase
{
    std::string value;
    std::string quoted;
};

class QuotedStrTable : public ::testing::TestWithParam<QuoteCase>
{
};

// Under MariaDB's default sql_mode the backslash escapes, so it must be doubled as well as the
// quote; otherwise "a\'" would end the literal early.
TEST_P(QuotedStrTable, MakesLiteralThatReadsBackAsTheValue)
{
    const QuoteCase &c = GetParam();
    EXPECT_EQ(orva::QuotedStr(c.value), c.quoted);
    EXPECT_EQ("'" + orva::EscapeSqlLiteralBody(c.value) + "'", c.quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedStrTable,
    ::testing::Values(QuoteCase{"", "''"}, QuoteCase{"abc", "'abc'"}, QuoteCase{"O'Brien", "'O''Brien'"},
                      QuoteCase{"''", "''''''"}, QuoteCase{"a\\b", "'a\\\\b'"}, QuoteCase{"a\\'", "'a\\\\'''"},
                      QuoteCase{"x' or '1'='1", "'x'' or ''1''=''1'"}, QuoteCase{std::string("a\0b", 3), "'a\\0b'"},
                      QuoteCase{"l1\nl2\r", "'l1\\nl2\\r'"}, QuoteCase{"\x1a", "'\\Z'"},
                      QuoteCase{"店铺\"名\"", "'店铺\"名\"'"}, QuoteCase{"100%_", "'100%_'"}));

// LIKE's wildcards and its escape character in a typed keyword are escaped for LIKE first, then
// the whole pattern for the literal (so a backslash ends up doubled twice).
TEST(LikePatternTest, KeywordsBecomeLiteralPatterns)
{
    const struct
    {
        std::string keyword;
        std::string pattern;
        std::string quoted;
    } cases[] = {
        {"abc", "abc", "'%abc%'"},
        {"50%_off", "50\\%\\_off", "'%50\\\\%\\\\_off%'"},
        {"a\\b", "a\\\\b", "'%a\\\\\\\\b%'"},
        {"O'Brien_", "O'Brien\\_", "'%O''Brien\\\\_%'"},
        {"", "", "'%%'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(orva::EscapeLikePattern(c.keyword), c.pattern);
        EXPECT_EQ(orva::QuotedLikeContaining(c.keyword), c.quoted);
    }
}

} // namespace
