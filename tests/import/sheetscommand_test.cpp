// orva-cfg sheets / sheet, run as a user runs them.
#include "workbookfixtures.h"

#include "import/workbookmessages.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

using namespace orva::test;

namespace {

// Exit code and both output streams of one orva-cfg run. exitCode stays -1 when the run timed out
// or did not end normally.
struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built tool at ORVA_CFG_PATH and waits up to 120 seconds. On a timeout it kills the
// process, waits for it so nothing outlives the test, and records a failure.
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
    // After a crash Qt's exit code means nothing, so -1 is reported instead.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

class SheetsCommandTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

TEST_F(SheetsCommandTest, ListsSheetTablesAndPrintsASheetWithEscapes)
{
    const QString book = path("货架.xlsx");
    WriteSimpleXlsx(book.toStdString(), {
        {"货架", {{"编号", "名称", "备注"}, {"A-01", "一号\t货架", "第一行\n第二行"}, {"A-02", "", "C:\\货架\r"}}},
        {"Sheet2", {{"x"}}},
    });
    const ToolRun sheets = RunTool({"sheets", book});
    EXPECT_EQ(sheets.exitCode, 0) << sheets.err;
    // sheets prints one table name per line, each with $, in workbook order.
    EXPECT_EQ(sheets.out, "货架$\nSheet2$\n");

    // sheet finds the sheet whether or not the trailing $ is given.
    for (const char *name : {"货架", "货架$"}) {
        const ToolRun sheet = RunTool({"sheet", book, QString::fromUtf8(name)});
        EXPECT_EQ(sheet.exitCode, 0) << sheet.err;
        // Tab, newline, CR and backslash inside cells are printed as \t, \n, \r and \\. Each
        // record therefore stays on one tab-separated line, and an empty cell prints as nothing
        // between two tabs.
        EXPECT_EQ(sheet.out, "编号\t名称\t备注\n"
                             "A-01\t一号\\t货架\t第一行\\n第二行\n"
                             "A-02\t\tC:\\\\货架\\r\n");
    }

    const QString csv = path("list.csv");
    // A CSV that starts with a UTF-8 byte-order mark: the mark does not become part of the first
    // heading, and the quoted comma stays inside its field.
    WriteFile(csv.toStdString(), "\xEF\xBB\xBF编号,名称\r\n1,\"a,b\"\r\n");
    const ToolRun fromCsv = RunTool({"sheet", csv, "list$"});
    EXPECT_EQ(fromCsv.exitCode, 0) << fromCsv.err;
    EXPECT_EQ(fromCsv.out, "编号\t名称\n1\ta,b\n");
}

TEST_F(SheetsCommandTest, UnreadableFilesExitWithTheDialogsMessage)
{
    const ToolRun missing = RunTool({"sheets", path("none.xlsx")});
    EXPECT_NE(missing.exitCode, 0);
    // Errors begin with the same message text the dialog shows, and nothing goes to stdout.
    EXPECT_EQ(missing.err.rfind(orva::workbook::kMissingFileMessage, 0), 0u) << missing.err;
    EXPECT_TRUE(missing.out.empty());

    WriteFile(path("broken.xls").toStdString(), "not a workbook at all");
    for (const QStringList &arguments : {QStringList{"sheets", path("broken.xls")},
                                         QStringList{"sheet", path("broken.xls"), "Sheet1"}}) {
        const ToolRun broken = RunTool(arguments);
        EXPECT_NE(broken.exitCode, 0);
        EXPECT_EQ(broken.err.rfind(orva::workbook::kUnreadableWorkbookMessage, 0), 0u) << broken.err;
        EXPECT_TRUE(broken.out.empty());
    }

    WriteSimpleXlsx(path("ok.xlsx").toStdString(), {{"Sheet1", {{"a"}}}});
    const ToolRun unknownSheet = RunTool({"sheet", path("ok.xlsx"), "货架"});
    EXPECT_NE(unknownSheet.exitCode, 0);
    // An unknown sheet fails with an error that names it.
    EXPECT_NE(unknownSheet.err.find("货架"), std::string::npos) << unknownSheet.err;
}

} // namespace
