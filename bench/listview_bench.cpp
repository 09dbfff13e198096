// The common list view at 500,000 rows × 10 text columns against a QTreeWidget holding the same
// rows as items, both measured in this run on the offscreen platform:
//
//   bench_listview --benchmark_format=console
//
// Measured (one iteration each; the rows are the same in-memory dataset for both):
//   floor:    one bare pass that reads every byte of every cell of the dataset, the least any load
//             of these rows costs.
//   baseline: filling the QTreeWidget with items, and the heap it takes (malloc's in-use bytes
//             before and after the fill); sortItems on the amount column (text) and on the Chinese
//             name column; walking the items to total the amount and quantity columns.
//   ours:     LoadRows alone and LoadRows + the first paint of the view into a QImage, and the heap
//             the load takes; the amount sort and the date sort (typed keys); the Chinese name sort
//             on kept collation keys (computing the keys is measured on its own); rebuilding the
//             totals row from the kept sums, and summing every row again; the row store's bytes
//             against the bytes of the cell texts.
// The ratios (load ÷ floor among them) and the memory of both are printed after the benchmarks.
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTreeView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 500000;
constexpr int kColumns = 10;
const char *const kFields[kColumns] = {"TradeID", "Buyer", "Amount", "Created", "City",
                                       "Tel",     "GoodsNo", "Qty",  "Status",  "Remark"};

// The table cache of the bench: no system rules are set, so every rule takes its default.
class NoRulesCache final : public orva::TableCache
{
public:
    std::string LookupValue(const std::string &, const std::string &, const std::string &, const std::string &) override
    {
        return {};
    }
    orva::Dataset *GetTable(const std::string &) override { return nullptr; }
    void FillList(QWidget *, const std::string &, const std::string &, std::int32_t, std::int32_t) override {}
    void FillTree(QWidget *, const std::string &, std::int32_t, std::int32_t, const std::string &) override {}
    void Refresh(const std::string &) override {}
    void FillCombo(QWidget *, const std::string &, const std::string &) override {}
    orva::Dataset *FilterTable(const std::string &, const std::string &) override { return nullptr; }
};

std::unique_ptr<orva::Dataset> g_rows;
std::map<std::string, double> g_ms; // measured milliseconds by name
std::size_t g_textBytes = 0, g_storeBytes = 0;
long long g_treeHeapBytes = -1, g_listHeapBytes = -1; // heap growth of the fill / the load

// The bytes malloc has handed out and not taken back (heap chunks and mapped blocks).
long long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

orva::Dataset MakeRows()
{
    std::vector<orva::Dataset::Column> columns;
    for (const char *field : kFields)
        columns.push_back({field});
    orva::Dataset rows(columns);
    std::mt19937 generator(20261213);
    auto random = [&generator] { return static_cast<unsigned>(generator()); };
    const char *surnames[] = {"张", "王", "李", "赵", "陈", "刘", "杨", "黄", "周", "吴", "徐", "孙", "马", "朱", "胡", "郭"};
    const char *given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "涛", "明", "超"};
    const char *cities[] = {"浙江省杭州市", "广东省深圳市", "江苏省南京市", "四川省成都市", "湖北省武汉市", "北京市"};
    const char *statuses[] = {"已发货", "待审核", "已完成", "待发货", "已退款"};
    const char *remarks[] = {"请尽快发货", "", "周末送货", "不要放快递柜", "", "开发票"};
    char buffer[64];
    for (int i = 0; i < kRows; ++i) {
        orva::Dataset::Row row(kColumns);
        row[0] = std::to_string(1000000 + i);
        row[1] = std::string(surnames[random() % 16]) + given[random() % 16] + given[random() % 16];
        std::snprintf(buffer, sizeof buffer, "%u.%02u", random() % 5000, random() % 100);
        row[2] = buffer;
        std::snprintf(buffer, sizeof buffer, "2026-%02u-%02u %02u:%02u:%02u", random() % 12 + 1, random() % 28 + 1,
                      random() % 24, random() % 60, random() % 60);
        row[3] = buffer;
        row[4] = cities[random() % 6];
        std::snprintf(buffer, sizeof buffer, "13%09u", random() % 1000000000);
        row[5] = buffer;
        std::snprintf(buffer, sizeof buffer, "SKU-%06u", random() % 100000);
        row[6] = buffer;
        row[7] = std::to_string(random() % 20 + 1);
        row[8] = statuses[random() % 5];
        row[9] = remarks[random() % 6];
        rows.AppendRow(std::move(row));
    }
    return rows;
}

std::vector<orva::TGridLayoutColumn> Layout()
{
    std::vector<orva::TGridLayoutColumn> layout;
    for (const char *field : kFields) {
        orva::TGridLayoutColumn column;
        column.fieldName = field;
        column.fieldCaption = field;
        column.width = 100;
        layout.push_back(column);
    }
    return layout;
}

void Record(benchmark::State &state, const std::string &name, double ms)
{
    state.SetIterationTime(ms / 1000.0);
    g_ms[name] = ms;
}

// Times one step, once the benchmark that builds what it works on has run (they run in
// registration order).
void TimeStep(benchmark::State &state, bool ready, const char *missing, const char *label,
              const std::function<void()> &step)
{
    if (!ready) {
        state.SkipWithError(missing);
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        Record(state, label, timer.nsecsElapsed() / 1e6);
    }
}

void PaintOnce(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
}

// ---- floor: reading every cell once ----
void BM_DatasetReadEveryCell(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::size_t sum = 0;
        const orva::Dataset &rows = *g_rows;
        for (int r = 0; r < rows.PhysicalRowCount(); ++r)
            for (const auto &cell : rows.PhysicalRow(r))
                if (cell) {
                    sum += cell->size();
                    for (const char c : *cell)
                        sum += static_cast<unsigned char>(c);
                }
        benchmark::DoNotOptimize(sum);
        Record(state, "floor read every cell", timer.nsecsElapsed() / 1e6);
    }
}

// ---- baseline: QTreeWidget items ----
std::unique_ptr<QTreeWidget> g_tree;

void BM_TreeWidgetFill(benchmark::State &state)
{
    for (auto _ : state) {
        g_tree = std::make_unique<QTreeWidget>();
        g_tree->resize(1200, 800);
        g_tree->setColumnCount(kColumns);
        const long long heapBefore = HeapInUse();
        QElapsedTimer timer;
        timer.start();
        QList<QTreeWidgetItem *> items;
        items.reserve(kRows);
        orva::Dataset &rows = *g_rows;
        for (int r = 0; r < rows.PhysicalRowCount(); ++r) {
            const orva::Dataset::Row &row = rows.PhysicalRow(r);
            QStringList texts;
            texts.reserve(kColumns);
            for (const auto &cell : row)
                texts.push_back(QString::fromStdString(cell.value_or(std::string())));
            items.push_back(new QTreeWidgetItem(texts));
        }
        g_tree->addTopLevelItems(items);
        Record(state, "baseline fill", timer.nsecsElapsed() / 1e6);
        items.clear();
        items.squeeze();
        g_treeHeapBytes = HeapInUse() - heapBefore;
    }
}

void BM_TreeWidgetSortAmount(benchmark::State &state)
{
    TimeStep(state, g_tree != nullptr, "needs BM_TreeWidgetFill first", "baseline sort amount", [] {
        g_tree->sortItems(2, Qt::AscendingOrder);
    });
}

void BM_TreeWidgetSortChinese(benchmark::State &state)
{
    TimeStep(state, g_tree != nullptr, "needs BM_TreeWidgetFill first", "baseline sort chinese", [] {
        g_tree->sortItems(1, Qt::AscendingOrder);
    });
}

void BM_TreeWidgetWalkTotals(benchmark::State &state)
{
    TimeStep(state, g_tree != nullptr, "needs BM_TreeWidgetFill first", "baseline walk totals", [] {
        double amount = 0, qty = 0;
        for (int i = 0; i < g_tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = g_tree->topLevelItem(i);
            amount += item->text(2).toDouble();
            qty += item->text(7).toDouble();
        }
        benchmark::DoNotOptimize(amount + qty);
    });
    g_tree.reset();
}

// ---- ours: TCommonListView ----
std::unique_ptr<QWidget> g_form;
QTreeView *g_view = nullptr;
std::unique_ptr<orva::TCommonListView> g_list;

void BM_ListLoadAndFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        g_list.reset();
        g_form = std::make_unique<QWidget>();
        g_form->resize(1200, 800);
        g_view = new QTreeView(g_form.get());
        g_view->resize(1200, 800);
        g_list = std::make_unique<orva::TCommonListView>(g_view, "bench", orva::TCommonListViewFlags{.summary = true});
        g_list->SetColumns(Layout());
        g_list->SetSumFields("Amount,Qty");
        const long long heapBefore = HeapInUse();
        QElapsedTimer timer;
        timer.start();
        g_list->LoadRows(*g_rows);
        g_ms["ours load"] = timer.nsecsElapsed() / 1e6;
        g_listHeapBytes = HeapInUse() - heapBefore;
        PaintOnce(*g_view);
        Record(state, "ours load+paint", timer.nsecsElapsed() / 1e6);
        g_textBytes = g_list->model()->Store().TextBytes();
        g_storeBytes = g_list->model()->Store().MemoryBytes();
    }
}

void TimeOnLoadedList(benchmark::State &state, const char *label, const std::function<void()> &step)
{
    TimeStep(state, g_list != nullptr, "needs BM_ListLoadAndFirstPaint first", label, step);
}

void BM_ListSortAmount(benchmark::State &state)
{
    TimeOnLoadedList(state, "ours sort amount", [] { g_list->SortByColumn(2, true); });
}

void BM_ListSortDate(benchmark::State &state)
{
    TimeOnLoadedList(state, "ours sort date", [] { g_list->SortByColumn(3, true); });
}

void BM_ListChineseSortKeys(benchmark::State &state)
{
    TimeOnLoadedList(state, "ours chinese keys", [] { g_list->model()->PrepareSortKeys(1); });
}

void BM_ListSortChinese(benchmark::State &state)
{
    TimeOnLoadedList(state, "ours sort chinese", [] { g_list->SortByColumn(1, true); });
}

void BM_ListTotalsRebuild(benchmark::State &state)
{
    TimeOnLoadedList(state, "ours totals rebuild", [] { g_list->model()->RebuildTotals(); });
}

void BM_ListTotalsFullRescan(benchmark::State &state)
{
    TimeOnLoadedList(state, "ours totals full rescan", [] {
        g_list->model()->RecomputeSums();
        g_list->model()->RebuildTotals();
    });
    g_list.reset();
    g_form.reset();
}

#define ONCE(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
ONCE(BM_DatasetReadEveryCell);
ONCE(BM_TreeWidgetFill);
ONCE(BM_TreeWidgetSortAmount);
ONCE(BM_TreeWidgetSortChinese);
ONCE(BM_TreeWidgetWalkTotals);
ONCE(BM_ListLoadAndFirstPaint);
ONCE(BM_ListSortAmount);
ONCE(BM_ListSortDate);
ONCE(BM_ListChineseSortKeys);
ONCE(BM_ListSortChinese);
ONCE(BM_ListTotalsRebuild);
ONCE(BM_ListTotalsFullRescan);

void PrintRatio(const char *what, const std::string &ours, const std::string &baseline, double target)
{
    if (!g_ms.count(ours) || !g_ms.count(baseline))
        return; // a filter left one of them out
    const double ratio = g_ms[ours] / g_ms[baseline];
    std::printf("%-34s %10.3f ms / %10.3f ms = 1/%-8.1f target 1/%-5.0f %s\n", what, g_ms[ours], g_ms[baseline],
                1.0 / ratio, 1.0 / target, ratio <= target ? "reached" : "NOT reached");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    NoRulesCache cache;
    orva::Session session;
    session.operatorName = "bench";
    orva::Host().tableCache = &cache;
    orva::Host().environment = &session;
    std::fprintf(stderr, "making %d rows × %d text columns…\n", kRows, kColumns);
    g_rows = std::make_unique<orva::Dataset>(MakeRows());
    benchmark::RunSpecifiedBenchmarks();
    // widgets go before the application, also when a filter skipped the benchmark that drops them
    g_list.reset();
    g_form.reset();
    g_tree.reset();

    std::printf("\n");
    PrintRatio("load + first paint vs fill", "ours load+paint", "baseline fill", 1.0 / 50);
    PrintRatio("amount sort (typed) vs sortItems", "ours sort amount", "baseline sort amount", 1.0 / 30);
    PrintRatio("date sort (typed) vs sortItems", "ours sort date", "baseline sort amount", 1.0 / 30);
    PrintRatio("chinese sort (kept keys) vs sortItems", "ours sort chinese", "baseline sort chinese", 1.0 / 5);
    PrintRatio("totals rebuild vs walking items", "ours totals rebuild", "baseline walk totals", 1.0 / 100);
    PrintRatio("totals full rescan vs walking items", "ours totals full rescan", "baseline walk totals", 1.0 / 100);
    if (g_ms.count("floor read every cell")) {
        const double floor = g_ms["floor read every cell"];
        for (const char *load : {"ours load", "ours load+paint"})
            if (g_ms.count(load))
                std::printf("%-34s %10.3f ms / %10.3f ms = %.1f × the floor\n",
                            (std::string(load) + " vs reading every cell").c_str(), g_ms[load], floor,
                            g_ms[load] / floor);
        if (g_ms.count("baseline fill"))
            std::printf("%-34s %10.3f ms / %10.3f ms = %.1f × the floor\n", "QTreeWidget fill vs reading every cell",
                        g_ms["baseline fill"], floor, g_ms["baseline fill"] / floor);
    }
    if (g_treeHeapBytes >= 0 || g_listHeapBytes >= 0)
        std::printf("%-34s QTreeWidget items %.1f MB, list load %.1f MB (row store %.1f MB, cell text %.1f MB)\n",
                    "heap taken by the 500,000 rows", g_treeHeapBytes / 1048576.0, g_listHeapBytes / 1048576.0,
                    g_storeBytes / 1048576.0, g_textBytes / 1048576.0);
    if (g_textBytes == 0)
        return 0;
    const double overhead = 100.0 * (static_cast<double>(g_storeBytes) - static_cast<double>(g_textBytes)) /
                            static_cast<double>(g_textBytes);
    std::printf("%-34s %zu bytes held for %zu bytes of cell text: %.1f %% overhead (target 10 %%) %s\n",
                "row store memory", g_storeBytes, g_textBytes, overhead, overhead <= 10.0 ? "reached" : "NOT reached");
    std::printf("%-34s %.3f ms (kept until the rows change)\n", "chinese collation keys computed in", g_ms["ours chinese keys"]);
    orva::Host() = orva::HostRecord();
    return 0;
}
