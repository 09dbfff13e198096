// The SELECT check of masked lists, run on the server: each completed query must execute and
// deliver bNeedFuzzy with the value its author gave or 0.
#include "masking/fuzzyquerycheck.h"

#include "support/databasetest.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// One encrypted and one clear order. Row 1 stores bNeedFuzzy 1, so a query selecting that column
// yields 1 on its first row.
class FuzzyQueryCheckTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("create table q_orders (TradeID int primary key, TradeNO varchar(40), SndTo varchar(50), "
             "EncryptType int, bNeedFuzzy int)");
        exec("insert into q_orders values (1,'T1','张**',1,1),(2,'T2','李**',0,0)");
    }
};

// A case gives the query, whether EncryptType is expected in its select list, whether a bNeedFuzzy
// constant is expected to be added, and the first row's value on the server.
struct CheckCase
{
    const char *sql;
    bool hasEncryptType;
    bool added;
    const char *result; // the completed query (nullptr: as given)
    int needFuzzy;      // bNeedFuzzy of the first row on the server
};

TEST_F(FuzzyQueryCheckTest, SelectListsAsATableRunOnTheServer)
{
    // The first case fixes the exact completion: ",0 as bneedfuzzy" is appended in lower case
    // after the last select item, before FROM. Qualified, backquoted, distinct-led and aliased
    // EncryptType all count, while EncryptType2 from a derived table does not. In a union,
    // EncryptType is expected only when every branch selects it. A branch lacking the constant
    // gets one, so both branches keep equal column counts.
    const CheckCase cases[] = {
        {"select TradeID,EncryptType from q_orders order by TradeID", true, true,
         "select TradeID,EncryptType,0 as bneedfuzzy from q_orders order by TradeID", 0},
        {"select TradeID, o.EncryptType from q_orders o order by TradeID", true, true, nullptr, 0},
        {"select TradeID, `o`.`EncryptType` from q_orders o order by TradeID", true, true, nullptr, 0},
        {"select distinct EncryptType, TradeID from q_orders order by TradeID", true, true, nullptr, 0},
        {"select TradeID, ifnull(EncryptType,0) as EncryptType from q_orders order by TradeID", true, true, nullptr, 0},
        {"select TradeID, EncryptType, 1 as bNeedFuzzy from q_orders order by TradeID", true, false,
         "select TradeID, EncryptType, 1 as bNeedFuzzy from q_orders order by TradeID", 1},
        {"SELECT TradeID,EncryptType,1 AS BNEEDFUZZY FROM q_orders", true, false, nullptr, 1},
        // a column bNeedFuzzy is not the constant: the constant is added after it
        {"select TradeID,EncryptType,bNeedFuzzy from q_orders order by TradeID", true, true, nullptr, 1},
        {"select TradeID, EncryptType2 from (select TradeID, EncryptType as EncryptType2 from q_orders) x "
         "order by TradeID",
         false, true, nullptr, 0},
        {"select TradeID, SndTo from q_orders order by TradeID", false, true, nullptr, 0},
        {"select TradeID,EncryptType from q_orders where TradeID=1 union all select TradeID,EncryptType from q_orders "
         "where TradeID=2",
         true, true,
         "select TradeID,EncryptType,0 as bneedfuzzy from q_orders where TradeID=1 union all select "
         "TradeID,EncryptType,0 as bneedfuzzy from q_orders where TradeID=2",
         0},
        {"select TradeID,EncryptType,1 as bNeedFuzzy from q_orders where TradeID=1 union select TradeID,SndTo from "
         "q_orders where TradeID=2",
         false, true, nullptr, 1},
        // text in literals and subqueries does not count
        {"select TradeID,'EncryptType' as x from q_orders where TradeID in (select TradeID from q_orders) order by "
         "TradeID",
         false, true, nullptr, 0},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.sql);
        // The check only rewrites text; running the completed query on the server proves it still
        // executes.
        const TFuzzyQueryCheck check = CheckFuzzyQuery(c.sql);
        EXPECT_EQ(check.hasEncryptType, c.hasEncryptType);
        EXPECT_EQ(check.addedNeedFuzzy, c.added);
        if (c.result)
            EXPECT_EQ(check.sql, c.result);
        const Dataset result = dataService().Query(check.sql);
        // The assert also prints the completed query, so a failing case shows what the check
        // produced.
        ASSERT_GE(result.FieldIndex("bNeedFuzzy"), 0) << check.sql;
        ASSERT_GT(result.PhysicalRowCount(), 0);
        // Values arrive as text, so the expected int is compared as its decimal string.
        EXPECT_EQ(*result.PhysicalRow(0)[static_cast<std::size_t>(result.FieldIndex("bNeedFuzzy"))],
                  std::to_string(c.needFuzzy));
    }
}

TEST_F(FuzzyQueryCheckTest, PagingCallTextsCompleteTheirFieldList)
{
    // In a paging call the fourth argument is the field list, with [_DH_] between fields. The
    // constant is appended there as one more field, and the other arguments are left untouched.
    const TFuzzyQueryCheck check = CheckFuzzyQuery(
        "fun(GetPageData,q_orders,TradeID,TradeID[_DH_]EncryptType[_DH_]SndTo,1,50,1=1,,TradeID,0)");
    EXPECT_TRUE(check.hasEncryptType);
    EXPECT_TRUE(check.addedNeedFuzzy);
    EXPECT_EQ(check.sql,
              "fun(GetPageData,q_orders,TradeID,TradeID[_DH_]EncryptType[_DH_]SndTo[_DH_]0 as bneedfuzzy,1,50,1=1,,"
              "TradeID,0)");
    const TFuzzyQueryCheck given =
        CheckFuzzyQuery("Func(GetPageData,q_orders,TradeID,TradeID[_DH_]1 as bNeedFuzzy,1,50,1=1,,TradeID,0)");
    EXPECT_FALSE(given.hasEncryptType);
    EXPECT_FALSE(given.addedNeedFuzzy);
    // another server function is only searched
    const TFuzzyQueryCheck other = CheckFuzzyQuery("Func(GetOrders,a[_DH_]EncryptType,2)");
    EXPECT_TRUE(other.hasEncryptType);
    EXPECT_EQ(other.sql, "Func(GetOrders,a[_DH_]EncryptType,2)");
}

TEST_F(FuzzyQueryCheckTest, StatisticsReadingBuyerDataAreMarkedForMasking)
{
    // Gives the order table a row for the marked query to read.
    exec("insert into G_Trade_TradeList(TradeID,ShopID) values (5,1)");
    // The constant goes right after the select list of a query reading the order table. The table
    // name matches in any letter case, and each union branch is marked. A query over another table
    // is returned unchanged, and one already giving the constant keeps its own value.
    const std::string sql = WithNeedFuzzyForBuyerData("select TradeID from G_Trade_TradeList");
    EXPECT_EQ(sql, "select TradeID, 1 as bNeedFuzzy from G_Trade_TradeList");
    // Index 1, since the constant follows the single selected column.
    EXPECT_EQ(dataService().Query(sql).FieldIndex("bNeedFuzzy"), 1);
    const std::string unionSql = WithNeedFuzzyForBuyerData(
        "select TradeID from g_trade_tradelist union all select BillID from G_Api_TradeList");
    EXPECT_EQ(unionSql, "select TradeID, 1 as bNeedFuzzy from g_trade_tradelist union all select BillID, 1 as "
                        "bNeedFuzzy from G_Api_TradeList");
    EXPECT_NO_THROW(dataService().Query(unionSql));
    EXPECT_EQ(WithNeedFuzzyForBuyerData("select ItemID from G_Cfg_MySta"), "select ItemID from G_Cfg_MySta");
    EXPECT_EQ(WithNeedFuzzyForBuyerData("select TradeID, 0 as bNeedFuzzy from G_Trade_TradeList"),
              "select TradeID, 0 as bNeedFuzzy from G_Trade_TradeList");
}

} // namespace
} // namespace orva::test
