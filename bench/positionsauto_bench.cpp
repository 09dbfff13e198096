// Batch generation of positions at size: 40,000 positions (200 layers × 200 on one shelf) beside
// 200,000 stored ones, in a private MariaDB server, through the real "批量生成货位" form on the
// offscreen platform.
//
//   bench_positionsauto --benchmark_format=console
//   ORVA_BENCH_RELAXED_DURABILITY=1 bench_positionsauto   (the server then skips the log flush at commit)
//
// The server runs as the shell starts its own: every commit is durable, so the baseline pays what
// a workstation pays for a commit per position. With the relaxed setting the commits are nearly
// free and the comparison shows the round trips alone.
//
// Measured: "确认" of the form until the rows are committed (names composed and listed, every name
// checked against the others and the table, one batch written); the baseline writes the same
// positions with one INSERT round trip each.
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "positions/form_positionsauto.h"
#include "positions/positionsgenerator.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/session.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

orva::host::MariaDbDataService *g_service = nullptr;
constexpr long long kWarehouse = 1;
constexpr const char *kGenerated = "40000";
// Each run generates on a shelf of its own ("G01", "G02", …), so that no run waits for the
// server to clean up the rows of the one before.
long long g_nextShelf = 2;

// Answers every message box without showing it; the benchmark must not wait for a user.
class SilentInteraction final : public orva::Interaction
{
public:
    orva::MessageAnswer MessageBox(QWidget *, orva::MessageIcon, orva::MessageButtons, const std::string &,
                                   const std::string &text, orva::MessageDefault) override
    {
        last = text;
        return orva::MessageAnswer::Ok;
    }
    std::string OpenFileName(QWidget *, const std::string &, const std::string &, const std::string &) override { return {}; }
    std::string SaveFileName(QWidget *, const std::string &, const std::string &, const std::string &) override { return {}; }
    bool ShellOpen(const std::string &) override { return false; }
    void SetClipboardText(const std::string &) override {}
    int RunModal(QDialog &) override { return 0; }
    std::string last;
};

SilentInteraction g_interaction;

std::string GeneratedCount(long long shelf)
{
    return orva::host::QueryScalar(*g_service, "select count(*) from G_Cfg_PositionsList where ShelfID = " + std::to_string(shelf));
}

void Fill(QWidget &form, const char *name, const char *text)
{
    form.findChild<QLineEdit *>(name)->setText(QString::fromUtf8(text));
}

void BM_ConfirmInTheForm(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const long long shelf = g_nextShelf++;
        orva::TForm_PositionsAuto form(nullptr, kWarehouse, shelf);
        Fill(form, "edtLayerDigits", "3");
        Fill(form, "edtLayerEnd", "200");
        Fill(form, "edtPositionDigits", "3");
        Fill(form, "edtPositionEnd", "200");
        state.ResumeTiming();
        form.findChild<QPushButton *>("btnOK")->click();
        state.PauseTiming();
        if (GeneratedCount(shelf) != kGenerated)
            state.SkipWithError(("not written: " + g_interaction.last).c_str());
        state.ResumeTiming();
    }
}

std::vector<orva::positions::GeneratedPosition> Names(long long shelf)
{
    orva::positions::GenerationInput input;
    input.areaNo = "G";
    input.separator1 = input.separator2 = input.separator3 = "-";
    input.shelfNames = "G" + orva::positions::PaddedNumber(shelf - 1, 2);
    input.layer = {"3", "1", "200"};
    input.position = {"3", "1", "200"};
    std::optional<orva::positions::EditProblem> problem;
    return orva::positions::Generate(kWarehouse, input, problem);
}

void BM_OneInsertPerPosition(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const long long shelf = g_nextShelf++;
        const auto generated = Names(shelf);
        state.ResumeTiming();
        long long order = 0;
        for (const auto &position : generated)
            orva::ExecSQL("insert into G_Cfg_PositionsList (WAreaID,PositionsName,OrderPos,ShelfID,nLength,nWidth,nHeight,"
                          "WareHouseID) values (1," + orva::QuotedStr(position.name) + "," + std::to_string(++order) + "," +
                          std::to_string(shelf) + ",0,0,0,1)");
        state.PauseTiming();
        if (GeneratedCount(shelf) != kGenerated)
            state.SkipWithError("not written");
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ConfirmInTheForm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneInsertPerPosition)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        std::vector<std::string> options{"--innodb-buffer-pool-size=256M", "--performance-schema=OFF",
                                         "--skip-name-resolve", "--lower-case-table-names=1"};
        const char *relaxed = std::getenv("ORVA_BENCH_RELAXED_DURABILITY");
        if (relaxed && std::string(relaxed) == "1")
            options.push_back("--innodb-flush-log-at-trx-commit=0");
        orva::host::PrivateServer server(folder, options);
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_positions", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_positions"));
        g_service = &service;
        orva::host::ApplyShopSchema(service);
        std::cerr << "filling 200,000 stored positions…\n";
        service.ExecSQL("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName) VALUES (1,'主仓')", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_WareHouseArea(WAreaID,WareHouseID,WAreaName,WAreaNO) VALUES (1,1,'拣货区','G')", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName) VALUES (1,1,1,'S01')", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName) SELECT seq,1,1,CONCAT('G',LPAD(seq-1,2,'0')) "
                        "FROM seq_2_to_20", 0, 0);
        service.ExecSQL("INSERT INTO G_Cfg_PositionsList(WAreaID,WareHouseID,ShelfID,PositionsName,OrderPos) "
                        "SELECT 1,1,1,CONCAT('G-S01-',LPAD(seq,6,'0')),seq FROM seq_1_to_200000", 0, 0);
        orva::host::QueryRows(service, "ANALYZE TABLE G_Cfg_PositionsList");

        orva::host::CachedTables cache(service);
        orva::Session session;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;
        orva::Interaction *previous = orva::SetInteraction(&g_interaction);

        benchmark::RunSpecifiedBenchmarks();
        orva::SetInteraction(previous);
        orva::Host() = orva::HostRecord();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
