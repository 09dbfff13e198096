// Crafted workbooks that expand far beyond their size on disk: each is refused within seconds
// and without taking much memory. Every read runs in a child process, whose peak resident size
// (getrusage) shows what the read cost, apart from what the test process already held.
#include "workbookfixtures.h"

#include "import/workbook.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <zip.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

using orva::Dataset;
using orva::OrvaError;
using namespace orva::workbook;
using namespace orva::test;

namespace {

struct ChildRead
{
    std::string outcome;      // the refusal's text, or "<accepted>"
    long peakGrowthKb = 0;    // peak resident size of the read above what the process held before
    double seconds = 0;
};

// Opens the file and reads every sheet in a forked child.
ChildRead ReadInChild(const std::string &file)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        std::string outcome = "<accepted>";
        try {
            Workbook book = Workbook::Open(file);
            for (const auto &table : book.SheetTables())
                book.ReadSheet(table);
        } catch (const std::exception &error) {
            outcome = error.what();
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const std::string report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + outcome;
        ssize_t ignored = write(pipeEnds[1], report.data(), report.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildRead result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto newline = report.find('\n');
    if (!WIFEXITED(status) || newline == std::string::npos) {
        result.outcome = "<child failed>";
        return result;
    }
    result.peakGrowthKb = std::stol(report.substr(0, newline));
    result.outcome = report.substr(newline + 1);
    return result;
}

class WorkbookBudgetTest : public ::testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }

    static void ExpectRefusedCheaply(const ChildRead &read, const std::string &expected)
    {
        std::printf("refused in %.2f s, peak +%ld MiB: %s\n", read.seconds, read.peakGrowthKb / 1024, read.outcome.c_str());
        EXPECT_NE(read.outcome.find(expected), std::string::npos) << read.outcome;
        EXPECT_LT(read.seconds, 5.0) << read.outcome;
        EXPECT_LT(read.peakGrowthKb, 300 * 1024) << read.outcome;
    }

    QTemporaryDir m_dir;
};

std::string SheetOfSharedStringCells(int cells)
{
    std::string sheet = "<worksheet><sheetData>";
    for (int r = 1; r <= cells; ++r)
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    return sheet + "</sheetData></worksheet>";
}

TEST_F(WorkbookBudgetTest, OneSharedStringInThousandsOfCellsIsRefusedByWhatItExpandsTo)
{
    // 30,000 characters (under one cell's maximum) in 20,000 cells: 600 MB of cell text from a
    // file of a few kilobytes, stopped at the sheet's budget.
    WriteZip(path("amplified.xlsx"),
             MinimalXlsxParts(SheetOfSharedStringCells(20000), "<sst><si><t>" + std::string(30000, 'x') + "</t></si></sst>"));
    ExpectRefusedCheaply(ReadInChild(path("amplified.xlsx")), "展开后超过");

    // One string of a megabyte is more than a cell may hold, at the first cell that uses it.
    WriteZip(path("huge-string.xlsx"),
             MinimalXlsxParts(SheetOfSharedStringCells(2000), "<sst><si><t>" + std::string(1 << 20, 'y') + "</t></si></sst>"));
    ExpectRefusedCheaply(ReadInChild(path("huge-string.xlsx")), "第 1 行第 1 列的单元格超过 32767 个字符");

    // The same text inline in a cell, and 32,767 characters of Chinese (three bytes each) accepted.
    std::string chinese;
    for (int i = 0; i < 32767; ++i)
        chinese += "货";
    WriteZip(path("inline.xlsx"),
             MinimalXlsxParts("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + chinese +
                              "</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>" + chinese + "x</t></is></c></row></sheetData></worksheet>"));
    EXPECT_NE(ReadInChild(path("inline.xlsx")).outcome.find("第 1 行第 2 列的单元格超过 32767 个字符"), std::string::npos);

    // An inline string of 300 MB is refused while it is being read, not once it is whole.
    WriteZip(path("inline-huge.xlsx"),
             MinimalXlsxParts("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                              std::string(300u << 20, 'w') + "</t></is></c></row></sheetData></worksheet>"));
    ExpectRefusedCheaply(ReadInChild(path("inline-huge.xlsx")), "第 1 行第 1 列的单元格超过 32767 个字符");
}

TEST_F(WorkbookBudgetTest, AnXlsThatDeclaresTheWholeSheetIsRefusedBeforeAnythingIsAllocated)
{
    // A 5 KB file whose dimensions record claims 65,536 rows by 256 columns.
    ExpectRefusedCheaply(ReadInChild(FixturePath("declared-range.xls")), "声明的范围超过");
}

TEST_F(WorkbookBudgetTest, ACsvFieldOfHundredsOfMegabytesIsRefusedWhileStreaming)
{
    const std::string file = path("field.csv");
    {
        std::FILE *out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("编号,备注\r\n1,\"", out);
        const std::string block(1 << 20, 'z');
        for (int i = 0; i < 400; ++i)
            std::fwrite(block.data(), 1, block.size(), out);
        std::fputs("\"\r\n", out);
        ASSERT_EQ(std::fclose(out), 0);
    }
    ExpectRefusedCheaply(ReadInChild(file), "第 2 行第 2 列的单元格超过 32767 个字符");
}

TEST_F(WorkbookBudgetTest, HonestRepetitiveSheetsAreNotTakenForBombs)
{
    // 250 rows of 1,000 equal cells: the sheet's XML inflates several hundred times, like a
    // deflate bomb, yet what it produces is small, so it is read.
    std::string row;
    for (int c = 0; c < 1000; ++c)
        row += "<c t=\"s\"><v>0</v></c>";
    std::string sheet = "<worksheet><sheetData>";
    for (int r = 0; r < 250; ++r)
        sheet += "<row>" + row + "</row>";
    sheet += "</sheetData></worksheet>";
    WriteZip(path("repetitive.xlsx"), MinimalXlsxParts(sheet, "<sst><si><t>1</t></si></sst>"));
    {
        zip_t *zip = zip_open(path("repetitive.xlsx").c_str(), ZIP_RDONLY, nullptr);
        ASSERT_NE(zip, nullptr);
        zip_stat_t stat;
        ASSERT_EQ(zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &stat), 0);
        EXPECT_GT(double(stat.size) / double(stat.comp_size), 200.0);
        zip_discard(zip);
    }
    const Dataset table = Workbook::Open(path("repetitive.xlsx")).ReadSheet("Sheet1");
    EXPECT_EQ(table.RecordCount(), 249);
    EXPECT_EQ(table.FieldCount(), 1000);
}

} // namespace
