// Workbook reading speed and memory against the common readers, measured in the same run:
//   - a 100,000-row × 10-column .xlsx with shared strings: this reader vs openpyxl (read-only
//     mode) vs xlsx2csv;
//   - an .xls of two 50,000-row sheets with two date-formatted columns: this reader vs xlrd.
// Each is also set against its floor, the work no reader can skip: inflating the sheet's XML out
// of the .xlsx archive, and taking the workbook stream out of the .xls container; the closing
// lines print read ÷ floor.
// The comparison programs run as processes (python3-openpyxl, xlsx2csv, python3-xlrd, and
// python3-xlwt to write the .xls); their times include the interpreter's start (~0.1 s).
// Run: bench_workbook [--keep DIR] [Google Benchmark flags]
#include "import/olestream.h"
#include "import/workbook.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// main sets the folder. The workbooks and the helper scripts are written into it.
std::string g_folder;
std::string g_xlsx;
std::string g_xls;
// The data rows, not counting the heading row. The openpyxl script expects 100,001 rows because it
// counts the heading too.
constexpr int kRows = 100000;
constexpr int kColumns = 10;

void WriteBenchXlsx(const std::string &path)
{
    // workbook_close writes the file at the end.
    lxw_workbook *workbook = workbook_new(path.c_str()); // shared strings (the default)
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "货品明细");
    lxw_format *date = workbook_add_format(workbook);
    // Column 8 holds plain serial numbers, which this format shows as dates.
    format_set_num_format(date, "yyyy-mm-dd");
    const char *headings[kColumns] = {"货品编号", "货品名称", "规格", "条码", "仓库", "数量", "单价", "重量", "日期", "备注"};
    for (int c = 0; c < kColumns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
    char text[64];
    for (int r = 1; r <= kRows; ++r) {
        // The moduli give repeats, so the shared-string table stays far smaller than the cell
        // count. For example, the names cycle through 5,000 values.
        std::snprintf(text, sizeof text, "G%06d", r);
        worksheet_write_string(sheet, lxw_row_t(r), 0, text, nullptr);
        std::snprintf(text, sizeof text, "货品名称%d", r % 5000);
        worksheet_write_string(sheet, lxw_row_t(r), 1, text, nullptr);
        std::snprintf(text, sizeof text, "规格%d", r % 37);
        worksheet_write_string(sheet, lxw_row_t(r), 2, text, nullptr);
        // r × 7 is at most 700,000, so the zero padding always yields 13 characters.
        std::snprintf(text, sizeof text, "69%011d", r * 7);
        worksheet_write_string(sheet, lxw_row_t(r), 3, text, nullptr);
        std::snprintf(text, sizeof text, "仓库%d", r % 9);
        worksheet_write_string(sheet, lxw_row_t(r), 4, text, nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 5, r % 1000, nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 6, (r % 10000) / 100.0, nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 7, 0.125 * (r % 80), nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 8, 45000 + r % 700, date);
        std::snprintf(text, sizeof text, "备注%d", r % 211);
        worksheet_write_string(sheet, lxw_row_t(r), 9, text, nullptr);
    }
    // A workbook that cannot be written ends the program, since every benchmark needs it.
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void WriteBenchXls(const std::string &path)
{
    // The .xls is written by a Python script. It makes two sheets of a heading plus 50,000 rows
    // each, with two date columns. The codes are offset by s × 50,000 so they stay unique across
    // sheets.
    const std::string script = g_folder + "/write_xls.py";
    FILE *file = std::fopen(script.c_str(), "w");
    std::fputs("import sys, datetime, xlwt\n"
               "book = xlwt.Workbook(encoding='utf-8')\n"
               "date = xlwt.easyxf(num_format_str='YYYY-MM-DD')\n"
               "for s in range(2):\n"
               "    sheet = book.add_sheet('货品明细%d' % (s + 1))\n"
               "    for c, h in enumerate(['货品编号','货品名称','规格','条码','仓库','数量','单价','重量','日期','到期']):\n"
               "        sheet.write(0, c, h)\n"
               "    base = datetime.date(2023, 1, 1)\n"
               "    for r in range(1, 50001):\n"
               "        row = sheet.row(r)\n"
               "        row.write(0, 'G%06d' % (r + s * 50000))\n"
               "        row.write(1, '货品名称%d' % (r % 5000))\n"
               "        row.write(2, '规格%d' % (r % 37))\n"
               "        row.write(3, '69%011d' % (r * 7))\n"
               "        row.write(4, '仓库%d' % (r % 9))\n"
               "        row.write(5, r % 1000)\n"
               "        row.write(6, (r % 10000) / 100.0)\n"
               "        row.write(7, 0.125 * (r % 80))\n"
               "        row.write(8, base + datetime.timedelta(days=r % 700), date)\n"
               "        row.write(9, base + datetime.timedelta(days=r % 365 + 30), date)\n"
               "        if r % 1000 == 0: sheet.flush_row_data()\n"
               "book.save(sys.argv[1])\n",
               file);
    std::fclose(file);
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "'";
    // A missing xlwt, like any other script failure, makes system return nonzero and ends the
    // program.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s (needs python3-xlwt)\n", path.c_str());
        std::exit(1);
    }
}

// Writes a helper script into the folder and returns its path for the command line.
std::string WriteScript(const char *name, const char *body)
{
    const std::string path = g_folder + "/" + name;
    FILE *file = std::fopen(path.c_str(), "w");
    std::fputs(body, file);
    std::fclose(file);
    return path;
}

// Runs a shell command once per iteration and reports its wall time.
// Runs a shell command once per iteration and reports its wall time, and as "child_cpu_ms" the
// processor time (user + system) of the command's processes, which a busy machine disturbs less.
double ChildrenCpuSeconds()
{
    rusage usage{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for. Since system
    // waits, a before/after difference covers exactly one command.
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A failing command skips the benchmark and returns before the counter is set. The manual
// iteration time is the command's wall time alone.
void RunCommand(benchmark::State &state, const std::string &command)
{
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = ChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        cpu += ChildrenCpuSeconds() - cpuBefore;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // The mean child CPU per iteration, in ms.
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1000.0 / double(state.iterations()));
}

// Mean wall and processor seconds per iteration of the reads and of their floors, for the
// closing ratios (on a shared machine the processor time is the steadier of the two).
struct StepTime
{
    double wall = 0, cpu = 0;
};
// TimeSteps fills these and ReportFloors reads them after the run. A benchmark filtered out of the
// run leaves zeros, which ReportFloor skips.
StepTime g_xlsxRead, g_xlsxInflate, g_xlsRead, g_xlsStream;

double ProcessCpuSeconds()
{
    timespec now{};
    // CPU time of this whole process, all threads included.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The wall and CPU times are summed around each call of step, then divided by the iteration count,
// with a floor of 1.
template <typename Step> void TimeSteps(benchmark::State &state, StepTime &mean, Step step)
{
    StepTime total;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        step();
        total.cpu += ProcessCpuSeconds() - cpuStart;
        total.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double count = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    mean = StepTime{total.wall / count, total.cpu / count};
}

void BM_Xlsx_InflateSheetXml(benchmark::State &state)
{
    TimeSteps(state, g_xlsxInflate, [&] {
        // zip_discard closes the archive read-only, writing nothing back.
        zip_t *zip = zip_open(g_xlsx.c_str(), ZIP_RDONLY, nullptr);
        zip_file_t *file = zip ? zip_fopen(zip, "xl/worksheets/sheet1.xml", 0) : nullptr;
        if (!file) {
            state.SkipWithError("cannot open the sheet XML");
            if (zip)
                zip_discard(zip);
            return;
        }
        std::vector<char> buffer(1 << 16);
        std::uint64_t bytes = 0;
        // Inflates the whole sheet XML in 64 KiB chunks and only counts the bytes. zip_fread
        // returns 0 at the end and a negative value on error, and either one ends the loop.
        for (zip_int64_t got; (got = zip_fread(file, buffer.data(), buffer.size())) > 0;)
            bytes += std::uint64_t(got);
        zip_fclose(file);
        zip_discard(zip);
        benchmark::DoNotOptimize(bytes);
    });
}

void BM_Xls_WorkbookStreamOnly(benchmark::State &state)
{
    TimeSteps(state, g_xlsStream, [&] {
        // Takes only the workbook stream out of the container, with no record parsing. This is the
        // .xls floor.
        const std::string stream = orva::workbook::ReadWorkbookStream(g_xls, 1ull << 30);
        benchmark::DoNotOptimize(stream.data());
    });
}

void BM_Xlsx_Orva(benchmark::State &state)
{
    TimeSteps(state, g_xlsxRead, [&] {
        const auto book = orva::workbook::Workbook::Open(g_xlsx);
        orva::Dataset table = book.ReadSheet(book.SheetTables().front());
        // The check expects the heading row not to count as a record, so 100,000 for the sheet.
        if (table.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    });
}

void BM_Xlsx_OpenpyxlReadOnly(benchmark::State &state)
{
    // iter_rows counts the heading too, hence the 100,001 rows.
    const std::string script = WriteScript("openpyxl_read.py",
                                           "import sys, openpyxl\n"
                                           "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                           "n = 0\n"
                                           "for ws in wb.worksheets:\n"
                                           "    for row in ws.iter_rows(values_only=True):\n"
                                           "        n += 1\n"
                                           "assert n == 100001, n\n");
    RunCommand(state, "/usr/bin/python3 '" + script + "' '" + g_xlsx + "'");
}

void BM_Xlsx_Xlsx2csv(benchmark::State &state)
{
    // The CSV output is thrown away, so only conversion is timed.
    RunCommand(state, "xlsx2csv '" + g_xlsx + "' > /dev/null");
}

void BM_Xls_Orva(benchmark::State &state)
{
    TimeSteps(state, g_xlsRead, [&] {
        const auto book = orva::workbook::Workbook::Open(g_xls);
        std::size_t rows = 0;
        for (const auto &table : book.SheetTables())
            rows += std::size_t(book.ReadSheet(table).RecordCount());
        // 50,000 records from each of the two sheets.
        if (rows != 100000)
            state.SkipWithError("wrong row count");
    });
}

void ReportFloor(const char *what, const StepTime &read, const StepTime &floor)
{
    // With no floor measured, the ratio line is left out.
    if (floor.wall <= 0 || floor.cpu <= 0)
        return;
    // For example, a read of 900 ms over a floor of 300 ms prints 3.00.
    std::printf("%s: wall %.1f ms ÷ %.1f ms = %.2f; cpu %.1f ms ÷ %.1f ms = %.2f\n", what, read.wall * 1e3,
                floor.wall * 1e3, read.wall / floor.wall, read.cpu * 1e3, floor.cpu * 1e3, read.cpu / floor.cpu);
}

void ReportFloors()
{
    ReportFloor("xlsx read ÷ inflate of the sheet XML", g_xlsxRead, g_xlsxInflate);
    ReportFloor("xls read ÷ taking out the workbook stream", g_xlsRead, g_xlsStream);
}

void BM_Xls_Xlrd(benchmark::State &state)
{
    // Every cell is visited and each date cell is converted, so the date work is counted. Two
    // sheets of 50,001 rows give 100,002.
    const std::string script = WriteScript("xlrd_read.py",
                                           "import sys, xlrd\n"
                                           "wb = xlrd.open_workbook(sys.argv[1])\n"
                                           "n = 0\n"
                                           "for sh in wb.sheets():\n"
                                           "    for r in range(sh.nrows):\n"
                                           "        for cell in sh.row(r):\n"
                                           "            if cell.ctype == xlrd.XL_CELL_DATE:\n"
                                           "                xlrd.xldate_as_tuple(cell.value, wb.datemode)\n"
                                           "        n += 1\n"
                                           "assert n == 100002, n\n");
    RunCommand(state, "/usr/bin/python3 '" + script + "' '" + g_xls + "'");
}

// Peak memory of reading the .xlsx into a dataset, measured in a fresh process (this program
// run with --measure-rss) so that nothing else it did counts: its peak resident size after
// reading less its size just before, set against the sheet's inflated XML.
int MeasureRss(const std::string &path)
{
    rusage before{}, after{};
    // On Linux ru_maxrss is in kilobytes. The parent reads the line printed below with the
    // matching fscanf.
    getrusage(RUSAGE_SELF, &before);
    const auto book = orva::workbook::Workbook::Open(path);
    orva::Dataset table = book.ReadSheet(book.SheetTables().front());
    getrusage(RUSAGE_SELF, &after);
    std::printf("%ld %ld %d\n", before.ru_maxrss, after.ru_maxrss, table.RecordCount());
    return 0;
}

void ReportPeakMemory()
{
    std::uint64_t sheetXml = 0;
    // zip_stat's size is the inflated size of the sheet XML.
    if (zip_t *zip = zip_open(g_xlsx.c_str(), ZIP_RDONLY, nullptr)) {
        zip_stat_t stat;
        if (zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &stat) == 0)
            sheetXml = stat.size;
        zip_discard(zip);
    }
    // Runs this same executable again through /proc/<pid>/exe, so the child takes the
    // --measure-rss branch of main.
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --measure-rss '" + g_xlsx + "'";
    FILE *child = popen(command.c_str(), "r");
    long before = 0, after = 0;
    int rows = 0;
    if (!child || std::fscanf(child, "%ld %ld %d", &before, &after, &rows) != 3) {
        std::printf("xlsx peak memory: not measured\n");
        if (child)
            pclose(child);
        return;
    }
    pclose(child);
    // Kilobytes to MiB. For example, 20,480 → 122,880 is +100 MiB. The ratio to the XML has a
    // floor of 1 byte.
    const double growthMiB = double(after - before) / 1024.0;
    std::printf("xlsx peak memory: sheet XML %.1f MiB inflated; reading its %d rows into a dataset raised the peak "
                "resident size from %.1f MiB to %.1f MiB (+%.1f MiB, %.2f× the XML)\n",
                double(sheetXml) / 1048576.0, rows, before / 1024.0, after / 1024.0, growthMiB,
                growthMiB * 1048576.0 / double(std::max<std::uint64_t>(sheetXml, 1)));
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before anything else, so the measuring child creates no folder and writes no files.
    if (argc == 3 && std::string(argv[1]) == "--measure-rss")
        return MeasureRss(argv[2]);
    std::string keep;
    // With --keep, existing workbooks in that folder are reused instead of being written again,
    // and the folder is kept at the end.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--keep")
            keep = argv[i + 1];
    if (!keep.empty()) {
        g_folder = keep;
        std::filesystem::create_directories(g_folder);
    } else {
        char pattern[] = "/tmp/orva-bench-XXXXXX";
        g_folder = mkdtemp(pattern);
    }
    g_xlsx = g_folder + "/bench.xlsx";
    g_xls = g_folder + "/bench.xls";
    if (!std::filesystem::exists(g_xlsx))
        WriteBenchXlsx(g_xlsx);
    if (!std::filesystem::exists(g_xls))
        WriteBenchXls(g_xls);

    // The in-process reads and their floors run three times and time themselves. The external
    // readers run once with manual time taken around the command.
    benchmark::RegisterBenchmark("xlsx/inflate_sheet_xml", BM_Xlsx_InflateSheetXml)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("xlsx/orva", BM_Xlsx_Orva)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("xlsx/openpyxl_read_only", BM_Xlsx_OpenpyxlReadOnly)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("xlsx/xlsx2csv", BM_Xlsx_Xlsx2csv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("xls/workbook_stream_only", BM_Xls_WorkbookStreamOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("xls/orva", BM_Xls_Orva)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("xls/xlrd", BM_Xls_Xlrd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

    // Google Benchmark should not see our own flag.
    std::vector<char *> arguments;
    // --keep and the value after it are dropped before Google Benchmark parses the flags.
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--keep") {
            ++i;
            continue;
        }
        arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after all benchmarks, when the step times are filled.
    ReportFloors();
    ReportPeakMemory();
    // Only a temporary folder is removed. A --keep folder stays.
    if (keep.empty())
        std::filesystem::remove_all(g_folder);
    return 0;
}
