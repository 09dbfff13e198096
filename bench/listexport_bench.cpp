// "导出全部" of 500,000 rows × 10 text columns from a private MariaDB server through the list
// export, to .xlsx and to CSV, page by page ("ExportAll_PageSize" 15,000).
//
//   bench_listexport
//
// Measured per format: the wall time of one whole export, and the process's peak resident memory
// during it (VmHWM after resetting it through /proc/self/clear_refs, minus the resident memory
// before the export). The goal is a peak below 200 MB: pages are written before the next one is
// fetched, and the workbook writer streams rows to disk.
//
// Baseline: the MariaDB command-line client dumping the same rows (the ten exported columns in the
// key's order) in batch mode to a file, `mariadb --batch -e "select …"`, the least any export
// of these rows through a client costs. The export ÷ dump ratios are printed after the benchmarks.
#include "listview/listviewexport.h"

#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "session/hostrecord.h"
#include "orva/session.h"
#include "ui/interaction.h"

#include <benchmark/benchmark.h>

#include <QDialog>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>
#include <fstream>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr long long kRows = 500000;

std::string g_folder;
orva::host::ConnectionParams g_connection; // root on the bench database, for the command-line client
std::map<std::string, double> g_ms;        // wall milliseconds by name

extern "C" char **environ;

// Answers the save dialog with the file the benchmark writes; anything else is a failure.
class BenchInteraction final : public orva::Interaction
{
public:
    std::string file;
    std::string lastMessage;
    orva::MessageAnswer MessageBox(QWidget *, orva::MessageIcon, orva::MessageButtons, const std::string &title,
                                   const std::string &text, orva::MessageDefault) override
    {
        lastMessage = title + ": " + text;
        return orva::MessageAnswer::Ok;
    }
    std::string OpenFileName(QWidget *, const std::string &, const std::string &, const std::string &) override { return {}; }
    std::string SaveFileName(QWidget *, const std::string &, const std::string &, const std::string &) override
    {
        return file;
    }
    bool ShellOpen(const std::string &) override { return false; }
    void SetClipboardText(const std::string &) override {}
    int RunModal(QDialog &) override { return QDialog::Rejected; }
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long long StatusKb(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::atoll(line.c_str() + name.size() + 1);
    return -1;
}

void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

orva::ExportRequest Request()
{
    orva::ExportRequest request;
    request.info.exportName = "导出全部";
    for (int i = 1; i <= 10; ++i)
        request.columns.push_back({"C" + std::to_string(i), "列" + std::to_string(i)});
    request.allPages = true;
    request.query.table = "T_Export";
    request.query.keyField = "ID";
    request.query.fieldList = "ID,C1,C2,C3,C4,C5,C6,C7,C8,C9,C10";
    request.query.orderBy = "ID";
    return request;
}

void ExportAll(benchmark::State &state, const std::string &extension)
{
    BenchInteraction ui;
    orva::SetInteraction(&ui);
    const std::string file = g_folder + "/export." + extension;
    ui.file = file;
    long long peakDeltaKb = 0;
    long long written = 0;
    for (auto _ : state) {
        std::filesystem::remove(file);
        ResetPeak();
        const long long before = StatusKb("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        written = orva::ExportListView(Request());
        g_ms["export " + extension] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        peakDeltaKb = StatusKb("VmHWM") - before;
        if (written != kRows) {
            state.SkipWithError(("export failed: " + ui.lastMessage).c_str());
            break;
        }
    }
    orva::SetInteraction(nullptr);
    state.counters["rows"] = static_cast<double>(written);
    state.counters["peak_MB"] = static_cast<double>(peakDeltaKb) / 1024.0;
    state.counters["file_MB"] =
        std::filesystem::exists(file) ? static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0) : 0.0;
    std::cout << "  " << extension << ": rows " << written << ", peak resident growth " << peakDeltaKb / 1024
              << " MB (goal < 200 MB), whole-process peak " << StatusKb("VmHWM") / 1024 << " MB\n";
}

void BM_ExportAllXlsx(benchmark::State &state) { ExportAll(state, "xlsx"); }
void BM_ExportAllCsv(benchmark::State &state) { ExportAll(state, "csv"); }

// `mariadb --batch` writing the exported columns of every row to a file; returns whether it succeeded.
bool DumpWithClient(const std::string &file)
{
    std::string select = "SELECT ";
    for (int i = 1; i <= 10; ++i)
        select += (i > 1 ? ",C" : "C") + std::to_string(i);
    select += " FROM T_Export ORDER BY ID";
    std::vector<std::string> args = {"mariadb", "--no-defaults", "--batch", "--socket=" + g_connection.socket,
                                     "--user=" + g_connection.user, "--database=" + g_connection.database,
                                     "--execute=" + select};
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    if (!g_connection.password.empty())
        env.push_back("MYSQL_PWD=" + g_connection.password); // not on the command line
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "mariadb", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_MariadbBatchDump(benchmark::State &state)
{
    const std::string file = g_folder + "/dump.tsv";
    for (auto _ : state) {
        std::filesystem::remove(file);
        const auto start = std::chrono::steady_clock::now();
        if (!DumpWithClient(file)) {
            state.SkipWithError("mariadb --batch failed");
            break;
        }
        g_ms["mariadb dump"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["file_MB"] =
        std::filesystem::exists(file) ? static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0) : 0.0;
}

BENCHMARK(BM_MariadbBatchDump)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportAllXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportAllCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void PrintRatios()
{
    if (!g_ms.count("mariadb dump"))
        return;
    const double dump = g_ms["mariadb dump"];
    for (const std::string format : {"csv", "xlsx"})
        if (g_ms.count("export " + format))
            std::printf("export-all %-4s vs mariadb --batch dump: %10.1f ms / %10.1f ms = %.2f\n", format.c_str(),
                        g_ms["export " + format], dump, g_ms["export " + format] / dump);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-exportbench-XXXXXX";
    g_folder = mkdtemp(folderTemplate);
    {
        orva::host::PrivateServer server(g_folder + "/db", {"--innodb-buffer-pool-size=512M", "--innodb-log-file-size=256M",
                                                            "--innodb-flush-log-at-trx-commit=0",
                                                            "--performance-schema=OFF", "--skip-name-resolve"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_export", 0, 0);
        }
        g_connection = server.RootConnection("bench_export");
        orva::host::MariaDbDataService service(g_connection);
        std::cerr << "filling T_Export with 500,000 rows × 10 text columns…\n";
        service.ExecSQL("CREATE TABLE G_Cfg_Sys (CfgKey VARCHAR(50) PRIMARY KEY, CfgValue VARCHAR(2000), CfgType INT "
                        "NOT NULL DEFAULT 0, Remark VARCHAR(200), ModifyTime DATETIME)",
                        0, 0);
        std::string create = "CREATE TABLE T_Export (ID INT NOT NULL PRIMARY KEY";
        std::string select = "INSERT INTO T_Export SELECT seq";
        for (int i = 1; i <= 10; ++i) {
            create += ", C" + std::to_string(i) + " VARCHAR(40) NOT NULL";
            select += ", CONCAT('货品" + std::to_string(i) + "-', seq, '-', LEFT(MD5(seq * " + std::to_string(i) + "), 12))";
        }
        service.ExecSQL(create + ") ENGINE=InnoDB", 0, 0);
        service.ExecSQL(select + " FROM seq_1_to_" + std::to_string(kRows), 0, 0);
        orva::host::CachedTables cache(service);
        orva::Session session;
        session.installDir = g_folder;
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;

        std::cout << "\"导出全部\" of " << kRows << " rows, ExportAll_PageSize 15000\n";
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        PrintRatios();
        orva::Host().dataService = nullptr;
        orva::Host().tableCache = nullptr;
        orva::Host().environment = nullptr;
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
