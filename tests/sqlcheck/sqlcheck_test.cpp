// The statistic SQL check on its own: statements and verdicts with the built-in lists, the
// rule-replaced lists and the "off" switch, the viewer's run checks, hostile input shapes.
#include "data/sqlcheck_core.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace orva::sqlcheck;

struct Judged
{
    std::string verdict;
    std::vector<std::string> notices;
};

Judged Judge(const std::string &sql, const RuleReader &rules = BuiltInRules())
{
    Judged judged;
    judged.verdict = CheckStatisticSql(sql, rules, [&](const std::string &text) { judged.notices.push_back(text); });
    return judged;
}

RuleReader Rules(std::map<std::string, std::string> values)
{
    return [values](const std::string &key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string("-1") : it->second;
    };
}

struct Case
{
    const char *sql;
    const char *verdict;
    const char *noticeHead; // "" when no notice is expected
};

constexpr const char *kPass = "1";

TEST(StatisticSqlCheck, StatementsAndVerdictsWithTheBuiltInLists)
{
    const Case cases[] = {
        // table list: the text occurs anywhere
        {"select * from g_cfg_sys", kMsgRiskyWords, ""},
        {"select * from G_Cfg_Sys where CfgKey='x'", kMsgRiskyWords, ""},
        {"select @@version", kMsgRiskyWords, ""},
        // field list: a selected or referenced column
        {"select appsecret from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"select shop.appsecret,shop.ShopName from g_cfg_shoplist shop", kMsgRiskyWords, ""},
        {"select `AppSecret` from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"select ShopName from g_cfg_shoplist where appkey='k'", kMsgRiskyWords, ""},
        {"select appsecret_hint, secretary from g_cfg_shoplist", kPass, ""},
        // words: only where a statement begins
        {"select * from g_cfg_shoplist; delete from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"select * from g_cfg_shoplist;delete from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"select 1;\r\n  drop table g_cfg_shoplist", kMsgRiskyWords, ""},
        {"select 1;/* note */delete from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"delete/**/from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"UPDATE g_cfg_shoplist set ShopName='x'", kMsgRiskyWords, ""},
        {"show tables", kMsgRiskyWords, ""},
        {"select deleted, updated, created from g_cfg_shoplist", kPass, ""},
        {"select * from g_cfg_shoplist where ShopName like '%;%'", kPass, ""},
        // a call of the user-defined procedure holding the word call once
        {"call Sp_UserDefine(1, '2024-01-01')", kPass, ""},
        {"call sp_userdefine(1); call sp_other()", kMsgRiskyWords, ""},
        // other databases as qualifiers
        {"select * from mysql.user", kMsgCrossDatabase, ""},
        {"select * from `mysql`.`user`", kMsgCrossDatabase, ""},
        {"select * from information_schema.tables", kMsgCrossDatabase, ""},
        {"select * from orvayun_main.g_cfg_shoplist", kMsgCrossDatabase, ""},
        {"select * from sys_info .t", kMsgCrossDatabase, ""},
        {"select mysqlversion from g_cfg_shoplist", kPass, ""},
        // large tables need a WHERE condition that restricts a column
        {"select * from g_trade_tradelist", kMsgLargeTable, kNoticeNoWhere},
        {"SELECT * FROM G_TRADE_TRADELIST", kMsgLargeTable, kNoticeNoWhere},
        {"select *\nfrom g_trade_tradelist", kMsgLargeTable, kNoticeNoWhere},
        {"select * from g_trade_tradelist where 1=1", kMsgLargeTable, kNoticeNoCondition},
        {"select * from g_trade_tradelist where '1' = '1' and 2>1", kMsgLargeTable, kNoticeNoCondition},
        {"select * from g_trade_tradelist where tid=tid", kMsgLargeTable, kNoticeNoCondition},
        {"select tid and 1 from g_trade_tradelist where 1=1", kMsgLargeTable, kNoticeNoCondition},
        {"select * from g_trade_tradelist where tid=1", kPass, ""},
        {"select * from g_trade_tradelist\r\nwhere\tTradeTime >= '2024-01-01'", kPass, ""},
        {"select * from g_trade_tradelist t where 1=1 and t.ShopID in (1,2)", kPass, ""},
        {"select * from g_goods_goodslist where brand='x'", kPass, ""},
        {"select * from g_trade_tradelist where ordertime between '2024-01-01' and '2024-02-01'", kPass, ""},
        {"select count(*) from g_trade_tradelist where tid=1 group by ShopID order by 1 limit 10", kPass, ""},
        {"select * from g_trade_tradelistx", kPass, ""},
        {"select * from g_trade_log;", kMsgLargeTable, kNoticeNoWhere},
        // every UNION branch and every sub-select on its own
        {"select a from g_cfg_shoplist where ShopID=1 union select a from g_trade_log", kMsgLargeTable, kNoticeNoWhere},
        {"select a from g_trade_log where LogID=1 union all select a from g_trade_log where LogID=2", kPass, ""},
        {"select * from (select * from g_trade_tradelist) t where t.tid=1", kMsgLargeTable, kNoticeNoWhere},
        {"select * from (select * from g_trade_tradelist where tid=1) t", kPass, ""},
        {"select * from g_trade_tradelist a join (select * from g_cfg_shoplist where ShopID=1) s on a.ShopID=s.ShopID",
         kMsgLargeTable, kNoticeNoWhere},
        {"select * from g_cfg_shoplist s join (select * from g_trade_tradelist", kMsgLargeTable, kNoticeNoWhere},
        {"select (select max(tid) from g_cfg_x where x=1) from g_trade_tradelist", kMsgLargeTable, kNoticeNoWhere},
        {"select * from g_trade_tradelist where tid in (select tid from g_cfg_x where x=')')", kPass, ""},
        {"", kPass, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const Judged judged = Judge(c.sql);
        EXPECT_EQ(judged.verdict, c.verdict);
        if (*c.noticeHead) {
            ASSERT_EQ(judged.notices.size(), 1u);
            EXPECT_EQ(judged.notices[0].rfind(c.noticeHead, 0), 0u) << judged.notices[0];
        } else {
            EXPECT_TRUE(judged.notices.empty());
        }
    }
}

TEST(StatisticSqlCheck, TheNoticeNamesThePartWithoutACondition)
{
    const Judged judged =
        Judge("select a from g_cfg_shoplist where ShopID=1 union select b from g_trade_log where 1 = 1");
    ASSERT_EQ(judged.notices.size(), 1u);
    EXPECT_EQ(judged.notices[0], std::string(kNoticeNoCondition) + "select b from g_trade_log where 1 = 1");
}

TEST(StatisticSqlCheck, RulesReplaceTheBuiltInLists)
{
    struct RuleCase
    {
        const char *key;
        const char *value;
        const char *sql;
        std::string verdict;
    };
    const RuleCase cases[] = {
        {kRuleTables, "g_cfg_staff", "select * from g_cfg_staff", kMsgRiskyWords},
        {kRuleTables, "g_cfg_staff", "select * from g_cfg_sys", kPass},       // the rule replaces the list
        {kRuleTables, "", "select * from g_cfg_sys", kPass},                  // empty: this part is off
        {kRuleTables, ",g_cfg_staff,", "select * from g_cfg_shoplist", kPass}, // stray commas add nothing
        {kRuleFields, " Mobile , idcard", "select mobile from g_cfg_staff", kMsgRiskyWords},
        {kRuleFields, "mobile", "select appsecret from g_cfg_shoplist", kPass},
        {kRuleWords, "select", "select 1", kMsgRiskyWords},
        {kRuleWords, "", "select 1; delete from g_cfg_shoplist", kPass},
        {kRuleLargeTables, "off", "select * from g_trade_tradelist", kPass},
        {kRuleLargeTables, " OFF ", "select * from g_trade_tradelist", kPass},
        {kRuleLargeTables, "g_cfg_shoplist", "select * from g_cfg_shoplist", kMsgLargeTable},
        {kRuleLargeTables, "g_cfg_shoplist", "select * from g_trade_tradelist", kPass},
        {kRuleLargeTables, "", "select * from g_trade_tradelist", kMsgLargeTable}, // empty: built-in list
        {kRuleLargeTables, "g_cfg_(x)+", "select * from g_cfg_(x)+ t", kMsgLargeTable}, // a name, not an expression
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value + ": " + c.sql);
        EXPECT_EQ(Judge(c.sql, Rules({{c.key, c.value}})).verdict, c.verdict);
    }
}

TEST(StatisticSqlCheck, ARuleThatCannotBeReadMeansTheBuiltInList)
{
    const RuleReader failing = [](const std::string &) -> std::string { throw std::runtime_error("lost"); };
    EXPECT_EQ(Judge("select * from g_cfg_sys", failing).verdict, kMsgRiskyWords);
    EXPECT_EQ(Judge("select * from g_trade_tradelist", failing).verdict, kMsgLargeTable);
    EXPECT_EQ(Judge("select * from g_cfg_shoplist", failing).verdict, kPass);
}

TEST(StatisticSqlCheck, TheViewerChecksBeforeRunningASavedItem)
{
    struct RunCase
    {
        const char *sql;
        const char *isParamIN;
        std::string message;
    };
    const RunCase cases[] = {
        {"  \r\n\t", "0", kMsgRunEmpty},
        {"select * from g_cfg_sys", "0", kMsgRunRiskyWords},
        {"select * from g_trade_tradelist", "0", kMsgRunLargeTable},
        {"select * from g_trade_tradelist", "1", ""}, // conditions filled in at run time
        {"select * from g_trade_tradelist where tid=@P", "0", ""},
        {"select ShopName from g_cfg_shoplist", "0", ""},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(CheckStatisticRun(c.sql, c.isParamIN, BuiltInRules(), nullptr), c.message);
    }
}

TEST(StatisticSqlCheck, HostileShapesGetAVerdictWithoutHanging)
{
    const auto repeat = [](const std::string &unit, std::size_t bytes) {
        std::string text;
        while (text.size() < bytes)
            text += unit;
        return text;
    };
    const std::size_t size = 200 * 1024;
    // Connectives without any comparison: the old condition expression was quadratic here.
    EXPECT_EQ(Judge("select * from g_trade_tradelist where " + repeat("and x ", size)).verdict, kMsgLargeTable);
    EXPECT_EQ(Judge("select * from g_trade_tradelist " + repeat("where ", size)).verdict, kMsgLargeTable);
    EXPECT_EQ(Judge("select * from g_trade_tradelist where tid=1 and " + repeat("(", size)).verdict, kPass);
    EXPECT_EQ(Judge(repeat("select * from (", size) + "g_trade_tradelist").verdict, kMsgLargeTable);
    EXPECT_EQ(Judge("select * from g_trade_tradelist where " + repeat(" ", size) + "tid=1").verdict, kPass);
    EXPECT_EQ(Judge(repeat("select a from g_cfg_shoplist where ShopID=1 union ", size) + "select 1").verdict, kPass);
    // Bytes that are no UTF-8 and NULs are text like any other.
    static const char raw[] = "select '\xff\xfe\0' from g_trade_log";
    EXPECT_EQ(Judge(std::string(raw, sizeof raw - 1)).verdict, kMsgLargeTable);
}

TEST(StatisticSqlCheck, AnExpressionBeyondTheEnginesLimitsIsNoMatch)
{
    // Exponential backtracking: the engine gives up, and the check must read that as a refusal.
    EXPECT_EQ(SearchWithinLimits(L"(a|aa)*b", std::wstring(60, L'a')), std::nullopt);
    EXPECT_EQ(SearchWithinLimits(L"(", L"("), std::nullopt);
    EXPECT_EQ(SearchWithinLimits(L"g_trade_log(\\s|;|$)", L"select * from g_trade_log"), std::optional<bool>(true));
}

} // namespace
