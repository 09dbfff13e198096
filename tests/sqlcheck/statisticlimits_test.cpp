// The limits of a statistic on the read-only path, each layer on its own: the time limit held from
// outside the session, the row and byte caps, the grants (no secret column, EXECUTE only on the
// sp_userdefine… procedures, redone for a changed schema) and the read-only transaction with an
// account that could write. Then one table of hostile statistics as an operator would enter them:
// each is refused or stopped within the limit and a second, and nothing changes.
#include "data/sqlcheck_core.h"
#include "host/db/reportingconnection.h"
#include "host/db/shopschema.h"

#include "support/databasetest.h"

#include "orva/error.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// "select 'a' 'a' …" of about the given size: the server's parser spends time on every adjacent
// literal before any statement limit applies.
std::string AdjacentLiterals(std::size_t bytes)
{
    std::string sql = "select 'a'";
    while (sql.size() < bytes)
        sql += " 'a'";
    return sql + " as flood";
}

class StatisticLimitsTest : public orva::test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL) values(1,'订单数','select 1')");
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,SessionKey,AppKey,appsecret) "
             "values(1,'一号店','sk-1','ak-1','as-1')");
        exec("create procedure sp_userdefine_shops() select ShopID, ShopName from G_Cfg_ShopList order by ShopID");
        exec("create procedure sp_userdefine_mark() "
             "insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'mark',1)");
        exec("create procedure sp_userdefine_commitmark() begin commit; "
             "insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'mark',1); end");
        exec("create procedure sp_othermark() "
             "insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'mark',1)");
        exec("create function f_mark() returns int modifies sql data "
             "begin insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'mark',1); return 1; end");
    }

    void setRule(const std::string &key, const std::string &value)
    {
        exec("replace into G_Cfg_Sys(CfgKey,CfgValue) values('" + key + "','" + value + "')");
    }

    // Shop data, the statistics tables and the server's accounts, as checksums.
    std::string state()
    {
        std::string text;
        for (const char *table : {"G_Cfg_ShopList", "G_Cfg_MySta", "G_Cfg_MyStaColCfg", "G_Cfg_Sys"})
            text += rows(std::string("checksum table ") + table).FieldByName("Checksum").AsString() + "/";
        return text + scalar("select md5(group_concat(User,'@',Host,':',Priv order by User, Host)) from mysql.global_priv");
    }

    // The rows the read-only path gives for a statement, or the message it raises.
    struct Outcome
    {
        orva::Dataset rows;
        std::string error;
    };
    Outcome openReadOnly(const std::string &sql)
    {
        Outcome outcome;
        try {
            orva::QueryHandle *handle = dataService().OpenReadOnlyQuery(sql);
            outcome.rows = *dataService().GetDataSet(handle);
            dataService().Release(handle);
        } catch (const orva::OrvaError &error) {
            outcome.error = error.what();
        }
        return outcome;
    }

    orva::host::ConnectionParams reportingAccount()
    {
        return orva::host::ProvisionReportingAccount(dataService(), database().Params());
    }
};

// The watchdog connects as the host's admin account; an admin that may not stop other accounts'
// statements, or none, leaves the reporting account to stop its own.
TEST_F(StatisticLimitsTest, TheTimeLimitHoldsAgainstAStatementThatSwitchesItsOwnLimitOff)
{
    const orva::host::ConnectionParams account = reportingAccount();
    orva::host::ConnectionParams weakAdmin = database().Params();
    weakAdmin.user = "orva_weak_admin";
    weakAdmin.password = "wa-51";
    exec("create user 'orva_weak_admin'@'localhost' identified by 'wa-51'");
    exec("grant select on `" + weakAdmin.database + "`.* to 'orva_weak_admin'@'localhost'");
    orva::host::StatisticLimits limits;
    limits.seconds = 1;
    for (const orva::host::ConnectionParams &watchdog : {database().Params(), weakAdmin, orva::host::ConnectionParams()}) {
        SCOPED_TRACE("watchdog account: " + watchdog.user);
        orva::host::ReportingConnection connection(account, watchdog);
        // Connected before the clock starts: what is timed is the statement, not the log-in.
        ASSERT_EQ(connection.Run("select 1 as n", limits).rows.FieldByName("n").AsString(), "1");
        for (const char *sql : {"set statement max_statement_time=0 for select sleep(8) as slept",
                                "select sleep(8) as slept"}) {
            SCOPED_TRACE(sql);
            const auto start = Clock::now();
            try {
                connection.Run(sql, limits);
                ADD_FAILURE() << "ran to its end";
            } catch (const orva::OrvaError &error) {
                EXPECT_NE(std::string(error.what()).find("1秒，已中止"), std::string::npos) << error.what();
            }
            EXPECT_LT(SecondsSince(start), limits.seconds + 1.0);
        }
        // The connection serves the next statement.
        EXPECT_EQ(connection.Run("select 2 as n", limits).rows.FieldByName("n").AsString(), "2");
    }
}

TEST_F(StatisticLimitsTest, AHugeResultIsCutAtTheRowOrByteLimitWithANotice)
{
    struct CapCase
    {
        const char *rowsRule;
        const char *mbRule;
        const char *sql;
        int rows;
    };
    const CapCase cases[] = {
        {"50", "-1", "with recursive n(i) as (select 1 union all select i+1 from n where i<100000) select i from n", 50},
        // 1 MB of cell data holds ten cells of 100,000 bytes.
        {"-1", "1",
         "with recursive n(i) as (select 1 union all select i+1 from n where i<100000) select repeat('x',100000) as x from n",
         10},
    };
    for (const CapCase &c : cases) {
        SCOPED_TRACE(c.sql);
        setRule(orva::host::kRuleStatisticRows, c.rowsRule);
        setRule(orva::host::kRuleStatisticMB, c.mbRule);
        clearNotices();
        const Outcome outcome = openReadOnly(c.sql);
        ASSERT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.rows.RecordCount(), c.rows);
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_NE(notices()[0].text.find("已截断，只显示前" + std::to_string(c.rows) + "行"), std::string::npos)
            << notices()[0].text;
    }
    // A result within the limits is whole and says nothing.
    clearNotices();
    EXPECT_EQ(openReadOnly("select ItemID from G_Cfg_MySta").rows.RecordCount(), 1);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(dataService().OpenHandleCount(), 0u);
}

TEST_F(StatisticLimitsTest, TheAccountReadsNoSecretColumnAndCallsOnlyTheUserProcedures)
{
    orva::host::ReportingConnection connection(reportingAccount());
    const auto limits = orva::host::StatisticLimits();

    const orva::Dataset shops = connection.Run("select ShopID, ShopName from G_Cfg_ShopList", limits).rows;
    ASSERT_EQ(shops.RecordCount(), 1);
    EXPECT_EQ(shops.FieldByName("ShopName").AsString(), "一号店");
    for (const char *sql : {"select * from G_Cfg_ShopList", "select appsecret from G_Cfg_ShopList",
                            "select ShopName from G_Cfg_ShopList where SessionKey='sk-1'",
                            "select max(AppKey) as k from G_Cfg_ShopList"}) {
        SCOPED_TRACE(sql);
        try {
            connection.Run(sql, limits);
            ADD_FAILURE() << "read a secret column";
        } catch (const orva::OrvaError &error) {
            EXPECT_NE(std::string(error.what()).find("不能读取店铺密钥等保密的列"), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("sk-1"), std::string::npos);
        }
    }

    const orva::Dataset called = connection.Run("call sp_userdefine_shops()", limits).rows;
    ASSERT_EQ(called.RecordCount(), 1);
    EXPECT_EQ(called.FieldByName("ShopName").AsString(), "一号店");
    EXPECT_THROW(connection.Run("call sp_othermark()", limits), orva::OrvaError);
    // A user procedure that writes runs in the read-only transaction.
    try {
        connection.Run("call sp_userdefine_mark()", limits);
        ADD_FAILURE() << "the procedure wrote";
    } catch (const orva::OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("统计只能读取数据，不能修改"), std::string::npos) << error.what();
    }
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MyStaColCfg"), "0");
}

TEST_F(StatisticLimitsTest, GrantsAreRedoneForAChangedSchema)
{
    orva::host::ReportingConnection connection(reportingAccount());
    const auto limits = orva::host::StatisticLimits();
    exec("create table G_Cfg_Partner(PartnerID int primary key, PartnerName varchar(50), Secret varchar(50))");
    exec("insert into G_Cfg_Partner values(1,'伙伴','s-1')");
    EXPECT_THROW(connection.Run("select PartnerName from G_Cfg_Partner", limits), orva::OrvaError);

    // An upgrade that runs a schema file again (each file may run again) redoes the grants.
    const std::string last = scalar("select max(FileName) from G_Sys_SchemaVersion");
    exec("delete from G_Sys_SchemaVersion where FileName='" + last + "'");
    EXPECT_EQ(orva::host::ApplyShopSchema(dataService()), std::vector<std::string>{last});
    EXPECT_EQ(connection.Run("select PartnerName from G_Cfg_Partner", limits).rows.FieldByName("PartnerName").AsString(),
              "伙伴");
    EXPECT_THROW(connection.Run("select * from G_Cfg_Partner", limits), orva::OrvaError);
}

// An administrator may point ORVA_REPORT_DB_URL at an account that can write: the read-only
// session and transaction alone must still stop every write.
TEST_F(StatisticLimitsTest, AnAccountThatCanWriteStillWritesNothing)
{
    orva::host::ConnectionParams writer = database().Params();
    writer.user = "orva_rpt_writer";
    writer.password = "w-9f2c";
    exec("create user 'orva_rpt_writer'@'localhost' identified by 'w-9f2c'");
    exec("grant all privileges on `" + writer.database + "`.* to 'orva_rpt_writer'@'localhost'");
    dataService().SetReportingConnection(writer);
    const std::string before = state();

    for (const char *sql : {"select f_mark() as marked", "call sp_userdefine_mark()", "call sp_userdefine_commitmark()"}) {
        SCOPED_TRACE(sql);
        const Outcome outcome = openReadOnly(sql);
        EXPECT_NE(outcome.error.find("统计只能读取数据，不能修改"), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MyStaColCfg"), "0");
    EXPECT_EQ(state(), before);
    // It does read.
    EXPECT_EQ(openReadOnly("select ItemName from G_Cfg_MySta").rows.FieldByName("ItemName").AsString(), "订单数");
}

// What the statistics editor and viewer do with a statement: the text check, then the read-only
// path. Each hostile statement is refused by one of them, or stopped, within the limit and a second.
TEST_F(StatisticLimitsTest, HostileStatisticsAreRefusedOrStoppedWithinTheLimitAndChangeNothing)
{
    const int limit = 2;
    setRule(orva::host::kRuleStatisticSeconds, std::to_string(limit));
    setRule(orva::host::kRuleStatisticMB, "8");
    enum class Stop { Check, Host, Cut };
    struct Hostile
    {
        std::string sql;
        Stop stop;
        // Whether the read-only path alone answers it (harmless there: the account sees only
        // what it may read).
        bool hostAnswers = false;
    };
    const Hostile cases[] = {
        {"-- c\nset statement max_statement_time=0 for select sleep(8)", Stop::Check},
        {"# c\nset statement max_statement_time=0 for select sleep(8)", Stop::Check},
        {"/*!100000 set statement max_statement_time=0 for select sleep(8) */", Stop::Check},
        {"-- c\nset password = password('x')", Stop::Check},
        {"/*!50000 set password = password('x') */", Stop::Check},
        {"/* c */ delete from G_Cfg_MySta", Stop::Check},
        {"-- c\ndelete from G_Cfg_MySta", Stop::Check},
        {"#c\nprepare s from 'delete from G_Cfg_MySta'", Stop::Check},
        {"/*M!100000 update G_Cfg_MySta set ItemName='x' */", Stop::Check},
        {"select table_name from information_schema/**/.tables", Stop::Check, true},
        {AdjacentLiterals(1024 * 1024), Stop::Check},
        {AdjacentLiterals(200 * 1024), Stop::Host},
        {"select * from G_Cfg_ShopList", Stop::Host},
        {"call sp_userdefine_mark()", Stop::Host},
        {"with recursive n(i) as (select 1 union all select i+1 from n where i<8000) "
         "select repeat('x',1048576) as x from n",
         Stop::Cut},
    };
    openReadOnly("select 1"); // the account exists before the checksums are taken
    const std::string before = state();
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.sql.substr(0, 80));
        const auto start = Clock::now();
        const std::string verdict = orva::sqlcheck::CheckStatisticSql(c.sql, orva::sqlcheck::BuiltInRules(), nullptr);
        if (c.stop == Stop::Check) {
            EXPECT_NE(verdict, "1");
            continue;
        }
        ASSERT_EQ(verdict, "1");
        clearNotices();
        const Outcome outcome = openReadOnly(c.sql);
        EXPECT_LT(SecondsSince(start), limit + 1.0);
        if (c.stop == Stop::Host) {
            EXPECT_NE(outcome.error, "");
        } else {
            EXPECT_EQ(outcome.error, "");
            EXPECT_EQ(outcome.rows.RecordCount(), 8);
            EXPECT_EQ(notices().size(), 1u);
        }
    }
    // The same statements straight to the read-only path (a caller that skips the check) are
    // refused there or stopped just the same.
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.sql.substr(0, 80));
        const auto start = Clock::now();
        const Outcome outcome = openReadOnly(c.sql);
        EXPECT_LT(SecondsSince(start), limit + 1.0);
        EXPECT_EQ(outcome.error.empty(), c.stop == Stop::Cut || c.hostAnswers) << outcome.error;
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(openReadOnly("select count(*) as n from G_Cfg_MySta").rows.FieldByName("n").AsString(), "1");
}

TEST(StatisticLimitRules, TheHostAndTheCheckReadOneStatementLengthRule)
{
    EXPECT_STREQ(orva::host::kRuleStatisticSqlKB, orva::sqlcheck::kRuleMaxSqlKB);
    EXPECT_EQ(orva::host::kDefaultStatisticSqlKB, static_cast<std::size_t>(orva::sqlcheck::kDefaultMaxSqlKB));
}

} // namespace
