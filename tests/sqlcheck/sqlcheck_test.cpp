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

// Only a query may run, and no comment form may hide what the statement is: the first real
// token after "--", "#" and "/* */" comments must be SELECT, WITH or "(", or a call of an
// sp_userdefine… procedure; an executable comment ("/*!", "/*M!") at the start is code the server
// may run, so it does not count as a comment.
TEST(StatisticSqlCheck, TheFirstRealTokenDecidesWhateverCommentsComeFirst)
{
    const Case cases[] = {
        {"-- c\nset statement max_statement_time=0 for select sleep(8)", kMsgRiskyWords, ""},
        {"# c\nset statement max_statement_time=0 for select sleep(8)", kMsgRiskyWords, ""},
        {"/*!100000 set statement max_statement_time=0 for select sleep(8) */", kMsgRiskyWords, ""},
        {"/*!100000 select 1 */", kMsgRiskyWords, ""},
        {"-- c\nset password = password('x')", kMsgRiskyWords, ""},
        {"/*!50000 set password = password('x') */", kMsgRiskyWords, ""},
        {"set @a = 1", kMsgRiskyWords, ""},
        {"/* c */ delete from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"--\tc\r\ndelete from g_cfg_shoplist", kMsgRiskyWords, ""},
        {"/*M!100000 drop table g_cfg_shoplist */", kMsgRiskyWords, ""},
        {"#c\nprepare s from 'delete from g_cfg_shoplist'", kMsgRiskyWords, ""},
        {"execute s", kMsgRiskyWords, ""},
        {"do sleep(9)", kMsgRiskyWords, ""},
        {"values (1)", kMsgRiskyWords, ""},
        {"handler g_cfg_shoplist open", kMsgRiskyWords, ""},
        {"(/*!50000 set password = password('x') */)", kMsgRiskyWords, ""},
        // "call sp_userdefine" passes at once only as the statement itself, not inside a comment
        {"/* call sp_userdefine */ set password = password('x')", kMsgRiskyWords, ""},
        {"select appsecret from g_cfg_shoplist -- call sp_userdefine", kMsgRiskyWords, ""},
        {"call sp_userdefine_db.p()", kMsgRiskyWords, ""},
        {"call sp_other()", kMsgRiskyWords, ""},
        // queries after comments, parenthesised queries, WITH and the user procedures pass
        {"-- note\nselect 1", kPass, ""},
        {"# note\r\nselect 1", kPass, ""},
        {"/* note */ select 1", kPass, ""},
        {"--\nselect 1", kPass, ""},
        {"((select 1)) union (select 2)", kPass, ""},
        {"with t as (select 1 as a) select a from t", kPass, ""},
        {"/* sales */ call `sp_userdefine_sales`(1)", kPass, ""},
        {"call SP_USERDEFINE2(1)", kPass, ""},
        // comments hide no qualifier and make no WHERE condition
        {"select table_name from information_schema/**/.tables", kMsgCrossDatabase, ""},
        {"select * from mysql -- c\n.user", kMsgCrossDatabase, ""},
        {"select * from g_trade_tradelist /* where tid=1 */", kMsgLargeTable, kNoticeNoWhere},
        {"select * from g_trade_tradelist -- where tid=1", kMsgLargeTable, kNoticeNoWhere},
        {"select * from g_trade_tradelist where tid=1 -- ok", kPass, ""},
        {"select '-- not a comment', \"/* nor this */\" from g_cfg_shoplist", kPass, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const Judged judged = Judge(c.sql);
        EXPECT_EQ(judged.verdict, c.verdict);
        if (*c.noticeHead) {
            ASSERT_EQ(judged.notices.size(), 1u);
            EXPECT_EQ(judged.notices[0].rfind(c.noticeHead, 0), 0u) << judged.notices[0];
        }
        // The viewer's run check refuses what the save check refuses for its words.
        if (std::string(c.verdict) == kMsgRiskyWords)
            EXPECT_EQ(CheckStatisticRun(c.sql, "0", BuiltInRules(), nullptr), kMsgRunRiskyWords);
    }
}

TEST(StatisticSqlCheck, AStatementLongerThanTheRuleAllowsIsRefusedFirst)
{
    const auto sized = [](std::size_t bytes) {
        std::string sql = "select 'a'";
        while (sql.size() < bytes)
            sql += " 'a'";
        return sql.substr(0, bytes - 1) + "'";
    };
    EXPECT_EQ(Judge(sized(256 * 1024)).verdict, kPass);
    EXPECT_EQ(Judge(sized(256 * 1024 + 4)).verdict, "SQL语句超过256KB，请精简后重新输入！");
    EXPECT_EQ(CheckStatisticRun(sized(256 * 1024 + 4), "0", BuiltInRules(), nullptr),
              "SQL语句超过256KB，请精简后重新配置SQL语句！");
    const RuleReader oneKB = Rules({{kRuleMaxSqlKB, "1"}});
    EXPECT_EQ(Judge(sized(2048), oneKB).verdict, "SQL语句超过1KB，请精简后重新输入！");
    EXPECT_EQ(Judge(sized(1000), oneKB).verdict, kPass);
    // A rule without a usable value keeps the default.
    for (const char *value : {"0", "x", "99999", ""})
        EXPECT_EQ(MaxSqlBytes(Rules({{kRuleMaxSqlKB, value}})), 256u * 1024) << value;
}

// The viewer runs saved items with the run check: a comma join and a back-quoted name read the
// large table as surely as a plain one.
TEST(StatisticSqlCheck, LargeTablesAreFoundInCommaJoinsAndBackQuotedNamesOnBothPaths)
{
    for (const char *sql : {"select * from g_trade_tradelist,g_cfg_shoplist",
                            "select * from g_cfg_shoplist s,g_trade_tradelist",
                            "select * from `g_trade_tradelist`", "select * from `g_trade_tradelist`,x",
                            "select * from (g_trade_tradelist)"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(Judge(sql).verdict, kMsgLargeTable);
        EXPECT_EQ(CheckStatisticRun(sql, "0", BuiltInRules(), nullptr), kMsgRunLargeTable);
    }
    EXPECT_EQ(CheckStatisticRun("select * from `g_trade_tradelist` where tid=1", "0", BuiltInRules(), nullptr), "");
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
        // only a query may run, whatever the word list says
        {kRuleWords, "", "set password = password('x')", kMsgRiskyWords},
        {kRuleWords, "", "-- c\nset password = password('x')", kMsgRiskyWords},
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
