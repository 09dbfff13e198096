// Masked lists at scale, each measured beside its baseline in the same run (plain timing):
//
//   QT_QPA_PLATFORM=offscreen bench_masking
//
// 1. 1,000 shown orders × 4 buyer columns, every decryption request answered after 100 ms:
//    - masked rows on screen: the load with the masking attached against the same load without it
//      (goal: within 1.1×);
//    - the longest stall of the main thread while the clear values arrive, measured as the largest
//      gap between ticks of a 5 ms timer (goal: no gap over 50 ms);
//    - all 4,000 cells filled in the background against one synchronous request per value (the
//      per-value time of 40 such requests, times 4,000) (goal: ≥ 20× faster).
// 2. Clear export of 100,000 orders:
//    - the log rows (one per record) written as the export writes them, one batch of statements of
//      "ExportAll_VerifyPageSize" keys, against one insert per record (10,000 records timed, scaled
//      to 100,000) (goal: ≥ 20× faster);
//    - the process's resident-memory growth during the whole export (verification, decryption a
//      page at a time, file, log) (goal: < 200 MB).
#include "host/db/buyerdataservice.h"
#include "host/db/cachedtables.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "host/local/localstore.h"
#include "listview/commonlistview.h"
#include "listview/listviewexport.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/sensitivedecryptor.h"
#include "masking/sensitiveinfocacheentity.h"
#include "orva/localdata.h"
#include "orva/session.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
// Returns the milliseconds elapsed since `from`, as a double. The steady clock is used so that
// wall-clock changes cannot distort the timings.
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The notice sink set in main writes each notice's text here, and RunModal searches it for the
// verification code.
std::string g_lastNotice;

// Answers the save dialog with the benchmark's file and the verification with the code the host
// sent; records the last message.
class BenchInteraction final : public orva::Interaction
{
public:
    // This path is returned from every SaveFileName call. ClearExport sets it to the CSV path
    // before the export.
    std::string file;
    std::string lastMessage;
    // Every box is answered Ok without being shown, so nothing blocks. The title and text are kept
    // so a failed export can print the last message.
    orva::MessageAnswer MessageBox(QWidget *, orva::MessageIcon, orva::MessageButtons, const std::string &title,
                                   const std::string &text, orva::MessageDefault) override
    {
        lastMessage = title + ": " + text;
        return orva::MessageAnswer::Ok;
    }
    std::string OpenFileName(QWidget *, const std::string &, const std::string &, const std::string &) override { return {}; }
    std::string SaveFileName(QWidget *, const std::string &, const std::string &, const std::string &) override { return file; }
    bool ShellOpen(const std::string &) override { return false; }
    void SetClipboardText(const std::string &) override {}
    // The first run of six digits in the last notice is typed into edtVerifyCode, and btnOK is
    // clicked. If no such run exists, nothing is clicked and the dialog's current result is
    // returned as it is.
    int RunModal(QDialog &dialog) override
    {
        std::smatch match;
        if (std::regex_search(g_lastNotice, match, std::regex("(\\d{6})"))) {
            dialog.findChild<QLineEdit *>("edtVerifyCode")->setText(QString::fromStdString(match[1].str()));
            dialog.findChild<QPushButton *>("btnOK")->click();
        }
        return dialog.result();
    }
};

// Finds the line starting with "name:" and converts the number after it. For "VmRSS:   123456 kB",
// atoll skips the spaces and stops at " kB", giving 123456. If the field is absent, it returns -1.
long long StatusKb(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::atoll(line.c_str() + name.size() + 1);
    return -1;
}

// Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one, so a later
// VmHWM reading reflects only what ran after this call.
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Seeds one shop and `count` orders with masked-looking buyer fields, copies the orders into
// G_Api_TradeList, and adds four secret rows per order. For TradeID 7, for example, the stored Tel
// is '139****7' and the clear mobile is '139' followed by LPAD(7,8,'0'), which is '13900000007'.
void Seed(orva::DataService &service, int count)
{
    const std::string n = std::to_string(count);
    service.ExecSQL("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,Userid) values (1,'淘宝店','淘宝',1,'tb-1')",
                    0, 0);
    service.ExecSQL("insert into G_Trade_TradeList(TradeID,ShopID,Province,City,Town,Street,TradeNO,TradeNick,SndTo,Tel,"
                    "Adr,EncryptType,ReceiverMaskID) select seq,1,'浙江省','杭州市','西湖区','西溪街道',CONCAT('T',seq),"
                    "CONCAT('n***',seq),CONCAT('买*',seq),CONCAT('139****',seq),CONCAT('浙江省杭州市****',seq),1,"
                    "CONCAT('oaid',seq) from seq_1_to_" + n, 0, 0);
    service.ExecSQL("insert into G_Api_TradeList(BillID,ShopID,TradeNO,Province,City,Town,Street) select TradeID,ShopID,"
                    "TradeNO,Province,City,Town,Street from G_Trade_TradeList", 0, 0);
    service.ExecSQL("insert into G_Host_PlatformSecret(TradeNO,ItemType,Secret,ClearText) "
                    "select TradeNO,'customerAccount',TradeNick,CONCAT('nick',TradeID) from G_Trade_TradeList union all "
                    "select TradeNO,'receiverName',SndTo,CONCAT('买家',TradeID) from G_Trade_TradeList union all "
                    "select TradeNO,'mobile',Tel,CONCAT('139',LPAD(TradeID,8,'0')) from G_Trade_TradeList union all "
                    "select TradeNO,'address',Adr,CONCAT('幸福路',TradeID,'号') from G_Trade_TradeList", 0, 0);
}

// Selects only the first 1,000 orders. With the four buyer columns shown, that gives the 4,000
// cells the fill loop waits for.
const char *kQuery = "select TradeID,TradeNO,ShopID,TradeNick,SndTo,Tel,Adr,EncryptType,ReceiverMaskID,1 as bNeedFuzzy "
                     "from G_Trade_TradeList where TradeID <= 1000 order by TradeID";

// The list has five columns, four of them buyer columns, and TradeID is the key that rows are
// identified by.
std::unique_ptr<orva::TCommonListView> MakeList(QTableView &view)
{
    auto list = std::make_unique<orva::TCommonListView>(&view, "买家订单");
    list->SetColumns({{"TradeID", "订单编号", 80}, {"TradeNick", "客户网名", 100}, {"SndTo", "收件人", 100},
                      {"Tel", "电话", 100}, {"Adr", "地址", 200}});
    list->SetKeyField("TradeID");
    return list;
}

void ShownOrders()
{
    orva::host::SetDecryptDelay(100);
    QTableView view;
    view.resize(900, 600);
    // The view is shown so that the loaded rows are really laid out, even on the offscreen
    // platform.
    view.show();

    // baseline: the same load without the masking
    double plainMs = 1e18;
    for (int run = 0; run < 3; ++run) {
        auto list = MakeList(view);
        const auto start = Clock::now();
        list->LoadRows(kQuery);
        // Pending events are handled here so the time includes getting the rows into the view.
        QApplication::processEvents();
        plainMs = std::min(plainMs, Ms(start));
    }
    double maskedMs = 1e18;
    double fillMs = 0;
    double maxGap = 0;
    for (int run = 0; run < 3; ++run) {
        // The session cache is emptied before each run, so every run requests all 4,000 values
        // again instead of reusing answers from the previous run.
        orva::TSensitiveInfoCacheEntity::Session().Clear();
        auto list = MakeList(view);
        // The masking is attached before LoadRows so that it sees this load.
        auto *masking = new orva::TCommonListViewSensitiveBase(*list);
        const auto start = Clock::now();
        list->LoadRows(kQuery);
        QApplication::processEvents();
        maskedMs = std::min(maskedMs, Ms(start));
        // the main thread while the values arrive
        QTimer ticker;
        auto last = Clock::now();
        double gap = 0;
        // Each tick records the time since the previous tick. The largest such gap is how long the
        // main thread was unable to run the timer.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, Ms(last));
            last = Clock::now();
        });
        ticker.start(5);
        // The loop runs until all 4,000 cells are filled or 120 s have passed since the load
        // started. Waiting for at most 5 ms per pass lets the thread sleep while still rechecking
        // the count.
        while (masking->CellsFilled() < 4000 && Ms(start) < 120000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // fillMs is measured from the start of the load and keeps the last run's value, while
        // maxGap keeps the largest gap over all runs.
        fillMs = Ms(start);
        maxGap = std::max(maxGap, gap);
        if (masking->CellsFilled() < 4000)
            std::cout << "  only " << masking->CellsFilled() << " cells filled\n";
    }
    // one synchronous request per value, sampled
    orva::TSensitiveInfoCacheEntity cache;
    // The cache is disabled so that none of the sampled requests is served from stored answers.
    cache.SetEnabled(false);
    orva::TSensitiveDecryptor decryptor(orva::TDecryptContext::Read("view"), cache);
    const int sample = 40;
    const auto start = Clock::now();
    for (int id = 1; id <= sample; ++id) {
        // The key mirrors what Seed wrote for an order's receiver name: TradeNO "T" plus the id
        // and the masked SndTo "买*" plus the id.
        orva::SensitiveInfoTypes::TSensitiveKey key{"TradeID", std::to_string(id), "1", "receiverName", "SndTo",
                                                   "T" + std::to_string(id), "oaid", "1", "买*" + std::to_string(id)};
        decryptor.AnswerOne(key);
    }
    const double perValue = Ms(start) / sample;
    // For example, if each request takes about 100 ms, 40 requests take about 4,000 ms, so
    // perValue ≈ 100 and syncMs ≈ 400,000 ms.
    const double syncMs = perValue * 4000;
    std::printf("1,000 orders x 4 columns, answers after 100 ms\n");
    std::printf("  masked rows shown: %.1f ms with the masking vs %.1f ms without = %.2fx (goal <= 1.1x)\n", maskedMs,
                plainMs, maskedMs / plainMs);
    std::printf("  longest main-thread gap while filling: %.1f ms (goal <= 50 ms)\n", maxGap);
    std::printf("  all 4,000 cells filled: %.0f ms vs one request per value %.1f ms x 4,000 = %.0f ms: %.1fx faster "
                "(goal >= 20x)\n",
                fillMs, perValue, syncMs, syncMs / fillMs);
    orva::host::SetDecryptDelay(0);
}

void ClearExport(orva::DataService &service, const std::string &folder, BenchInteraction &ui)
{
    const int records = 100000;
    // log rows: one batch as the export writes it, against one insert per record
    std::vector<std::string> keys;
    for (int id = 1; id <= records; ++id)
        keys.push_back(std::to_string(id));
    auto start = Clock::now();
    std::string sql;
    // The keys are split into batches of 1,000, and min() keeps the last batch in range (from =
    // 99,000 covers keys 99,001–100,000). All the statements are joined with ';' and sent in one
    // ExecSQL call.
    for (std::size_t from = 0; from < keys.size(); from += 1000) {
        const std::vector<std::string> batch(keys.begin() + static_cast<long>(from),
                                             keys.begin() + static_cast<long>(std::min(keys.size(), from + 1000)));
        for (const std::string &statement : orva::ExportLogStatements(orva::TExportLogKind::Orders, true, "bench", batch))
            sql += (sql.empty() ? "" : ";") + statement;
    }
    service.ExecSQL(sql, 0, 0);
    const double batchMs = Ms(start);
    const int sample = 10000;
    start = Clock::now();
    for (int id = 1; id <= sample; ++id)
        for (const std::string &statement :
             orva::ExportLogStatements(orva::TExportLogKind::Orders, true, "bench", {std::to_string(id)}))
            service.ExecSQL(statement, 0, 0);
    // Only 10,000 single inserts are timed, and that time is multiplied by 100,000 / 10,000 = 10.
    const double singleMs = Ms(start) * records / sample;
    // The log is emptied so that the count after the export includes only rows the export wrote.
    service.ExecSQL("delete from g_trade_log", 0, 0);

    // the whole clear export of 100,000 orders shown in a list
    QTableView view;
    auto list = std::make_unique<orva::TCommonListView>(&view, "买家订单导出");
    list->SetColumns({{"TradeID", "订单编号", 80}, {"SndTo", "收件人", 100}, {"Tel", "电话", 100}});
    list->SetKeyField("TradeID");
    auto *masking = new orva::TCommonListViewSensitiveBase(*list);
    // Unlike kQuery, this loads all 100,000 orders into the list.
    list->LoadRows("select TradeID,TradeNO,ShopID,SndTo,Tel,EncryptType,ReceiverMaskID,1 as bNeedFuzzy from "
                   "G_Trade_TradeList order by TradeID");
    // The cache is emptied so the export must decrypt every value instead of reusing answers from
    // ShownOrders.
    orva::TSensitiveInfoCacheEntity::Session().Clear();
    ui.file = folder + "/clear.csv";
    // The peak is reset and the current resident size is read just before the export, so the
    // growth reported is the peak during the export minus the starting size.
    ResetPeak();
    const long long before = StatusKb("VmRSS");
    start = Clock::now();
    const long long written = masking->Exporter().Run(true, false);
    const double exportMs = Ms(start);
    // Both values are in kB. For example, a growth of 250,000 kB prints as 244.1 MB.
    const long long peakKb = StatusKb("VmHWM") - before;
    const std::string logged = orva::host::QueryScalar(service, "select count(*) from g_trade_log");
    std::printf("clear export of 100,000 orders\n");
    std::printf("  log rows: one batch %.0f ms vs one insert per record %.0f ms (10,000 timed) = %.1fx faster (goal >= 20x)\n",
                batchMs, singleMs, singleMs / batchMs);
    // A negative row count is treated as failure, and the last message box text is appended to the
    // line.
    std::printf("  whole export: %lld rows, %s log rows, %.0f ms, resident growth %.1f MB (goal < 200 MB)%s\n", written,
                logged.c_str(), exportMs, peakKb / 1024.0, written < 0 ? (" — " + ui.lastMessage).c_str() : "");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    char folderTemplate[] = "/tmp/orva-maskingbench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    {
        // The server's data goes in a db subfolder, so local.db and clear.csv can sit beside it in
        // the same temporary folder.
        orva::host::PrivateServer server(folder + "/db", {"--innodb-buffer-pool-size=512M", "--innodb-log-file-size=256M",
                                                          "--innodb-flush-log-at-trx-commit=0",
                                                          "--performance-schema=OFF", "--skip-name-resolve"});
        server.Start(60);
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_masking", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_masking"));
        // Each notice the service sends is stored for BenchInteraction::RunModal, which reads the
        // verification code from it.
        service.SetNoticeSink([](const orva::host::NoticeRequest &notice) { g_lastNotice = notice.text; });
        orva::host::ApplyShopSchema(service);
        std::cerr << "seeding 100,000 orders…\n";
        Seed(service, 100000);
        orva::host::CachedTables cache(service);
        auto local = orva::host::OpenLocalStore(folder + "/local.db");
        orva::LocalData localData;
        localData.connection = local.get();
        orva::Session session;
        session.installDir = folder;
        session.operatorName = "bench";
        orva::Host().dataService = &service;
        orva::Host().tableCache = &cache;
        orva::Host().environment = &session;
        orva::Host().localData = &localData;
        BenchInteraction ui;
        orva::SetInteraction(&ui);

        ShownOrders();
        // Passing "--shown-only" as the first argument skips the export test.
        if (argc < 2 || std::string(argv[1]) != "--shown-only")
            ClearExport(service, folder, ui);

        orva::SetInteraction(nullptr);
        // Host() is reset before the service, cache, session and local data it points to are
        // destroyed.
        orva::Host() = orva::HostRecord{};
    }
    std::error_code ignored;
    // The error_code overload is used so that a failed removal is ignored instead of throwing.
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
