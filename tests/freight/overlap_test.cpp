/*
 * Table-driven tests for the fee-rule overlap predicate, its SQL forms, and city-list parsing. A
 * single table of stored and fresh rules drives both the C++ predicate test and the database test.
 * The database test runs ClashSql and PairClashSql against real rows, so all three forms must
 * judge every row alike. The CityList tests cover splitting on the ASCII and full-width commas,
 * rejoining with the ASCII one, and finding a shared city.
 */
#include "freight/citylist.h"
#include "freight/feeruleoverlap.h"

#include "support/databasetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva {
namespace {

// Shorthand so table rows can write a period as two timestamp strings.
FeePeriod Period(const std::string &begin, const std::string &end)
{
    return FeePeriod{begin, end};
}

// A stored rule, a fresh rule, the expected verdict, and a name used in failure messages.
struct OverlapCase {
    const char *name;
    FeeRuleSpan stored;
    FeeRuleSpan fresh;
    bool clash;
};

const std::vector<OverlapCase> &OverlapCases()
{
    // Static so both tests read one table. The rows pin down the rules. Weight ranges touching at
    // 1000 don't clash, but 0–1000.5 against 1000–2000 does. Periods include both ends, so sharing
    // the second 2026-02-01 00:00:00 clashes. A rule without a period clashes only with another
    // rule without one.
    static const std::vector<OverlapCase> cases = {
        {"ranges touching at 1000 without period", {0, 1000, {}}, {1000, 2000, {}}, false},
        {"ranges touching at 1000 with one period",
         {0, 1000, Period("2026-01-01 00:00:00", "2026-12-31 23:59:59")},
         {1000, 2000, Period("2026-01-01 00:00:00", "2026-12-31 23:59:59")},
         false},
        {"same range, neither has a period", {0, 1000, {}}, {0, 1000, {}}, true},
        {"inner range, neither has a period", {0, 1000, {}}, {200, 300, {}}, true},
        {"outer range, neither has a period", {200, 300, {}}, {0, 1000, {}}, true},
        {"same range, one without period and one with",
         {0, 1000, {}}, {0, 1000, Period("2026-01-01 00:00:00", "2026-01-31 23:59:59")}, false},
        {"same range, periods one second apart",
         {0, 1000, Period("2026-01-01 00:00:00", "2026-01-31 23:59:59")},
         {0, 1000, Period("2026-02-01 00:00:00", "2026-02-28 23:59:59")},
         false},
        {"same range, periods sharing one second",
         {0, 1000, Period("2026-01-01 00:00:00", "2026-02-01 00:00:00")},
         {0, 1000, Period("2026-02-01 00:00:00", "2026-02-28 23:59:59")},
         true},
        {"same range, periods touching the other way",
         {0, 1000, Period("2026-02-01 00:00:00", "2026-02-28 23:59:59")},
         {0, 1000, Period("2026-01-01 00:00:00", "2026-02-01 00:00:00")},
         true},
        {"same range, one period inside the other",
         {0, 1000, Period("2026-01-01 00:00:00", "2026-12-31 23:59:59")},
         {0, 1000, Period("2026-03-01 00:00:00", "2026-03-02 00:00:00")},
         true},
        {"overlapping periods but ranges only touching",
         {1000, 2000, Period("2026-01-01 00:00:00", "2026-12-31 23:59:59")},
         {0, 1000, Period("2026-01-01 00:00:00", "2026-12-31 23:59:59")},
         false},
        {"fractional ranges sharing half a gram", {0, 1000.5, {}}, {1000, 2000, {}}, true},
    };
    return cases;
}

TEST(FeeRuleOverlapTest, JudgesRangesAndPeriodsAsTheTableSays)
{
    for (const auto &c : OverlapCases()) {
        // Each row is also judged with its rules swapped, because the predicate must be symmetric.
        EXPECT_EQ(FeeRuleOverlap::Clash(c.stored, c.fresh), c.clash) << c.name;
        EXPECT_EQ(FeeRuleOverlap::Clash(c.fresh, c.stored), c.clash) << c.name << " (swapped)";
    }
}

// SqlNumber must print plain decimals with no exponent and no trailing zeros: 1e12 becomes
// 1000000000000, and 1000.5 stays 1000.5.
TEST(FeeRuleOverlapTest, SqlNumberIsPlainDecimalText)
{
    EXPECT_EQ(FeeRuleOverlap::SqlNumber(1000), "1000");
    EXPECT_EQ(FeeRuleOverlap::SqlNumber(1000.5), "1000.5");
    EXPECT_EQ(FeeRuleOverlap::SqlNumber(0.125), "0.125");
    EXPECT_EQ(FeeRuleOverlap::SqlNumber(0), "0");
    EXPECT_EQ(FeeRuleOverlap::SqlNumber(1e12), "1000000000000");
}

// Split trims blanks and drops empty pieces between commas. Normalise rejoins the names with ASCII
// commas, so " 杭州市 ，, 宁波市,温州市，" yields three names, and an input of only commas yields none.
TEST(CityListTest, SplitsAtBothCommasAndStoresWithTheAsciiOne)
{
    struct Case {
        const char *typed;
        std::vector<std::string> names;
        const char *stored;
    };
    const std::vector<Case> cases = {
        {"", {}, ""},
        {"杭州市", {"杭州市"}, "杭州市"},
        {"杭州市，宁波市", {"杭州市", "宁波市"}, "杭州市,宁波市"},
        {"杭州市,宁波市", {"杭州市", "宁波市"}, "杭州市,宁波市"},
        {" 杭州市 ，, 宁波市,温州市，", {"杭州市", "宁波市", "温州市"}, "杭州市,宁波市,温州市"},
        {"，,", {}, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CityList::Split(c.typed), c.names) << c.typed;
        EXPECT_EQ(CityList::Normalise(c.typed), c.stored) << c.typed;
    }
}

TEST(CityListTest, SharedCityIsFoundWhateverTheOrderAndComma)
{
    EXPECT_TRUE(CityList::ShareCity("杭州市，宁波市", "宁波市,杭州市"));
    EXPECT_TRUE(CityList::ShareCity("温州市,宁波市", "宁波市"));
    // Names match only whole, so a prefix of a city name is no match, and an empty list shares
    // nothing, even with another empty list.
    EXPECT_FALSE(CityList::ShareCity("杭州市", "杭州"));
    EXPECT_FALSE(CityList::ShareCity("", "杭州市"));
    EXPECT_FALSE(CityList::ShareCity("", ""));
}

// The SQL form is what the editors run against the stored rules: it must judge every case of
// the table as the plain predicate does.
class FeeRuleOverlapSqlTest : public test::DatabaseTest
{
};

TEST_F(FeeRuleOverlapSqlTest, SqlConditionAgreesWithThePredicate)
{
    // Turns one end of a period into a quoted literal, or into NULL when there is no period.
    const auto literal = [](const OptionalFeePeriod &p, bool begin) {
        return p ? "'" + (begin ? p->begin : p->end) + "'" : std::string("NULL");
    };
    for (const auto &c : OverlapCases()) {
        // The table is emptied for each row so the counts below see only this row's rules.
        exec("DELETE FROM G_Cfg_LogisticFee");
        exec("INSERT INTO G_Cfg_LogisticFee (LogisticID,AreaID,BeginWeight,EndWeight,begintime,endtime) VALUES (1,1," +
             FeeRuleOverlap::SqlNumber(c.stored.beginWeight) + "," + FeeRuleOverlap::SqlNumber(c.stored.endWeight) +
             "," + literal(c.stored.period, true) + "," + literal(c.stored.period, false) + ")");
        // ClashSql judges the fresh rule against the single stored row; the count must be 1
        // exactly when the row says clash.
        const std::string hits = scalar("SELECT COUNT(*) FROM G_Cfg_LogisticFee WHERE " +
                                        FeeRuleOverlap::ClashSql(c.fresh, "BeginWeight", "EndWeight"));
        EXPECT_EQ(hits, c.clash ? "1" : "0") << c.name;

        // The fresh rule is stored too, so the pairwise form can be checked over the same two
        // rows.
        exec("INSERT INTO G_Cfg_LogisticFee (LogisticID,AreaID,BeginWeight,EndWeight,begintime,endtime) VALUES (1,1," +
             FeeRuleOverlap::SqlNumber(c.fresh.beginWeight) + "," + FeeRuleOverlap::SqlNumber(c.fresh.endWeight) +
             "," + literal(c.fresh.period, true) + "," + literal(c.fresh.period, false) + ")");
        const std::string pairs =
            scalar("SELECT COUNT(*) FROM G_Cfg_LogisticFee a JOIN G_Cfg_LogisticFee b ON a.RecID < b.RecID AND " +
                   FeeRuleOverlap::PairClashSql("a", "b", "BeginWeight", "EndWeight"));
        EXPECT_EQ(pairs, c.clash ? "1" : "0") << c.name << " (pairwise)";
    }
}

} // namespace
} // namespace orva
