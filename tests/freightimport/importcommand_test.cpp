// orva-cfg import-freight, run as a user runs it, against the test database.
#include "freighttestdata.h"

#include "../import/workbookfixtures.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace orva::test {
namespace {

// Result of one tool process: exitCode stays -1 when the process times out or does not end
// normally, and out and err hold its captured standard output and error.
struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the binary at ORVA_CFG_PATH and waits up to 120 seconds; on timeout it kills the process,
// records a non-fatal failure and returns the default run with empty output.
ToolRun RunTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QString::fromUtf8(ORVA_CFG_PATH), arguments);
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "orva-cfg did not finish";
        return run;
    }
    // A crashed or killed process reports -1 instead of exitCode(), so checks expecting 0 or 1
    // fail on it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

using Rows = std::vector<std::vector<std::string>>;

class ImportCommandTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The import looks the template up by name and the companies by name, so the area tree,
        // the companies and template 2 must be in place before each test.
        exec(FreightTestData());
    }
    // Writes a three-sheet workbook into the temporary directory: a fixed area sheet (area 1 lists
    // two cities split by a full-width comma, area 2 has no city), the given fee rows and one
    // supplementary row, then returns its path.
    std::string Book(const char *name, const Rows &fees)
    {
        const std::string path = m_dir.filePath(QString::fromUtf8(name)).toStdString();
        WriteSimpleXlsx(path, {
            {"区域", {{"区域代码", "州省", "市县"}, {"1", "浙江", "杭州，宁波"}, {"2", "北京", ""}}},
            {"资费", fees},
            {"补充策略", {{"区域代码", "物流公司", "起始重量", "结束重量", "邮资", "生效起始时间", "生效结束时间"},
                          {"1", "德邦物流", "30000", "50000", "60", "", ""}}},
        });
        return path;
    }
    ToolRun Import(const std::string &book)
    {
        return RunTool({"import-freight", "--db", QString::fromStdString(database().Url()), "--template", "华东模板",
                        QString::fromStdString(book)});
    }
    QTemporaryDir m_dir;
};

const std::vector<std::string> kFeeHeadings = {"区域代码", "物流公司", "起始重量", "结束重量",     "首重",
                                               "首重邮资", "续重",     "续重邮资", "生效起始时间", "生效结束时间"};

TEST_F(ImportCommandTest, RefusesWithOneLinePerMessageThenImports)
{
    // Each row carries one fault: row 1 has a fractional end weight, and row 2 has a start date
    // without an end date.
    const std::string bad = Book("bad.xlsx", {kFeeHeadings,
                                              {"1", "顺丰速运", "0", "1000.5", "1000", "12", "1000", "2", "", ""},
                                              {"2", "顺丰速运", "0", "1000", "1000", "12", "1000", "2", "2026-01-01", ""}});
    ToolRun run = Import(bad);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Both faults are reported, one line each, numbered from the first data row, and the refused
    // run writes neither area rows nor log rows.
    EXPECT_EQ(run.out, "第1行【1000.5】\"结束重量\"无效!\n"
                       "第2行\"生效时间\"无效,生效起始时间和结束时间都要填写!\n");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeArea"), "0");
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticfee_log"), "0");

    const std::string good = Book("good.xlsx", {kFeeHeadings,
                                                {"1", "顺丰速运", "0", "1000", "1000", "12", "1000", "2", "", ""},
                                                {"1", "顺丰速运", "1000", "2000", "1000", "13", "1000", "2", "", ""},
                                                {"2", "中通快递", "0", "1000", "1000", "8", "500", "1", "2026-01-01", "2026-12-31"}});
    run = Import(good);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "导入成功物流资费：3条，补充策略：1条！\n");
    // The short province names of the sheet come back as the area tree's full names, and the
    // province whose city cell was empty keeps an empty byName.
    EXPECT_EQ(scalar("select GROUP_CONCAT(CONCAT(Province,':',byName) order by AreaID) from G_Cfg_LogisticFeeArea "
                     "where LogFTmplID = 2"),
              "浙江省:杭州市,宁波市,北京市:");
    // Four log rows under the tool's operator name: the three fee rows plus the one supplementary
    // row.
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticfee_log where Operator = 'orva-cfg'"), "4");

    // Again: every fee row updates its rule, the supplementary row is already there.
    run = Import(good);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "导入成功物流资费：3条，补充策略：0条！\n");
    // Still three rules and one supplementary row, so the second run updated rather than appended.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFee"), "3");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeExtra"), "1");
}

} // namespace
} // namespace orva::test
