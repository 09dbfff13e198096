// The read-only path of the data service: statements that get past the text check but would
// write or read a file, call a writing function, stack a second statement or run long are
// stopped with a clear message, and neither the database nor the file system changes.
#include "data/sqlcheck_core.h"
#include "host/db/reportingconnection.h"

#include "support/databasetest.h"

#include "orva/error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <mysql.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Limits for the direct runs below: the given time, the default row and byte caps.
orva::host::StatisticLimits Limits(int seconds)
{
    orva::host::StatisticLimits limits;
    limits.seconds = seconds;
    return limits;
}

class ReadOnlyPathTest : public orva::test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL) values(1,'订单数','select 1')");
        // A function that writes, as a shop database may hold one.
        exec("create function f_mark() returns int modifies sql data "
             "begin insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(1,'mark',1); return 1; end");
        m_secret = (fs::path(m_dir.path().toStdString()) / "private.txt").string();
        std::ofstream(m_secret) << "private-content";
        fs::permissions(m_secret, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                      | fs::perms::others_read);
        m_outfile = (fs::path(m_dir.path().toStdString()) / "out.txt").string();
    }

    std::string state()
    {
        return scalar("select concat((select count(*) from G_Cfg_MySta),'/',(select count(*) from G_Cfg_MyStaColCfg),'/',"
                      "(select group_concat(ItemName) from G_Cfg_MySta))");
    }

    // The statements of the hostile families, each passing the text check.
    struct Hostile
    {
        std::string sql;
        std::string messagePart;
    };
    std::vector<Hostile> hostile() const
    {
        return {
            {"select * from G_Cfg_MySta into outfile '" + m_outfile + "'", "文件"},
            {"select load_file('" + m_secret + "') as content", "文件"},
            {"select f_mark() as marked", "统计只能读取"}, // no EXECUTE, or the read-only transaction
            {"select 1; replace into G_Cfg_MySta(ItemID,ItemName) values(2,'x')", "一次只能执行一条查询语句"},
            {"select sleep(30) as slept", "秒，已中止"},
        };
    }

    QTemporaryDir m_dir;
    std::string m_secret;
    std::string m_outfile;
};

TEST_F(ReadOnlyPathTest, ReadsTheShopDatabase)
{
    orva::QueryHandle *handle = dataService().OpenReadOnlyQuery("select ItemID, ItemName from G_Cfg_MySta order by ItemID");
    orva::Dataset rows = *dataService().GetDataSet(handle);
    dataService().Release(handle);
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName("ItemName").AsString(), "订单数");
    EXPECT_EQ(rows.FieldByName("ItemID").AsInteger(), 1);
    EXPECT_EQ(dataService().OpenHandleCount(), 0u);
}

TEST_F(ReadOnlyPathTest, HostileStatementsAreStoppedWithAMessageAndChangeNothing)
{
    exec("replace into G_Cfg_Sys(CfgKey,CfgValue) values('mysta.maxstatementtime','1')");
    const std::string before = state();
    for (const Hostile &statement : hostile()) {
        SCOPED_TRACE(statement.sql);
        ASSERT_EQ(orva::sqlcheck::CheckStatisticSql(statement.sql, orva::sqlcheck::BuiltInRules(), nullptr), "1");
        try {
            dataService().OpenReadOnlyQuery(statement.sql);
            ADD_FAILURE() << "ran";
        } catch (const orva::OrvaError &error) {
            EXPECT_NE(std::string(error.what()).find(statement.messagePart), std::string::npos) << error.what();
        }
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(fs::exists(m_outfile));
    }
    EXPECT_EQ(dataService().OpenHandleCount(), 0u);
    // The path still answers after the refusals.
    orva::QueryHandle *handle = dataService().OpenReadOnlyQuery("select count(*) as n from G_Cfg_MySta");
    EXPECT_EQ(dataService().GetDataSet(handle)->FieldByName("n").AsString(), "1");
    dataService().Release(handle);
}

// Below the service's own refusal of file texts: the account itself cannot touch files, write,
// call functions, run two statements or leave its database.
TEST_F(ReadOnlyPathTest, TheAccountItselfCannotWriteReadFilesOrLeaveItsDatabase)
{
    orva::host::ReportingConnection connection(
        orva::host::ProvisionReportingAccount(dataService(), database().Params()));
    const std::string before = state();

    EXPECT_THROW(connection.Run("select 1 into outfile '" + m_outfile + "'", Limits(5)), orva::OrvaError);
    EXPECT_THROW(connection.Run("select 1 into dumpfile '" + m_outfile + "'", Limits(5)), orva::OrvaError);
    EXPECT_FALSE(fs::exists(m_outfile));

    // Without the FILE privilege the server reads no file: the value is null, not the content.
    orva::Dataset read = connection.Run("select load_file('" + m_secret + "') as content", Limits(5)).rows;
    ASSERT_EQ(read.RecordCount(), 1);
    EXPECT_TRUE(read.FieldByName("content").IsNull());

    const char *refused[] = {
        "select f_mark()",
        "insert into G_Cfg_MySta(ItemID,ItemName) values(3,'y')",
        "update G_Cfg_MySta set ItemName='z'",
        "select 1; delete from G_Cfg_MySta",
        "select * from mysql.user",
        "create temporary table t_x(a int)",
        "grant select on *.* to current_user",
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(connection.Run(sql, Limits(5)), orva::OrvaError);
    }
    try {
        connection.Run("select sleep(20)", Limits(1));
        ADD_FAILURE() << "the sleep ran to its end";
    } catch (const orva::OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("1秒，已中止"), std::string::npos) << error.what();
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(connection.Run("select count(*) as n from G_Cfg_MySta", Limits(5)).rows.FieldByName("n").AsString(), "1");
}

TEST(StatisticTimeLimit, ComesFromTheRuleWithinBounds)
{
    using orva::host::StatisticSecondsFromRule;
    EXPECT_EQ(StatisticSecondsFromRule("-1"), orva::host::kDefaultStatisticSeconds);
    EXPECT_EQ(StatisticSecondsFromRule(""), orva::host::kDefaultStatisticSeconds);
    EXPECT_EQ(StatisticSecondsFromRule("abc"), orva::host::kDefaultStatisticSeconds);
    EXPECT_EQ(StatisticSecondsFromRule("0"), orva::host::kDefaultStatisticSeconds);
    EXPECT_EQ(StatisticSecondsFromRule("99999"), orva::host::kDefaultStatisticSeconds);
    EXPECT_EQ(StatisticSecondsFromRule(" 120 "), 120);
    EXPECT_EQ(StatisticSecondsFromRule("1"), 1);
}

} // namespace
