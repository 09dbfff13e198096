/*
 * Tests the filter language through Dataset::SetFilter and SetFiltered on a five-row fixture. One
 * parameterized table maps expressions to the IDs left visible. Another maps malformed expressions
 * to a fragment of the expected error, and checks that the message has a fixed prefix, ends with "
 * in: " plus the expression, and that the previous filter stays in force. Further tests cover NUL
 * display, parsing deferred until filtering is switched on, refiltering when case sensitivity
 * changes, the nesting limit at FilterExpression::MaxDepth, very long flat chains, a seeded random
 * fuzz, and a 500000-row filter and sort.
 */
#include "core/filterexpression.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using orva::Dataset;
using orva::OrvaError;

namespace {

using Type = Dataset::ColumnType;

// Five rows chosen so that numeric and text comparison, date and text comparison, and null and
// empty text give different answers.
Dataset fixture()
{
    // Codes "10" and "0010" are equal as numbers. Row 2 has a null Note and row 3 an empty one.
    // Row 20's "2024-1-5" is the same day as row 1's date but a different text.
    Dataset ds({{"ID", Type::Integer},
                {"Name", Type::Text},
                {"数量", Type::Float},
                {"Created", Type::DateTime},
                {"Code", Type::Text},
                {"Note", Type::Text}});
    ds.AppendRow({"1", "Apple", "10", "2024-01-05 08:00:00", "10", "红色"});
    ds.AppendRow({"2", "apple pie", "9.5", "2023-12-31", "9", std::nullopt});
    ds.AppendRow({"3", "Banana", std::nullopt, "2024-02-29 12:30:00", "abc", ""});
    ds.AppendRow({"10", "O'Brien", "-3", std::nullopt, "0010", "x"});
    ds.AppendRow({"20", "香蕉", "100", "2024-1-5", std::nullopt, "50%_off"});
    return ds;
}

// Walks the cursor over the visible rows, so the result follows filter and sort.
std::vector<long long> visibleIds(Dataset &ds)
{
    std::vector<long long> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids.push_back(ds.FieldByName("ID").AsInteger());
    return ids;
}

struct FilterCase
{
    const char *expression;
    std::vector<long long> ids;
    // false by default, so a case only sets it to test insensitive matching.
    bool caseInsensitive = false;
};

class FilterMatches : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterMatches, SelectsExpectedRows)
{
    const FilterCase &c = GetParam();
    Dataset ds = fixture();
    // Set before the filter, so the first filtering already uses it.
    ds.SetCaseInsensitive(c.caseInsensitive);
    ds.SetFilter(c.expression);
    ds.SetFiltered(true);
    EXPECT_EQ(visibleIds(ds), c.ids) << c.expression;
    EXPECT_EQ(ds.RecordCount(), static_cast<int>(c.ids.size()));
}

// Every ID in physical order, used where an expression keeps all rows.
const std::vector<long long> all = {1, 2, 3, 10, 20};

// A few traces. "数量 > 9" keeps 10, 9.5 and 100 but not null or -3. "Code = 10" matches "10" and
// "0010" but not "9", "abc" or null. "Name > 'B'" leaves out only "Apple", since lower-case and
// multibyte text sort after 'B'. "Note <> 'x'" drops the null row 2, while "not (Note = 'x')"
// keeps it. "ID = 1 or ID = 2 and Name = 'x'" groups as 1 or (2 and false).
INSTANTIATE_TEST_SUITE_P(
    Expressions, FilterMatches,
    ::testing::Values(
        // fields, case of names, brackets, Chinese names
        FilterCase{"ID = 2", {2}}, FilterCase{"id=2", {2}}, FilterCase{"[ID] >= 10", {10, 20}},
        FilterCase{"[数量] > 9.5", {1, 20}}, FilterCase{"数量 < 0", {10}}, FilterCase{"数量 = -3", {10}},
        FilterCase{"ID <> 1 and ID != 2", {3, 10, 20}}, FilterCase{"ID <= 3", {1, 2, 3}},
        FilterCase{"1 = 1", all}, FilterCase{"", all}, FilterCase{"   ", all},
        // numeric columns compare by value ("100" > "9.5" although it sorts before as text)
        FilterCase{"数量 > 9", {1, 2, 20}},
        // a text column compares numerically when both sides read as numbers
        FilterCase{"Code = 10", {1, 10}}, FilterCase{"Code = '10'", {1, 10}},
        FilterCase{"Code = 'abc'", {3}},
        // text: case-sensitive by default, quotes doubled inside literals
        FilterCase{"Name = 'apple'", {}}, FilterCase{"Name = 'apple'", {1}, true},
        FilterCase{"Name = 'O''Brien'", {10}}, FilterCase{"Name > 'B'", {2, 3, 10, 20}},
        // dates compare as dates, not as text ("2024-1-5" is the 5th of January)
        FilterCase{"Created < '2024-01-05 09:00'", {1, 2, 20}}, FilterCase{"Created = '2024-01-05'", {20}},
        FilterCase{"Created >= '2024-02-29'", {3}},
        // like
        FilterCase{"Name like 'app%'", {2}}, FilterCase{"Name like 'app%'", {1, 2}, true},
        FilterCase{"Name like '%an%'", {3}}, FilterCase{"Name like '_pple'", {1}},
        FilterCase{"Name like '香_'", {20}}, FilterCase{"Name like '%'", all},
        FilterCase{"Note like '50%'", {20}}, FilterCase{"Name not like 'a%'", {1, 3, 10, 20}},
        FilterCase{"Name LIKE '%e'", {1, 2}},
        // in
        FilterCase{"ID in (1, 3, 20)", {1, 3, 20}}, FilterCase{"ID not in (1,3)", {2, 10, 20}},
        FilterCase{"Name in ('Banana', 'O''Brien')", {3, 10}}, FilterCase{"数量 in (-3, 9.50)", {2, 10}},
        FilterCase{"Note not in ('x')", {1, 3, 20}},
        // nulls: strict, null matches only "is null"; Note = '' does not match the null Note
        FilterCase{"Note is null", {2}}, FilterCase{"Note IS NOT NULL", {1, 3, 10, 20}},
        FilterCase{"Note = ''", {3}}, FilterCase{"Note <> 'x'", {1, 3, 20}}, FilterCase{"Note = null", {}},
        FilterCase{"Created is null or Code is null", {10, 20}},
        // not over a comparison with a null is true (two-valued logic)
        FilterCase{"not (Note = 'x')", {1, 2, 3, 20}},
        // precedence: not > and > or; keywords in any case
        FilterCase{"ID = 1 or ID = 2 and Name = 'x'", {1}}, FilterCase{"(ID = 1 or ID = 2) and Name = 'Apple'", {1}},
        FilterCase{"not ID = 1 and ID < 10", {2, 3}}, FilterCase{"NOT ID = 1 OR id = 1", all},
        FilterCase{"not not ID = 3", {3}}, FilterCase{"((((ID = 10))))", {10}},
        FilterCase{"ID=1 Or (ID=20 AnD NOT Note is null)", {1, 20}}));

struct BadCase
{
    // Any text, so a case can hold NUL, control bytes or long built strings.
    std::string expression;
    // A fragment that must appear somewhere in the error message.
    const char *detail;
};

class FilterErrors : public ::testing::TestWithParam<BadCase>
{
};

// A malformed expression raises a message that names the expression, and the filter in force
// before stays in force.
TEST_P(FilterErrors, RaisesAndKeepsPreviousFilter)
{
    const BadCase &c = GetParam();
    Dataset ds = fixture();
    ds.SetFilter("ID >= 10");
    ds.SetFiltered(true);
    try {
        ds.SetFilter(c.expression);
        FAIL() << "no error for: " << c.expression;
    } catch (const OrvaError &e) {
        const std::string message = e.what();
        // rfind at position 0 is a starts-with check for the fixed prefix.
        EXPECT_EQ(message.rfind("Filter expression error: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        // The message must end with " in: " and the whole expression.
        const std::string tail = " in: " + c.expression;
        ASSERT_GE(message.size(), tail.size());
        EXPECT_EQ(message.substr(message.size() - tail.size()), tail) << message;
    }
    // A failed SetFilter keeps the previous text, the flag and the visible rows.
    EXPECT_EQ(ds.Filter(), "ID >= 10");
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{10, 20}));
}

// The 200 brackets and the 500 nots both go past the nesting limit, so a chain of not counts as
// nesting as well. "\x01" must be named by its hex value.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FilterErrors,
    ::testing::Values(BadCase{"ID = 1)", "unbalanced parenthesis"}, BadCase{"(ID = 1", "unbalanced parenthesis"},
                      BadCase{"((ID = 1) or (ID = 2)", "unbalanced parenthesis"},
                      BadCase{"ID in (1, 2", "unbalanced parenthesis"}, BadCase{"ID = ", "expected a value after '='"},
                      BadCase{"ID = 1 and", "expected"}, BadCase{"or ID = 1", "expected"},
                      BadCase{"ID = 1 and and ID = 2", "expected"}, BadCase{"ID = 1 and ()", "expected"},
                      BadCase{"Name = 'abc", "unterminated quoted text"}, BadCase{"Name = 'it''s", "unterminated quoted text"},
                      BadCase{"Nope = 1", "unknown field 'Nope'"}, BadCase{"[No pe] = 1", "unknown field 'No pe'"},
                      BadCase{"ID = 1 ID = 2", "after the end of the expression"},
                      BadCase{"ID = 1 garbage", "after the end of the expression"},
                      BadCase{"ID in ()", "empty value list"}, BadCase{"ID in (Name)", "in the 'in' list"},
                      BadCase{"ID", "expected a comparison"}, BadCase{"ID like 5", "quoted text after 'like'"},
                      BadCase{"ID is 5", "expected 'null'"}, BadCase{"ID not = 5", "expected 'in' or 'like'"},
                      BadCase{"[ID = 1", "unterminated field name"}, BadCase{"[] = 1", "empty field name"},
                      BadCase{"ID = 12abc", "invalid number"}, BadCase{"ID = 1.2.3", "invalid number"},
                      BadCase{"ID # 1", "unexpected '#'"}, BadCase{"ID = \"x\"", "unexpected '\"'"},
                      BadCase{"ID ! 1", "unexpected '!'"}, BadCase{"ID => 1", "expected a value after '='"},
                      BadCase{std::string(200, '(') + "ID = 1" + std::string(200, ')'), "nesting deeper"},
                      BadCase{[] {
                                  std::string s;
                                  for (int i = 0; i < 500; ++i)
                                      s += "not ";
                                  return s + "ID = 1";
                              }(),
                              "nesting deeper"},
                      BadCase{std::string("ID = 1 \x01"), "byte 0x01"}));

// A NUL inside the expression does not cut the message short: it is shown as \0.
TEST(Filter, NulInExpressionIsShownInMessage)
{
    Dataset ds = fixture();
    // Filtering is on with the empty filter, so every row is visible before the failing call.
    ds.SetFiltered(true);
    try {
        // The length argument keeps the embedded NUL, which the literal alone would stop at.
        ds.SetFilter(std::string("[I\0D] = 1", 9));
        FAIL();
    } catch (const OrvaError &e) {
        EXPECT_STREQ(e.what(), "Filter expression error: unknown field 'I\\0D' in: [I\\0D] = 1");
    }
    EXPECT_EQ(ds.RecordCount(), 5);
}

// The filter is parsed when filtering goes on; an error there leaves the dataset unfiltered.
TEST(Filter, ErrorWhenSwitchedOnLeavesDatasetUnfiltered)
{
    Dataset ds = fixture();
    // With filtering off the text is only stored, so a bad expression raises nothing until
    // SetFiltered(true) parses it.
    ds.SetFilter("ID = (");
    EXPECT_FALSE(ds.Filtered());
    EXPECT_THROW(ds.SetFiltered(true), OrvaError);
    // The failed switch-on leaves the flag off and all five rows visible.
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 5);

    ds.SetFilter("ID = 3");
    ds.SetFiltered(true);
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{3}));
    // Turning filtering off and on again reapplies the same stored filter.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.SetFiltered(true);
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{3}));
}

TEST(Filter, CaseInsensitivitySwitchRefilters)
{
    Dataset ds = fixture();
    ds.SetFilter("Name like 'a%'");
    ds.SetFiltered(true);
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{2}));
    // Changing case sensitivity applies the current filter again at once, with no new SetFilter.
    ds.SetCaseInsensitive(true);
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{1, 2}));
}

TEST(Filter, NestingWithinTheLimitParses)
{
    Dataset ds = fixture();
    // Exactly MaxDepth brackets parse; one more raises.
    const int depth = orva::FilterExpression::MaxDepth;
    ds.SetFilter(std::string(depth, '(') + "ID = 20" + std::string(depth, ')'));
    ds.SetFiltered(true);
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{20}));
    EXPECT_THROW(ds.SetFilter(std::string(depth + 1, '(') + "ID = 20" + std::string(depth + 1, ')')), OrvaError);
}

// Long flat chains are not nesting: they parse and evaluate without deep recursion.
TEST(Filter, LongOrChainEvaluates)
{
    Dataset ds = fixture();
    std::string expression = "ID = 20";
    // 50000 "or ... and" terms keep the depth flat. Only row 20 meets the first term, and no later
    // term can match, since no ID is -1.
    for (int i = 0; i < 50000; ++i)
        expression += " or ID = -1 and Name = 'x'";
    ds.SetFilter(expression);
    ds.SetFiltered(true);
    EXPECT_EQ(visibleIds(ds), (std::vector<long long>{20}));
}

// Random token soup and random bytes: each text either parses or raises OrvaError, never
// anything else (the sanitizer build turns memory faults into failures).
TEST(Filter, HostileInputNeverCrashes)
{
    const std::vector<std::string> tokens = {"ID", "[Name]", "数量", "Note", "'a''b'", "'", "'%_'", "12", "-3.5", "(",
                                             ")", ",", "=", "<>", "!=", "<", "<=", ">", ">=", "and", "or", "not",
                                             "in", "like", "is", "null", "[", "]", ".", "-", "\"", "!", "\xE4\xB8"};
    // A fixed seed makes every round repeat the same way.
    std::mt19937 random(20240229);
    Dataset ds = fixture();
    ds.SetFiltered(true);
    int parsed = 0;
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string expression;
        // length is 0 to 11. Every fourth round fills length*3 raw bytes, so up to 33 and
        // including NUL; the others join length tokens, about two in three followed by a space.
        const int length = static_cast<int>(random() % 12);
        if (round % 4 == 3) {
            for (int i = 0; i < length * 3; ++i)
                expression += static_cast<char>(random() % 256);
        } else {
            for (int i = 0; i < length; ++i)
                expression += tokens[random() % tokens.size()] + (random() % 3 ? " " : "");
        }
        try {
            // Filtering is already on, so SetFilter parses and applies at once.
            ds.SetFilter(expression);
            ++parsed;
            EXPECT_LE(ds.RecordCount(), 5);
        } catch (const OrvaError &e) {
            ++refused;
            const std::string message = e.what();
            std::string shown;
            // Builds the expected tail with NUL shown as \0, as the message does.
            for (char c : expression)
                shown += c == '\0' ? std::string("\\0") : std::string(1, c);
            // std::min keeps the substr start from going past the message, so a short message
            // fails the comparison instead of throwing.
            EXPECT_EQ(message.substr(message.size() - std::min(message.size(), shown.size() + 5)), " in: " + shown);
        }
    }
    // Both counts must be nonzero, so the rounds reach both the parse and the error paths.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

// A large result set filtered and sorted: the whole path stays linear apart from the sort.
TEST(Filter, LargeDatasetFilterAndSort)
{
    Dataset ds({{"ID", Type::Integer}, {"Shop", Type::Text}, {"Amount", Type::Float}});
    const int rows = 500000;
    for (int i = 0; i < rows; ++i)
        ds.AppendRow({std::to_string(i), "S" + std::to_string(i % 7), std::to_string((i * 37) % 1000) + ".5"});
    ds.SetFilter("Shop in ('S1', 'S3') and Amount >= 500");
    ds.SetFiltered(true);
    int expected = 0;
    for (int i = 0; i < rows; ++i) {
        // x.5 >= 500 holds exactly when x >= 500 (499.5 falls short), so this integer test counts
        // the same rows as the filter.
        if ((i % 7 == 1 || i % 7 == 3) && (i * 37) % 1000 >= 500)
            ++expected;
    }
    ASSERT_EQ(ds.RecordCount(), expected);
    // Amount descending, then ID ascending on ties.
    ds.Sort("Amount desc;ID");
    // Start values above any amount and below any ID, so the first row passes both checks.
    double previousAmount = 1e9;
    long long previousId = -1;
    int seen = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const double amount = ds.FieldByName("amount").AsFloat();
        const long long id = ds.FieldByName("id").AsInteger();
        ASSERT_LE(amount, previousAmount);
        if (amount == previousAmount) {
            ASSERT_GT(id, previousId);
        }
        previousAmount = amount;
        previousId = id;
        ++seen;
    }
    EXPECT_EQ(seen, expected);
}

} // namespace
