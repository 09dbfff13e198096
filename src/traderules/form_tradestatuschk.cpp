/*
 * A window that lists the status-check strategies (one row per condition kind and platform) above
 * a tab panel holding the filters and the change log. FormShow restores the lower panel's height,
 * fills both filter boxes, loads the list layout and calls Reload, which refetches every strategy
 * into m_strategies along with the log. ShowStrategies filters m_strategies in memory into a
 * Dataset keyed by StrategyKey. The selection handlers map rows back to strategies through that
 * same key. New and Edit open TForm_TradeStatusCHKEdit modally and reload only when it is
 * accepted; Delete refuses any selection that includes a default rule.
 */
#include "traderules/form_tradestatuschk.h"

#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmtypes.h"
#include "listview/commonlistview.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "traderules/form_tradestatuschkedit.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>
#include <string_view>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *Button(QWidget *owner, QBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

TGridLayoutColumn Column(const char *field, const char *caption, int width, bool visible = true)
{
    TGridLayoutColumn column;
    column.fieldName = field;
    column.fieldCaption = caption;
    column.width = width;
    column.visible = visible;
    return column;
}

// The row key: kind number, a colon and the platform key. For example, kind 2 on platform 15 gives
// "2:15". SelectedStrategies and CopySelectedRows use it to find strategies and rows.
std::string StrategyKey(const StatusChkStrategy &strategy)
{
    return std::to_string(static_cast<int>(strategy.kind)) + ":" + std::to_string(strategy.platformKey);
}

TQmAdvancedDBComboBox *MultiBox(QWidget *owner, const char *name)
{
    auto *box = new TQmAdvancedDBComboBox(owner);
    box->setObjectName(name);
    box->SetMultiCheck(true);
    return box;
}

} // namespace

TForm_TradeStatusCHK::TForm_TradeStatusCHK(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_TradeStatusCHK");
    setWindowTitle(U("状态检测"));
    resize(1000, 640);

    auto *tools = new QHBoxLayout;
    QPushButton *add = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *exportList = Button(this, tools, "btnExport", "导出");
    tools->addStretch(1);
    tools->addWidget(new QLabel(U("*未单独设置策略的平台将以默认平台策略进行检测"), this));

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName("splBottom");
    lvStatusChk = new QTreeView(m_splitter);
    lvStatusChk->setObjectName("lvStatusChk");
    lvStatusChk->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Columns are given explicitly. The key field StrategyKey is a dataset column that is not
    // among the shown columns.
    m_list = std::make_unique<TCommonListView>(lvStatusChk, "状态检测", TCommonListViewFlags{.autoColumns = false});
    m_list->SetKeyField("StrategyKey");
    m_list->SetColumns({Column("KindName", "条件", 110), Column("PlatformName", "平台类型", 120),
                        Column("NodeText", "检测节点", 380), Column("HandlingText", "处理方式", 320)});
    m_list->ExportInfo().exportName = "状态检测";

    pcBottom = new QTabWidget(m_splitter);
    pcBottom->setObjectName("pcBottom");
    auto *filterPage = new QWidget;
    filterPage->setObjectName("tsFilter");
    auto *filterLayout = new QGridLayout(filterPage);
    cbbFilterPlatform = MultiBox(filterPage, "cbbFilterPlatform");
    cbbFilterKind = MultiBox(filterPage, "cbbFilterKind");
    auto *filter = new QPushButton(U("筛选[&F]"), filterPage);
    filter->setObjectName("btnFilter");
    filterLayout->addWidget(new QLabel(U("平台类型："), filterPage), 0, 0);
    filterLayout->addWidget(cbbFilterPlatform, 0, 1);
    filterLayout->addWidget(new QLabel(U("    条件："), filterPage), 1, 0);
    filterLayout->addWidget(cbbFilterKind, 1, 1);
    filterLayout->addWidget(filter, 2, 1, Qt::AlignLeft);
    filterLayout->setColumnStretch(2, 1);
    filterLayout->setRowStretch(3, 1);
    pcBottom->addTab(filterPage, U("筛选"));

    auto *logPage = new QWidget;
    logPage->setObjectName("tsLog");
    auto *logLayout = new QVBoxLayout(logPage);
    auto *logTools = new QHBoxLayout;
    QPushButton *exportLog = Button(logPage, logTools, "btnLogExport", "导出");
    logTools->addStretch(1);
    lvLog = new QTreeView(logPage);
    lvLog->setObjectName("lvLog");
    logLayout->addLayout(logTools);
    logLayout->addWidget(lvLog, 1);
    m_log = std::make_unique<TCommonListView>(lvLog, "状态检测日志", TCommonListViewFlags{.autoColumns = false});
    m_log->SetColumns({Column("LogTime", "时间", 150), Column("LogDetail", "事件", 600), Column("Operator", "操作员", 100)});
    m_log->ExportInfo().exportName = "状态检测日志";
    pcBottom->addTab(logPage, U("日志"));

    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_splitter, 1);

    BuildPopupMenu();
    connect(add, &QPushButton::clicked, this, &TForm_TradeStatusCHK::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_TradeStatusCHK::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_TradeStatusCHK::btnDeleteClick);
    connect(exportList, &QPushButton::clicked, this, [this] { Guarded([this] { m_list->Export(false); }); });
    connect(exportLog, &QPushButton::clicked, this, [this] { Guarded([this] { m_log->Export(false); }); });
    connect(filter, &QPushButton::clicked, this, &TForm_TradeStatusCHK::btnFilterClick);
    // Double-clicking a row edits the current selection, which the click has just made.
    connect(lvStatusChk, &QTreeView::doubleClicked, this, [this] { btnEditClick(); });
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // The lower panel's height on this workstation.
        Guarded([this] { SetLocalCfg(kBottomSetting, std::to_string(m_splitter->sizes().value(1))); });
    });
}

// The QWidget base destructor deletes the child views only after this body runs, so resetting the
// lists here destroys them while their views still exist.
TForm_TradeStatusCHK::~TForm_TradeStatusCHK()
{
    // The lists go before their views.
    m_log.reset();
    m_list.reset();
}

// Only std::exception is caught and shown. Anything else propagates to the signal's caller.
template <typename Action> void TForm_TradeStatusCHK::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// The new actions are inserted before the list view's first existing action, so they appear in the
// order added, followed by a separator. When the menu is empty, value(0) is null and insertAction
// appends.
void TForm_TradeStatusCHK::BuildPopupMenu()
{
    QMenu *menu = m_list->PopupMenu();
    QAction *first = menu->actions().value(0);
    const auto add = [&](const char *caption, const char *name, auto handler) {
        auto *action = new QAction(U(caption), menu);
        action->setObjectName(name);
        menu->insertAction(first, action);
        connect(action, &QAction::triggered, this, handler);
    };
    add("选择", "actSelect", [this] {
        // Adds the current row to the rows 修改 and 删除 act on.
        const QModelIndex current = lvStatusChk->currentIndex();
        // With no current row, nothing is added to the selection.
        if (current.isValid())
            lvStatusChk->selectionModel()->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    add("刷新", "actRefresh", [this] { Guarded([this] { Reload(); }); });
    add("复制", "actCopyRows", [this] { CopySelectedRows(); });
    add("全部", "actSelectAll", [this] { lvStatusChk->selectAll(); });
    menu->insertSeparator(first);
}

void TForm_TradeStatusCHK::FormShow()
{
    const std::string bottom = GetLocalCfg(kBottomSetting);
    // With no stored value, the lower panel gets 180 pixels; otherwise it gets at least 40. Text
    // that toInt can't read gives 0, and so 40. For example, a 640-high window with "30" stored
    // gives 40 below and 600 above; the upper pane never gets less than 200.
    const int height = bottom.empty() ? 180 : std::max(40, QString::fromStdString(bottom).toInt());
    m_splitter->setSizes({std::max(200, this->height() - height), height});

    cbbFilterPlatform->Clear();
    for (const StatusChkPlatform &platform : TradeStatusChkStore::AllPlatforms())
        cbbFilterPlatform->Add(std::to_string(platform.key) + "=" + SpecialChar(platform.name));
    cbbFilterKind->Clear();
    // Kinds are listed by their enum number, 0 to kStatusChkKindCount - 1. These numbers are the
    // filter keys that ShowStrategies compares against.
    for (int number = 0; number < kStatusChkKindCount; ++number)
        cbbFilterKind->Add(std::to_string(number) + "="
                           + SpecialChar(TradeStatusChkStore::KindName(static_cast<StatusChkKind>(number))));
    // The saved layout is applied before the first rows arrive.
    m_list->LoadLayout();
    Reload();
}

void TForm_TradeStatusCHK::Reload()
{
    LoadStrategies();
    LoadLog();
}

void TForm_TradeStatusCHK::LoadStrategies()
{
    m_strategies = TradeStatusChkStore::Load();
    ShowStrategies();
}

void TForm_TradeStatusCHK::ShowStrategies()
{
    // An empty filter lets every value through. For example, platforms {"3"} with no kind chosen
    // shows only platform 3's rows, in every kind. Keys are compared as decimal strings.
    const std::vector<std::string> platforms = SplitDelimited(cbbFilterPlatform->DelimitedKey());
    const std::vector<std::string> kinds = SplitDelimited(cbbFilterKind->DelimitedKey());
    const auto passes = [](const std::vector<std::string> &chosen, const std::string &value) {
        return chosen.empty() || std::find(chosen.begin(), chosen.end(), value) != chosen.end();
    };
    // The trade flags are fetched once per rebuild and shared by every row's HandlingText.
    const std::map<long long, std::string> flags = TradeStatusChkStore::TradeFlags();
    Dataset rows(std::vector<Dataset::Column>{{"StrategyKey"}, {"KindName"}, {"PlatformName"}, {"NodeText"}, {"HandlingText"}});
    for (const StatusChkStrategy &strategy : m_strategies) {
        if (!passes(platforms, std::to_string(strategy.platformKey))
            || !passes(kinds, std::to_string(static_cast<int>(strategy.kind))))
            continue;
        rows.AppendRow({StrategyKey(strategy), TradeStatusChkStore::KindName(strategy.kind), strategy.platformName,
                        TradeStatusChkStore::NodeText(strategy.kind, strategy.values),
                        TradeStatusChkStore::HandlingText(strategy.kind, strategy.values, flags)});
    }
    m_list->LoadRows(rows);
}

void TForm_TradeStatusCHK::LoadLog()
{
    // The log is loaded straight from the store's SQL, and the strategy filters do not apply to
    // it.
    m_log->LoadRows(TradeStatusChkStore::LogSql());
}

std::vector<StatusChkStrategy> TForm_TradeStatusCHK::SelectedStrategies() const
{
    // A std::set sorts and deduplicates the rows. When nothing is selected, the list's current row
    // is used instead.
    std::set<int> rows;
    for (const QModelIndex &index : lvStatusChk->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty() && m_list->SelectedRow() >= 0)
        rows.insert(m_list->SelectedRow());
    std::vector<StatusChkStrategy> chosen;
    for (int row : rows) {
        if (row >= m_list->RowCount())
            continue;
        const std::string key = m_list->KeyOf(row);
        // Matching runs over all of m_strategies, not just the filtered rows, and keeps every
        // strategy that shares the row's key.
        for (const StatusChkStrategy &strategy : m_strategies)
            if (StrategyKey(strategy) == key)
                chosen.push_back(strategy);
    }
    return chosen;
}

void TForm_TradeStatusCHK::btnNewClick()
{
    Guarded([this] {
        TForm_TradeStatusCHKEdit editor(this);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            Reload();
    });
}

// A batch edit requires every selected strategy to have the same kind. The editor receives all
// their platform keys but only the first strategy's values.
void TForm_TradeStatusCHK::btnEditClick()
{
    Guarded([this] {
        const std::vector<StatusChkStrategy> chosen = SelectedStrategies();
        if (chosen.empty()) {
            ShowMessage("请选择要修改的策略！", "提示", MessageIcon::Information, this);
            return;
        }
        std::vector<long long> keys;
        for (const StatusChkStrategy &strategy : chosen) {
            if (strategy.kind != chosen.front().kind) {
                ShowMessage("仅支持同条件规则批量修改，请整理后重新操作！", "提示", MessageIcon::Information, this);
                return;
            }
            keys.push_back(strategy.platformKey);
        }
        TForm_TradeStatusCHKEdit editor(this, chosen.front().kind, keys, chosen.front().values);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            Reload();
    });
}

void TForm_TradeStatusCHK::btnDeleteClick()
{
    Guarded([this] {
        const std::vector<StatusChkStrategy> chosen = SelectedStrategies();
        if (chosen.empty()) {
            ShowMessage("请选择要删除的策略！", "提示", MessageIcon::Information, this);
            return;
        }
        for (const StatusChkStrategy &strategy : chosen) {
            // Platform key 0 marks the default rule. If it appears anywhere in the selection, the
            // whole delete stops before anything is removed.
            if (strategy.platformKey == 0) {
                ShowMessage("默认规则不允许删除！", "提示", MessageIcon::Information, this);
                return;
            }
        }
        TradeStatusChkStore::Delete(chosen);
        Reload();
    });
}

// Filtering re-applies the boxes to the strategies already loaded, without fetching from the
// store.
void TForm_TradeStatusCHK::btnFilterClick()
{
    Guarded([this] { ShowStrategies(); });
}

// Each selected strategy becomes one line of four tab-separated cells ending in a newline, copied
// in row order. The clipboard is left untouched when nothing is selected.
void TForm_TradeStatusCHK::CopySelectedRows()
{
    std::string text;
    for (const StatusChkStrategy &strategy : SelectedStrategies()) {
        const int row = m_list->FindRow(StrategyKey(strategy));
        for (const char *field : {"KindName", "PlatformName", "NodeText", "HandlingText"})
            text += m_list->CellText(row, field) + (std::string_view(field) == "HandlingText" ? "\n" : "\t");
    }
    if (!text.empty())
        ActiveInteraction().SetClipboardText(text);
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_TradeStatusCHK", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_TradeStatusCHK(request.owner);
    // The host shows the menu form and forgets it: it goes when the user closes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // If loading fails, the form is deleted and the error is rethrown, so the registry never
    // receives a half-loaded window.
    try {
        form->FormShow();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
});

} // namespace

} // namespace orva
