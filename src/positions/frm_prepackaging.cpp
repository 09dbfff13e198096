/*
 * Builds the "预包装" window: a warehouse list on the left, a strategy grid with a search box and a
 * status filter, and two tabs below holding the current strategy's goods and its quantity log.
 * Control runs one way. The warehouse, the filter or the search button calls Search, which
 * rebuilds the strategy grid's SQL, queries it, makes sure a row is current and calls
 * ShowStrategy. ShowStrategy then reloads both lower grids for that strategy's id. Editors open
 * modally, and only an accepted editor refreshes a row or reruns the queries. Each button handler
 * runs inside Guarded, so a std::exception becomes a warning box instead of leaving the slot.
 */
#include "positions/frm_prepackaging.h"

#include "data/dataroutines.h"
#include "listview/framelistview.h"
#include "positions/frm_prepackagingcount.h"
#include "positions/frm_setcfgprepackaging.h"
#include "positions/frm_setcfgprepackagingdetail.h"
#include "positions/prepackagingqueries.h"
#include "positions/prepackagingstore.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <tuple>

namespace orva {

namespace {

// Local setting read as an integer page size for the stock log. A missing, non-numeric or
// non-positive value falls back to kDefaultLogRows.
constexpr const char *kLogRowsSetting = "RowCount2_PrepackagingStockHisLog";
constexpr int kDefaultLogRows = 50;

// Wraps a UTF-8 source literal so the Chinese captions reach Qt intact.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Current local date as yyyy-MM-dd text, handed to positions::SetBlockUp.
std::string Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd").toStdString();
}

// Turns (field, caption, width) triples into grid columns in the given order; the other column
// members keep their defaults.
std::vector<TGridLayoutColumn> Columns(const std::vector<std::tuple<const char *, const char *, int>> &fields)
{
    std::vector<TGridLayoutColumn> columns;
    for (const auto &[field, caption, width] : fields) {
        TGridLayoutColumn column;
        column.fieldName = field;
        column.fieldCaption = caption;
        column.width = width;
        columns.push_back(column);
    }
    return columns;
}

// Creates a grid owned by owner and keyed on key. An empty gridType skips SetGridType, and column
// sorting is switched off.
TFrameListView *List(QWidget *owner, const char *name, const char *gridType, const char *key, bool checks)
{
    auto *list = new TFrameListView(owner);
    list->setObjectName(name);
    if (*gridType)
        list->SetGridType(gridType);
    list->SetKeyField(key);
    list->SetCheckBoxes(checks);
    list->SetColumnSort(false);
    return list;
}

// Registers the form for opening from the menu under its class name. If FormShow throws, the new
// form is deleted and the exception is rethrown, so no half-filled window stays open; otherwise
// WA_DeleteOnClose frees it when closed.
const MenuFormRegistrar kRegistrar("TFrm_Prepackaging", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TFrm_Prepackaging(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    try {
        form->FormShow();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
});

} // namespace

// Only builds widgets and wiring; nothing is queried until FormShow runs.
TFrm_Prepackaging::TFrm_Prepackaging(QWidget *owner) : QWidget(owner)
{
    setObjectName("TFrm_Prepackaging");
    setWindowTitle(U("预包装"));
    resize(1100, 680);

    tvWarehouse = new QTreeWidget(this);
    tvWarehouse->setObjectName("tvWarehouse");
    tvWarehouse->setHeaderLabels({U("仓库")});
    tvWarehouse->setRootIsDecorated(false);

    // Creates a named push button in the given row and connects its click to a member slot.
    const auto button = [this](QHBoxLayout *row, const char *name, const char *caption, void (TFrm_Prepackaging::*slot)()) {
        auto *push = new QPushButton(U(caption), this);
        push->setObjectName(name);
        row->addWidget(push);
        connect(push, &QPushButton::clicked, this, slot);
    };
    auto *tools = new QHBoxLayout;
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setPlaceholderText(U("策略编号/货品编号/品名/条码"));
    cbbStatus = new QComboBox(this);
    cbbStatus->setObjectName("cbbStatus");
    cbbStatus->addItems({U("全部"), U("启用"), U("停用")});
    tools->addWidget(edtSearch, 1);
    tools->addWidget(cbbStatus);
    button(tools, "btnSearch", "查询", &TFrm_Prepackaging::btnSearchClick);
    button(tools, "btnNew", "新增", &TFrm_Prepackaging::btnNewClick);
    button(tools, "btnEdit", "修改", &TFrm_Prepackaging::btnEditClick);
    button(tools, "btnDelete", "删除", &TFrm_Prepackaging::btnDeleteClick);
    button(tools, "btnEnable", "启用", &TFrm_Prepackaging::btnEnableClick);
    button(tools, "btnDisable", "停用", &TFrm_Prepackaging::btnDisableClick);
    button(tools, "btnCount", "预包数量", &TFrm_Prepackaging::btnCountClick);
    connect(edtSearch, &QLineEdit::returnPressed, this, &TFrm_Prepackaging::btnSearchClick);

    // Check boxes let CheckedStrategies act on several strategies at once; the key is
    // PrePackagingId, which CurrentStrategy parses as a number.
    lvStrategy = List(this, "lvStrategy", "Prepackaging", "PrePackagingId", true);
    lvStrategy->SetColumns(Columns({{"PrePackagingNO", "预包装编号", 110}, {"WareHouseName", "仓库", 100},
                                    {"PositionsName", "货位", 100}, {"CheckBeginTime", "审单开始时间", 100},
                                    {"CheckEndTime", "审单结束时间", 100}, {"ReMark", "备注", 140},
                                    {"PackageName", "指定包装", 100}, {"BlockUpText", "停用", 50},
                                    {"CountText", "剩余数量", 80}}));

    // Detail rows are keyed by RecID, the id that btnEditDetailClick and btnDeleteDetailClick pass
    // on.
    lvDetail = List(this, "lvDetail", "PrepackagingDetail", "RecID", false);
    lvDetail->SetColumns(Columns({{"GoodsNO", "编号", 110}, {"GoodsName", "品名", 180}, {"SpecName", "规格", 100},
                                  {"BarCode", "条码", 120}, {"GoodsCount", "数量", 60}, {"FitText", "组合装", 60}}));
    auto *detailTools = new QHBoxLayout;
    button(detailTools, "btnAddDetail", "新增明细", &TFrm_Prepackaging::btnAddDetailClick);
    button(detailTools, "btnDeleteDetail", "删除明细", &TFrm_Prepackaging::btnDeleteDetailClick);
    button(detailTools, "btnEditDetail", "修改明细", &TFrm_Prepackaging::btnEditDetailClick);
    detailTools->addStretch(1);
    auto *detailPage = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detailPage);
    detailLayout->addLayout(detailTools);
    detailLayout->addWidget(lvDetail, 1);

    lvStockLog = List(this, "lvStockLog", "", "RecID", false);
    lvStockLog->SetColumns(Columns({{"ChgTime", "时间", 150}, {"Operator", "操作员", 90}, {"summary", "库存变动", 300}}));
    // std::stoi throws on empty or non-numeric text, and the catch turns that into 0. So "abc"
    // gives 50, "-5" gives 50 and "200" gives 200.
    int logRows = 0;
    try {
        logRows = std::stoi(GetLocalCfg(kLogRowsSetting));
    } catch (const std::exception &) {
        logRows = 0;
    }
    lvStockLog->SetPageSize(logRows > 0 ? logRows : kDefaultLogRows);

    pcDetail = new QTabWidget(this);
    pcDetail->setObjectName("pcDetail");
    pcDetail->addTab(detailPage, U(" 货品明细 "));
    pcDetail->addTab(lvStockLog, U("库存变动"));

    auto *right = new QSplitter(Qt::Vertical, this);
    auto *top = new QWidget(right);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addLayout(tools);
    topLayout->addWidget(lvStrategy, 1);
    right->addWidget(top);
    right->addWidget(pcDetail);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(tvWarehouse);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // A change of warehouse or filter reruns Search. FormShow blocks the tree's signals while
    // filling it, so this does not fire once per inserted item.
    connect(tvWarehouse, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { Search(); }); });
    connect(cbbStatus, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { Search(); }); });
    // Double-clicking a strategy behaves like the 修改 button.
    connect(lvStrategy->DataListView(), &QTreeView::doubleClicked, this, &TFrm_Prepackaging::btnEditClick);
    // Moving the current strategy row reloads its goods and log.
    connect(lvStrategy->DataListView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded([this] { ShowStrategy(); }); });
}

TFrm_Prepackaging::~TFrm_Prepackaging() = default;

// Only std::exception is caught and shown as a warning; any other exception still propagates.
template <typename Action> void TFrm_Prepackaging::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// The blocker's scope closes before Search, so clearing, inserting and setCurrentItem fire no
// currentItemChanged, and Search runs exactly once. Only warehouses with bBlockUp = 0 are listed,
// ordered by OrderPos and then id, after a leading "全部仓库" item that carries id 0.
void TFrm_Prepackaging::FormShow()
{
    {
        const QSignalBlocker blocker(tvWarehouse);
        tvWarehouse->clear();
        auto *all = new QTreeWidgetItem(tvWarehouse, {U("全部仓库")});
        all->setData(0, Qt::UserRole, QVariant::fromValue(0LL));
        QueryGuard query = OpenSQL("select WareHouseID,WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 "
                                   "order by OrderPos,WareHouseID");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            auto *item = new QTreeWidgetItem(tvWarehouse, {QString::fromStdString(rows.FieldAt(1).AsString())});
            item->setData(0, Qt::UserRole, QVariant::fromValue(rows.FieldAt(0).AsInteger()));
        }
        tvWarehouse->setCurrentItem(all);
    }
    Search();
}

// Returns 0 when no item is current or the "全部仓库" item is current.
long long TFrm_Prepackaging::CurrentWarehouse() const
{
    const QTreeWidgetItem *item = tvWarehouse->currentItem();
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

// An empty key (no selected row) gives 0. A non-numeric key makes std::stoll throw, which Guarded
// reports.
long long TFrm_Prepackaging::CurrentStrategy() const
{
    const std::string key = lvStrategy->SelectedKey();
    return key.empty() ? 0 : std::stoll(key);
}

// Checked rows take priority, and the current row is used only when nothing is checked. With 3 and
// 7 checked and row 5 current the result is {3,7}; with nothing checked it is {5}; with no current
// row it is empty.
std::vector<long long> TFrm_Prepackaging::CheckedStrategies() const
{
    std::vector<long long> ids;
    for (const std::string &key : lvStrategy->CheckedKeys())
        ids.push_back(std::stoll(key));
    if (ids.empty() && CurrentStrategy() > 0)
        ids.push_back(CurrentStrategy());
    return ids;
}

// The combo index is cast straight to StrategyStatus, so the item order 全部, 启用, 停用 (0, 1, 2) must
// match that enum. When rows exist but none is selected, the first row becomes current.
// ShowStrategy always runs afterwards so the lower grids follow the new list, using id 0 when the
// grid is empty.
void TFrm_Prepackaging::Search()
{
    lvStrategy->SetBaseSql(positions::StrategyListSql(CurrentWarehouse(), edtSearch->text().trimmed().toStdString(),
                                                      static_cast<positions::StrategyStatus>(cbbStatus->currentIndex())));
    lvStrategy->Query();
    if (lvStrategy->RowCount() > 0 && lvStrategy->SelectedRow() < 0)
        lvStrategy->DataListView()->setCurrentIndex(lvStrategy->Model()->index(0, 0));
    ShowStrategy();
}

void TFrm_Prepackaging::ShowStrategy()
{
    const long long id = CurrentStrategy();
    lvDetail->SetBaseSql(positions::DetailListSql(id));
    lvDetail->Query();
    lvStockLog->SetBaseSql(positions::StockLogSql(id));
    lvStockLog->Query();
}

void TFrm_Prepackaging::btnSearchClick()
{
    Guarded([this] { Search(); });
}

// A new strategy needs a specific warehouse, so id 0 from "全部仓库" is refused. The editor gets
// strategy id 0, and acceptance reruns the full search so the new row appears.
void TFrm_Prepackaging::btnNewClick()
{
    Guarded([this] {
        if (CurrentWarehouse() <= 0) {
            ShowMessage("请选择仓库！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_SetCfgPrepackaging editor(this, CurrentWarehouse(), 0);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            Search();
    });
}

// Only the edited row is refreshed, which keeps the current selection and the check marks.
void TFrm_Prepackaging::btnEditClick()
{
    Guarded([this] {
        const long long id = CurrentStrategy();
        if (id <= 0) {
            ShowMessage("请选择预包装策略！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_SetCfgPrepackaging editor(this, CurrentWarehouse(), id);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            lvStrategy->RefreshRow(std::to_string(id));
    });
}

// Each id's PrePackagingNO is fetched with its own scalar query and joined with commas for the
// confirmation text; two ids give, for example, "A,B".
void TFrm_Prepackaging::btnDeleteClick()
{
    Guarded([this] {
        const std::vector<long long> ids = CheckedStrategies();
        if (ids.empty()) {
            ShowMessage("请选择预包装策略！", "提示", MessageIcon::Information, this);
            return;
        }
        std::string numbers;
        for (const long long id : ids) {
            numbers += (numbers.empty() ? "" : ",") +
                       positions::Scalar("select PrePackagingNO from G_Cfg_PrePackaging where PrePackagingId = " + std::to_string(id));
        }
        if (!AskQuestion("确定要删除策略：【" + numbers + "】？\n注：若已匹配订单，则更新成停用状态。", "请确认", this))
            return;
        positions::DeleteStrategies(ids);
        Search();
    });
}

// Shared by 启用 and 停用. Any lines returned by positions::SetBlockUp are shown joined with CRLF, and
// the method then returns without requerying. The search reruns only when the returned list is
// empty.
void TFrm_Prepackaging::SetBlockUp(bool blockUp)
{
    Guarded([this, blockUp] {
        const std::vector<long long> ids = CheckedStrategies();
        if (ids.empty()) {
            ShowMessage("请选择预包装策略！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion(blockUp ? "确定停用所选策略吗？" : "确定启用所选策略吗？", "请确认", this))
            return;
        const std::vector<std::string> refused = positions::SetBlockUp(ids, blockUp, Today());
        if (!refused.empty()) {
            std::string text;
            for (const std::string &line : refused)
                text += line + "\r\n";
            ShowMessage(text + "请修改后重新操作！", "提示", MessageIcon::Information, this);
            return;
        }
        Search();
    });
}

void TFrm_Prepackaging::btnEnableClick()
{
    SetBlockUp(false);
}

void TFrm_Prepackaging::btnDisableClick()
{
    SetBlockUp(true);
}

// Works on one strategy only. More than one checked row is refused, so ids.front() is the single
// checked strategy, or the current row when nothing is checked.
void TFrm_Prepackaging::btnCountClick()
{
    Guarded([this] {
        if (lvStrategy->CheckedCount() > 1) {
            ShowMessage("暂不支持批量操作！", "提示", MessageIcon::Information, this);
            return;
        }
        const std::vector<long long> ids = CheckedStrategies();
        if (ids.empty()) {
            ShowMessage("请先选策略再做预包数量！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_PrepackagingCount editor(this, ids.front());
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
            return;
        // After an accepted count, the strategy row is refreshed and ShowStrategy reloads the
        // goods and the quantity log.
        lvStrategy->RefreshRow(std::to_string(ids.front()));
        ShowStrategy();
    });
}

// The new detail is tied to the current row's strategy, and the editor receives detail id 0.
void TFrm_Prepackaging::btnAddDetailClick()
{
    Guarded([this] {
        if (CurrentStrategy() <= 0) {
            ShowMessage("请先选策略再新增明细！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_SetCfgPrepackagingDetail editor(this, CurrentStrategy(), 0);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            ShowStrategy();
    });
}

void TFrm_Prepackaging::btnEditDetailClick()
{
    Guarded([this] {
        if (CurrentStrategy() <= 0) {
            ShowMessage("请先选策略再修改明细！", "提示", MessageIcon::Information, this);
            return;
        }
        // The selected detail's RecID identifies which detail the editor loads.
        const std::string key = lvDetail->SelectedKey();
        if (key.empty()) {
            ShowMessage("请选择要修改的明细！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_SetCfgPrepackagingDetail editor(this, CurrentStrategy(), std::stoll(key));
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            ShowStrategy();
    });
}

void TFrm_Prepackaging::btnDeleteDetailClick()
{
    Guarded([this] {
        if (CurrentStrategy() <= 0) {
            ShowMessage("请先选策略再删除明细！", "提示", MessageIcon::Information, this);
            return;
        }
        const int row = lvDetail->SelectedRow();
        if (row < 0) {
            ShowMessage("请选择要删除的明细！", "提示", MessageIcon::Information, this);
            return;
        }
        // The prompt names the goods by the GoodsNO and SpecName cells of the selected row, and
        // the delete uses that row's RecID key.
        if (!AskQuestion("确定要删除货品：" + lvDetail->CellText(row, "GoodsNO") + "（" + lvDetail->CellText(row, "SpecName") +
                             "）？",
                         "请确认", this))
            return;
        positions::DeleteDetail(std::stoll(lvDetail->KeyOf(row)));
        ShowStrategy();
    });
}

} // namespace orva
