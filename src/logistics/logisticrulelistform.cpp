/*
 * Builds the rule list dialog that both company-matching rule kinds share: a search bar with a
 * mode combo and buttons, a hidden match-logic label, and a vertical splitter with the rule grid
 * above the log grid of the current rule. FormShow restores the stored search mode, loads the
 * saved grid layout and calls LoadRules, which fills the grid, selects a kept or first row and
 * calls LoadLog; selection changes also reload the log. New and edit open the editor a subclass
 * returns from CreateEditor, and an accepted save reloads the list with the saved key selected.
 * Most handlers run through Guarded, so a std::exception ends in a warning box.
 */
#include "logistics/logisticrulelistform.h"

#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "logistics/logisticruleeditform.h"
#include "logistics/logisticrulestore.h"
#include "orva/dataset.h"
#include "session/localcfg.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Turns a UTF-8 literal into a QString so the Chinese captions in this file display as written.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Creates a button parented to owner with the given object name and appends it to the row; the
// caller connects its click.
QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// Both grids use this read-only flat list: no tree decoration, single whole-row selection and no
// in-place editing.
QTreeView *View(QWidget *owner, const char *name)
{
    auto *view = new QTreeView(owner);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// Chooses the match-logic explanation for the kind: the service-tag wording when services is set,
// otherwise the recommended-courier wording; btnLogicClick shows or hides it.
const char *LogicText(bool services)
{
    return services ? "订单带有平台物流服务标签或物流服务项目时：\n"
                      "1. 策略的物流服务或物流服务项目与订单相符，且订单的店铺、仓库在策略范围内（未选店铺、仓库表示不限），"
                      "订单改用策略的物流；\n2. 多条策略相符时，优先级数值越大越优先；\n3. 停用的策略不参与匹配。"
                    : "平台为订单推荐快递时：\n"
                      "1. 推荐快递与策略的推荐快递相符，且订单的店铺、仓库在策略范围内（未选店铺、仓库表示不限），"
                      "订单改用策略的物流；\n2. 多条策略相符时，优先级数值越大越优先；\n3. 停用的策略不参与匹配。";
}

} // namespace

TLogisticRuleListForm::TLogisticRuleListForm(QWidget *owner, const LogisticRuleKind &kind)
    : QDialog(owner), m_kind(kind)
{
    setWindowTitle(U(kind.caption));
    resize(980, 620);

    auto *tools = new QHBoxLayout;
    m_searchType = new QComboBox(this);
    m_searchType->setObjectName("cbbSearchType");
    // Items are added in SearchModes order, so the combo index is the searchMode index that
    // ListQuery takes; the column half of each pair is not used here.
    for (const auto &[caption, field] : LogisticRuleStore::SearchModes(kind))
        m_searchType->addItem(QString::fromStdString(caption));
    tools->addWidget(m_searchType);
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    tools->addWidget(m_search, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    QPushButton *add = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *exportButton = Button(this, tools, "btnExport", "导出");
    exportButton->setToolTip(U("导出到Excel格式"));
    // Kept as a member so btnLogicClick can swap its caption between ">>" and "<<".
    m_logic = Button(this, tools, "btnLogic", "匹配逻辑说明>>");

    m_logicText = new QLabel(U(LogicText(kind.services)), this);
    m_logicText->setObjectName("lblLogic");
    m_logicText->setWordWrap(true);
    // Starts hidden; only the logic button makes it visible.
    m_logicText->setVisible(false);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_view = View(splitter, "lvRules");
    m_logView = View(splitter, "lvLog");
    // A 3:1 stretch gives the rule grid three quarters of any extra height and the log grid one
    // quarter.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_logicText);
    layout->addWidget(splitter, 1);

    TCommonListViewFlags flags;
    // The key field set below is what lets FindRow and KeyOf map between grid rows and rule keys.
    m_list = std::make_unique<TCommonListView>(m_view, kind.caption, flags);
    std::vector<TGridLayoutColumn> columns{LayoutColumn(kMarkField, "选择", 40), LayoutColumn(kind.keyField, "编号", 60),
                                           LayoutColumn("RuleName", "策略名称", 140)};
    if (kind.services) {
        columns.push_back(LayoutColumn("LogisticService", "物流服务", 120));
        columns.push_back(LayoutColumn("LogisticServiceItems", "物流服务项目", 120));
    } else {
        columns.push_back(LayoutColumn("KeyWords", "推荐快递", 120));
    }
    // Columns common to both kinds follow the kind-specific text columns, so the two kinds differ
    // only in the middle of the grid.
    for (const TGridLayoutColumn &column :
         {LayoutColumn("ShopName", "店铺", 140), LayoutColumn("WarehouseName", "仓库", 140),
          LayoutColumn("Name", "改用物流", 100),
          LayoutColumn("Remark", "备注", 140), LayoutColumn(kind.priField, "优先级", 60), LayoutColumn("BlockUp", "停用", 40)})
        columns.push_back(column);
    m_list->SetColumns(columns);
    m_list->SetKeyField(kind.keyField);
    m_list->ExportInfo().exportName = kind.caption;
    // Every selection change reloads the log; it is guarded because LoadLog runs a query that can
    // throw.
    m_list->OnSelectionChanged = [this] { Guarded([this] { LoadLog(); }); };

    TCommonListViewFlags logFlags;
    logFlags.autoColumns = false;
    // The log grid uses its own settings name (caption plus "日志") and a fixed set of three
    // columns, with autoColumns turned off.
    m_log = std::make_unique<TCommonListView>(m_logView, std::string(kind.caption) + "日志", logFlags);
    m_log->SetColumns({LayoutColumn("LogTime", "时间", 150), LayoutColumn("Operator", "操作员", 90),
                       LayoutColumn("LogDetail", "日志", 500)});

    connect(search, &QPushButton::clicked, this, &TLogisticRuleListForm::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TLogisticRuleListForm::btnSearchClick);
    // Each change of search mode is written at once to the kind's local setting as a decimal
    // index, which FormShow reads back next time.
    connect(m_searchType, &QComboBox::currentIndexChanged, this, [this](int index) {
        Guarded([this, index] { SetLocalCfg(m_kind.searchSetting, std::to_string(index)); });
    });
    connect(add, &QPushButton::clicked, this, &TLogisticRuleListForm::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TLogisticRuleListForm::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TLogisticRuleListForm::btnDeleteClick);
    connect(exportButton, &QPushButton::clicked, this, &TLogisticRuleListForm::btnExportClick);
    connect(m_logic, &QPushButton::clicked, this, &TLogisticRuleListForm::btnLogicClick);
    // Only a valid index on a data row opens the editor, so a double-click on empty space does
    // nothing.
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_list->RowCount())
            btnEditClick();
    });
}

// Releasing both list views in the body means they are gone before the QDialog destructor deletes
// the tree views they wrap.
TLogisticRuleListForm::~TLogisticRuleListForm()
{
    m_log.reset();
    m_list.reset();
}

// Runs the action and shows any std::exception as a warning owned by this dialog; only
// std::exception is caught here.
template <typename Action> void TLogisticRuleListForm::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TLogisticRuleListForm::FormShow()
{
    const std::string stored = GetLocalCfg(m_kind.searchSetting);
    const int last = m_searchType->count() - 1;
    int mode = last;
    // Only one or two digits are accepted, so std::stoi never gets text it cannot convert;
    // anything else, including an empty setting, falls back to the last mode, "显示全部". Example:
    // with the three courier modes, "1" selects mode 1, while "7" or "abc" selects mode 2.
    if (!stored.empty() && stored.find_first_not_of("0123456789") == std::string::npos && stored.size() < 3)
        mode = std::stoi(stored);
    // Blocks currentIndexChanged during the restore so restoring the mode does not write the
    // setting straight back.
    const QSignalBlocker blocker(m_searchType);
    m_searchType->setCurrentIndex(mode >= 0 && mode <= last ? mode : last);
    m_list->LoadLayout();
    // Not guarded: a failing query propagates to whoever calls FormShow.
    LoadRules();
}

// Queries with the current mode and text, then selects the rule keepId when it is in the result
// and otherwise row 0. Example: after saving rule 12 while the search text excludes it, FindRow
// returns -1 and the first row is selected. The log is reloaded at the end, so an empty result
// also leaves an empty log.
void TLogisticRuleListForm::LoadRules(long long keepId)
{
    QueryGuard query = OpenSQL(LogisticRuleStore::ListQuery(m_kind, m_searchType->currentIndex(),
                                                            m_search->text().toStdString()));
    m_list->Clear();
    m_list->LoadRows(query.dataset());
    int row = keepId > 0 ? m_list->FindRow(std::to_string(keepId)) : -1;
    if (row < 0 && m_list->RowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
    LoadLog();
}

// The log is cleared first, so with no current rule it stays empty and no query runs.
void TLogisticRuleListForm::LoadLog()
{
    m_log->Clear();
    const long long id = CurrentID();
    if (id <= 0)
        return;
    QueryGuard query = OpenSQL(LogisticRuleStore::LogQuery(m_kind, id));
    m_log->LoadRows(query.dataset());
}

// The key of the selected row converted to a number, or 0 when no row is selected.
long long TLogisticRuleListForm::CurrentID() const
{
    const int row = m_list->SelectedRow();
    return row < 0 ? 0 : std::stoll(m_list->KeyOf(row));
}

// Ticked rows take priority; only when none are ticked does the current row stand in, so deleting
// with no ticks removes just the highlighted rule.
std::vector<long long> TLogisticRuleListForm::SelectedIDs() const
{
    std::vector<long long> ids = LogisticRuleStore::ParseIds(m_list->CheckedKeys());
    if (ids.empty() && CurrentID() > 0)
        ids.push_back(CurrentID());
    return ids;
}

void TLogisticRuleListForm::btnSearchClick()
{
    Guarded([this] { LoadRules(); });
}

// The editor reads its choices and the rule while it is being built, so a failure there also ends
// in the warning box. The list reloads only on Accepted, keeping the saved key selected; a cancel
// leaves the list as it was, and the editor is destroyed when the lambda ends.
void TLogisticRuleListForm::RunEditor(long long id)
{
    Guarded([this, id] {
        std::unique_ptr<TLogisticRuleEditForm> editor = CreateEditor(id);
        if (ActiveInteraction().RunModal(*editor) != QDialog::Accepted)
            return;
        LoadRules(editor->SavedID());
    });
}

void TLogisticRuleListForm::btnNewClick()
{
    RunEditor(0);
}

void TLogisticRuleListForm::btnEditClick()
{
    // Editing needs a selected rule; a new rule goes through RunEditor(0) instead.
    const long long id = CurrentID();
    if (id <= 0) {
        ShowMessage("请先选择策略再进行操作！", "提示", MessageIcon::Information, this);
        return;
    }
    RunEditor(id);
}

void TLogisticRuleListForm::btnDeleteClick()
{
    // Collects the keys, asks for confirmation, deletes them in one batch and then reloads without
    // a kept key, so the selection returns to the first row.
    Guarded([this] {
        const std::vector<long long> ids = SelectedIDs();
        if (ids.empty()) {
            ShowMessage("请先选择策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定要删除选中的策略吗？", "请确认", this))
            return;
        LogisticRuleStore::Delete(m_kind, ids);
        LoadRules();
    });
}

void TLogisticRuleListForm::btnExportClick()
{
    Guarded([this] { m_list->Export(false); });
}

// The caption flips between "<<" while the text is shown and ">>" while it is hidden.
void TLogisticRuleListForm::btnLogicClick()
{
    const bool show = !m_logicText->isVisible();
    m_logicText->setVisible(show);
    m_logic->setText(U(show ? "匹配逻辑说明<<" : "匹配逻辑说明>>"));
}

} // namespace orva
