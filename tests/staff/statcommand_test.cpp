// orva-cfg stat --item refuses what the viewer refuses: disabled items and items bound to a right
// the operator (--operator/--rights, as for the shell) lacks, with the viewer's messages.
#include "host/local/localstore.h"
#include "staff/mystaaccess.h"

#include "support/databasetest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs orva-cfg from the directory of the test executable and blocks until it exits. It returns
// the exit code and both output streams, so each case can check the tool's own messages.
ProgramRun RunCfg(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The database URL variables are removed so the run depends only on the --db argument, not on
    // whatever the test's environment holds.
    environment.remove("ORVA_DB_URL");
    environment.remove("ORVA_REPORT_DB_URL");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString((std::filesystem::path(orva::host::ExecutableDir()) / "orva-cfg").string()),
                  arguments);
    ProgramRun run;
    // Closing stdin gives the tool end of input at once, so a read from standard input cannot keep
    // it waiting.
    process.closeWriteChannel();
    // The wait has no timeout. If it returns false, for example because the program could not
    // start, err carries Qt's error text and exitCode stays -1.
    if (!process.waitForFinished(-1)) {
        run.err = process.errorString().toStdString();
        return run;
    }
    // A crash also reports -1, so a refusal case cannot pass on a crashed run unless stderr still
    // holds the message.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

class StatCommandTest : public orva::test::DatabaseTest
{
};

TEST_F(StatCommandTest, ItemsAreRefusedAsTheViewerRefusesThem)
{
    // Four items cover blocked or not, and right 0 or 189. Each item's SQL yields one column n
    // with value 7, so a successful run prints "n\n7\n".
    exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL,RightID,bBlockUp) values"
         "(1,'可运行','select 7 as n',0,0),"
         "(2,'已禁用','select 7 as n',0,1),"
         "(3,'需权限','select 7 as n',189,0),"
         "(4,'禁用且需权限','select 7 as n',189,1)");
    QTemporaryDir dir;
    // The temporary data directory is removed when dir goes out of scope.
    const QStringList where = {"--db", QString::fromStdString(database().Url()), "--data-dir", dir.path()};
    const std::string noRight = "您无【自定义统计设置】的操作权限";

    struct Case
    {
        const char *item;
        QStringList who;
        std::string refusal; // "" : runs
    };
    // Item 4 with right 189 granted is still refused with the blocked message, so the block
    // applies even when the right check would pass.
    const std::vector<Case> cases{
        {"1", {}, ""},
        {"1", {"--operator", "张三", "--rights", ""}, ""},
        {"2", {}, orva::mysta::kItemBlockedMessage},
        {"3", {}, ""}, // the default operator is unrestricted
        {"3", {"--operator", "张三", "--rights", "189=1"}, ""},
        {"3", {"--operator", "张三", "--rights", "189=0"}, noRight},
        {"3", {"--operator", "张三", "--rights", "5183=1"}, noRight},
        {"4", {"--operator", "张三", "--rights", "189=1"}, orva::mysta::kItemBlockedMessage},
    };
    for (const Case &c : cases) {
        const ProgramRun run = RunCfg(QStringList{"stat"} + where + c.who + QStringList{"--item", c.item});
        const std::string label = std::string(c.item) + " " + c.who.join(' ').toStdString();
        if (c.refusal.empty()) {
            EXPECT_EQ(run.exitCode, 0) << label << ": " << run.err;
            EXPECT_EQ(run.out, "n\n7\n") << label;
        } else {
            EXPECT_NE(run.exitCode, 0) << label;
            // A refusal must name its reason on stderr and print no rows on stdout.
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << label << ": " << run.err;
            EXPECT_TRUE(run.out.empty()) << label;
        }
    }
}

} // namespace
