// orva-cfg check-sql and stat as a user runs them: the verdicts equal the check function's, and
// stat runs through the same checks and the read-only path.
#include "data/sqlcheck_core.h"
#include "host/local/localstore.h"

#include "support/databasetest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the program fails to start or finish, or ends abnormally.
struct ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs orva-cfg from the test executable's directory. The input is written and stdin closed, so a
// "-" argument reads to end of input. Both waits use -1, meaning no time limit.
ProgramRun RunCfg(const QStringList &arguments, const std::string &input = std::string())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the two database URL variables, only an explicit --db selects a database, so a run
    // without --db uses the built-in rules.
    environment.remove("ORVA_DB_URL");
    environment.remove("ORVA_REPORT_DB_URL");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString((fs::path(orva::host::ExecutableDir()) / "orva-cfg").string()), arguments);
    ProgramRun run;
    if (!process.waitForStarted(-1)) {
        run.err = process.errorString().toStdString();
        return run;
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(-1)) {
        run.err = process.errorString().toStdString();
        return run;
    }
    // An abnormal end counts as -1, like a failure to start.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Splits on '\n' with no empty last element, so "a\nb\n" gives {"a","b"}; a '\r' before the
// newline stays in the line.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Statements covering a sensitive table, CRLF line ends, stacked statements, a column name
// containing "delete", a system schema, a procedure call, large tables with and without a real
// filter, and a comment marker inside a string.
const std::vector<std::string> kStatements = {
    "select * from g_cfg_sys",
    "select shop.appsecret,\r\n shop.ShopName\r\nfrom g_cfg_shoplist shop",
    "select * from g_cfg_shoplist; delete from g_cfg_shoplist",
    "select deleted from g_cfg_shoplist",
    "select *\nfrom g_trade_tradelist",
    "select * from g_trade_tradelist\nwhere tid = 1\n  and ShopID in (1,2)",
    "select * from mysql.user",
    "call Sp_UserDefine(1)",
    "select * from g_trade_tradelist where 1=1",
    "select '--' as dashes from g_cfg_shoplist",
};

class CheckSqlCommandTest : public orva::test::DatabaseTest
{
protected:
    QTemporaryDir m_dir;
    QString url() { return QString::fromStdString(database().Url()); }
    std::string file(const std::string &name, const std::string &text)
    {
        const std::string path = (fs::path(m_dir.path().toStdString()) / name).string();
        // Binary mode keeps the CRLF separators byte for byte.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(CheckSqlCommandTest, ManyStatementsGetTheFunctionsVerdictsInOrder)
{
    std::string text;
    for (std::size_t i = 0; i < kStatements.size(); ++i)
        text += kStatements[i] + (i % 2 ? "\r\n--\r\n" : "\n--\n");
    const ProgramRun fromFile = RunCfg({"check-sql", "--many", QString::fromStdString(file("many.sql", text))});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    const std::vector<std::string> verdicts = Lines(fromFile.out);
    ASSERT_EQ(verdicts.size(), kStatements.size()) << fromFile.out;
    for (std::size_t i = 0; i < kStatements.size(); ++i) {
        SCOPED_TRACE(kStatements[i]);
        // The separator line ends the statement: what the function judges is the text before it.
        EXPECT_EQ(verdicts[i], orva::sqlcheck::CheckStatisticSql(kStatements[i] + (i % 2 ? "\r\n" : "\n"),
                                                                 orva::sqlcheck::BuiltInRules(), nullptr));
    }
    // The sensitive table is refused, while "deleted" as a column name passes with "1", so the
    // word check matches whole words.
    EXPECT_NE(verdicts[0], "1");
    EXPECT_EQ(verdicts[3], "1");

    // Reading the same text from stdin with "-" gives the same verdicts.
    const ProgramRun fromStdin = RunCfg({"check-sql", "--many", "-"}, text);
    EXPECT_EQ(fromStdin.exitCode, 0);
    EXPECT_EQ(fromStdin.out, fromFile.out);
}

TEST_F(CheckSqlCommandTest, OneStatementAndTheRulesOfAGivenDatabase)
{
    const std::string statement = "select * from g_trade_tradelist";
    // Without --db the built-in rules flag the large table on stdout, and the reason also appears
    // on stderr.
    const ProgramRun builtIn = RunCfg({"check-sql"}, statement);
    EXPECT_EQ(builtIn.exitCode, 0);
    EXPECT_EQ(builtIn.out, std::string(orva::sqlcheck::kMsgLargeTable) + "\n");
    EXPECT_NE(builtIn.err.find("不包含where条件"), std::string::npos);

    // These settings turn off the large-table check and add g_cfg_staff to the checked tables, so
    // with --db the same statement passes and g_cfg_staff is refused.
    exec("replace into G_Cfg_Sys(CfgKey,CfgValue) values('mysta.checkwhere.largetables','off'),"
         "('mysta_check_tables','g_cfg_staff')");
    const ProgramRun withRules = RunCfg({"check-sql", "--db", url(), QString::fromStdString(file("one.sql", statement))});
    EXPECT_EQ(withRules.exitCode, 0) << withRules.err;
    EXPECT_EQ(withRules.out, "1\n");
    EXPECT_EQ(RunCfg({"check-sql", "--db", url(), "-"}, "select * from g_cfg_staff").out,
              std::string(orva::sqlcheck::kMsgRiskyWords) + "\n");

    // Only a failure of the tool itself is a non-zero status.
    EXPECT_NE(RunCfg({"check-sql", "/no/such/file.sql"}).exitCode, 0);
    // An unknown option fails, as the missing file does.
    EXPECT_NE(RunCfg({"check-sql", "--bogus"}).exitCode, 0);
}

TEST_F(CheckSqlCommandTest, StatRunsASavedItemOrAStatementReadOnly)
{
    // Item 7 selects its own row with a null column and a value holding a backslash and a tab.
    // Item 8 reads a large table without a filter, and item 9 has blank SQL. Quotes inside the SQL
    // literal are doubled.
    exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL,isParamIn) values"
         "(7,'店铺','select ItemID, ItemName, null as Empty, concat(''a'', char(92), ''b'', char(9), ''c'') as Odd "
         "from G_Cfg_MySta where ItemID=7',0),"
         "(8,'大表','select * from g_trade_log',0),"
         "(9,'空','  ',0)");
    // --data-dir points at the fixture's temporary directory.
    const QStringList where = {"--db", url(), "--data-dir", m_dir.path()};

    const ProgramRun item = RunCfg(QStringList{"stat"} + where + QStringList{"--item", "7"});
    ASSERT_EQ(item.exitCode, 0) << item.err;
    // Output is tab-separated with a header line. A null prints as \N, a backslash is doubled and
    // a tab becomes \t, so a, backslash, b, tab, c prints as a\\b\tc.
    EXPECT_EQ(item.out, "ItemID\tItemName\tEmpty\tOdd\n7\t店铺\t\\N\ta\\\\b\\tc\n");

    // Item 8 is refused by the checks before it runs, so nothing reaches stdout.
    const ProgramRun refused = RunCfg(QStringList{"stat"} + where + QStringList{"--item", "8"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find(orva::sqlcheck::kMsgRunLargeTable), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(RunCfg(QStringList{"stat"} + where + QStringList{"--item", "9"}).err.find(orva::sqlcheck::kMsgRunEmpty),
              std::string::npos);
    // An item id with no saved row fails.
    EXPECT_NE(RunCfg(QStringList{"stat"} + where + QStringList{"--item", "99"}).exitCode, 0);

    const ProgramRun given = RunCfg(QStringList{"stat"} + where + QStringList{"-"}, "select count(*) as n from G_Cfg_MySta");
    ASSERT_EQ(given.exitCode, 0) << given.err;
    // A statement given on stdin runs directly and counts the three items.
    EXPECT_EQ(given.out, "n\n3\n");

    const ProgramRun words = RunCfg(QStringList{"stat"} + where + QStringList{"-"}, "select * from g_cfg_sys");
    EXPECT_NE(words.exitCode, 0);
    EXPECT_NE(words.err.find(orva::sqlcheck::kMsgRiskyWords), std::string::npos);

    // Past the text check, the read-only path stops the second statement.
    const ProgramRun stacked = RunCfg(QStringList{"stat"} + where + QStringList{"-"},
                                      "select 1; replace into G_Cfg_MySta(ItemID,ItemName) values(1,'x')");
    EXPECT_NE(stacked.exitCode, 0);
    EXPECT_NE(stacked.err.find("一次只能执行一条查询语句"), std::string::npos) << stacked.err;
    // The table still holds three rows, so the stacked replace never ran.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_MySta"), "3");
}

} // namespace
