/*
 * Lists batch stock schemes and changes them: a TCommonListView keyed on ItemID sits above a log
 * tab in a vertical splitter, with a status line counting rows and checks. Search reloads the
 * rows, then refreshes the log and the status; a selection change loads the log of the selected
 * scheme. New and edit open TfrmBatchStockSchemeEdit modally, while delete, enable and disable act
 * on checked rows only. FormShow restores the stored search kind and runs the first search, and
 * has to run before use.
 */
#include "traderules/frmbatchstockscheme.h"

#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "traderules/batchstockschemestore.h"
#include "traderules/frmbatchstockschemeedit.h"
#include "ui/interaction.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Decodes a UTF-8 literal for captions and messages.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Makes a named button and appends it to the toolbar row.
QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

} // namespace

// Static text that the help link shows in a message box.
const char *TfrmBatchStockScheme::HelpText()
{
    return "批次匹配策略适用于销售出库、其他出库、调拨出库和采购退货：出库单据满足策略的匹配条件时，按策略的批次属性和排序方式依次分配批次；"
           "同时满足多个策略时，优先级数字越大越先生效；停用的策略不生效。\n"
           "销售出库在订单审核或发货时分配批次（由系统设置决定）。\n"
           "没有满足条件的策略时，按“先到期先出+先进先出”分配。";
}

TfrmBatchStockScheme::TfrmBatchStockScheme(QWidget *owner) : QWidget(owner)
{
    setObjectName("TfrmBatchStockScheme");
    setWindowTitle(U("批次匹配策略"));
    resize(980, 600);

    auto *tools = new QHBoxLayout;
    QPushButton *create = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *exportList = Button(this, tools, "btnExport", "导出");
    QPushButton *refresh = Button(this, tools, "btnRefresh", "刷新");
    QPushButton *checkAll = Button(this, tools, "btnCheckAll", "全部选中");
    QPushButton *invert = Button(this, tools, "btnInvert", "反选");
    tools->addSpacing(16);
    cbbSearchKind = new QComboBox(this);
    cbbSearchKind->setObjectName("cbbSearchKind");
    cbbSearchKind->addItem(U("按策略名称查询"));
    // Index 0 searches by name and index 1 shows all; FormShow and Search depend on this order.
    cbbSearchKind->addItem(U("显示全部"));
    tools->addWidget(cbbSearchKind);
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName("edtKeyword");
    tools->addWidget(edtKeyword, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    auto *help = new QLabel("<a href=\"help\">" + U("策略生效情况说明") + "</a>", this);
    help->setObjectName("lblHelp");
    tools->addWidget(help);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    lvScheme = new QTreeView(splitter);
    lvScheme->setObjectName("lvScheme");
    m_list = std::make_unique<TCommonListView>(lvScheme, "批次匹配策略");
    m_list->SetKeyField("ItemID");
    m_list->SetColumns({LayoutColumn("ItemName", "策略名称", 160), LayoutColumn("BlockUpText", "停用", 40),
                        LayoutColumn("AllotText", "分配设置", 300), LayoutColumn("ConditionsList", "匹配条件", 220),
                        LayoutColumn("PRI", "优先级", 60), LayoutColumn("Remark", "备注", 160)});
    m_list->ExportInfo().exportName = "批次匹配策略";
    auto *tabs = new QTabWidget(splitter);
    tabs->setObjectName("pcBottom");
    // Created without a parent; addTab below makes the tab widget its owner.
    lvLog = new QTreeView;
    lvLog->setObjectName("lvLog");
    // The log list is built with autoColumns off and takes only the three columns set below.
    m_log = std::make_unique<TCommonListView>(lvLog, "批次匹配策略日志", TCommonListViewFlags{.autoColumns = false});
    m_log->SetColumns({LayoutColumn("LogTime", "时间", 150), LayoutColumn("LogDetail", "事件", 600),
                       LayoutColumn("Operator", "操作员", 100)});
    tabs->addTab(lvLog, U("日志"));
    // The list gets three parts of the splitter height for each part the log gets.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    lblCurrent = new QLabel(this);
    lblCurrent->setObjectName("lblCurrent");
    lblTotal = new QLabel(this);
    lblTotal->setObjectName("lblTotal");
    auto *status = new QHBoxLayout;
    status->addWidget(lblCurrent);
    status->addSpacing(24);
    status->addWidget(lblTotal);
    status->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    layout->addLayout(status);

    QMenu *menu = m_list->PopupMenu();
    // QList::value gives nullptr on an empty menu, and insertAction then appends. Each insert goes
    // before the old first action, so the menu reads 刷新, 启用, 停用, the separator, then the list's
    // own entries.
    QAction *first = menu->actions().value(0);
    auto add = [&](const char *name, const char *caption, auto slot) {
        auto *action = new QAction(U(caption), menu);
        action->setObjectName(name);
        menu->insertAction(first, action);
        connect(action, &QAction::triggered, this, slot);
    };
    add("actRefresh", "刷新", [this] { Guarded([this] { Search(); }); });
    // SetBlockUp does its own guarding, so these two need no Guarded.
    add("actEnable", "启用", [this] { SetBlockUp(false); });
    add("actDisable", "停用", [this] { SetBlockUp(true); });
    menu->insertSeparator(first);

    connect(create, &QPushButton::clicked, this, &TfrmBatchStockScheme::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TfrmBatchStockScheme::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmBatchStockScheme::btnDeleteClick);
    connect(exportList, &QPushButton::clicked, this, [this] { Guarded([this] { m_list->Export(false); }); });
    connect(refresh, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
    // The status line is redrawn after the check marks change.
    connect(checkAll, &QPushButton::clicked, this, [this] {
        m_list->CheckAll(true);
        UpdateStatus();
    });
    connect(invert, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < m_list->RowCount(); ++row)
            m_list->SetChecked(row, !m_list->IsChecked(row));
        UpdateStatus();
    });
    connect(search, &QPushButton::clicked, this, &TfrmBatchStockScheme::btnSearchClick);
    connect(edtKeyword, &QLineEdit::returnPressed, this, &TfrmBatchStockScheme::btnSearchClick);
    connect(cbbSearchKind, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { SetLocalCfg(kSearchSetting, std::to_string(index)); }); });
    connect(help, &QLabel::linkActivated, this, [this] { ShowMessage(HelpText(), "策略生效情况说明", MessageIcon::Information, this); });
    connect(lvScheme, &QTreeView::doubleClicked, this, &TfrmBatchStockScheme::btnEditClick);
    // The log is loaded inside Guarded, so a failure there still lets the status line update.
    m_list->OnSelectionChanged = [this] {
        Guarded([this] { ShowLog(); });
        UpdateStatus();
    };
}

TfrmBatchStockScheme::~TfrmBatchStockScheme()
{
    // Both helpers are destroyed before the tree views they were built on.
    m_list.reset();
    m_log.reset();
}

// Shows any std::exception from the action as a warning; other exception types pass through.
template <typename Action> void TfrmBatchStockScheme::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TfrmBatchStockScheme::FormShow()
{
    const std::string stored = GetLocalCfg(kSearchSetting);
    cbbSearchKind->blockSignals(true);
    // Only "0" restores the by-name search; anything else, empty included, shows all.
    cbbSearchKind->setCurrentIndex(stored == "0" ? 0 : 1);
    cbbSearchKind->blockSignals(false);
    m_list->LoadLayout();
    // Unlike the split rule list, the first load already uses the restored kind and the keyword.
    Search();
}

void TfrmBatchStockScheme::Search()
{
    // Searches by name only with kind 0 and a non-blank keyword; kind 0 with a blank keyword lists
    // all.
    const bool byName = cbbSearchKind->currentIndex() == 0 && !edtKeyword->text().trimmed().isEmpty();
    m_list->LoadRows(BatchStockSchemeStore::ListSql(byName, edtKeyword->text().trimmed().toStdString()));
    // The reload can change the selection, so the log and status are refreshed here.
    ShowLog();
    UpdateStatus();
}

void TfrmBatchStockScheme::btnSearchClick()
{
    Guarded([this] { Search(); });
}

void TfrmBatchStockScheme::ShowLog()
{
    const int row = m_list->SelectedRow();
    // Without a selected row the log is emptied.
    if (row < 0) {
        m_log->Clear();
        return;
    }
    m_log->LoadRows(BatchStockSchemeStore::LogSql(std::stoll(m_list->KeyOf(row))));
}

void TfrmBatchStockScheme::UpdateStatus()
{
    int checked = 0;
    for (int row = 0; row < m_list->RowCount(); ++row)
        checked += m_list->IsChecked(row) ? 1 : 0;
    // With nothing selected SelectedRow is -1, so the text shows 0. With row index 4 selected and
    // two rows checked it reads 当前第：5条；已勾选：2条.
    lblCurrent->setText(QString::fromStdString("当前第：" + std::to_string(m_list->SelectedRow() + 1) + "条；已勾选："
                                               + std::to_string(checked) + "条"));
    lblTotal->setText(QString::fromStdString("当前总数量：" + std::to_string(m_list->RowCount()) + "条"));
}

// Only checked rows count here; the current row is added by btnEditClick alone.
std::vector<long long> TfrmBatchStockScheme::CheckedSchemes() const
{
    std::vector<long long> ids;
    for (int row = 0; row < m_list->RowCount(); ++row)
        if (m_list->IsChecked(row))
            ids.push_back(std::stoll(m_list->KeyOf(row)));
    return ids;
}

void TfrmBatchStockScheme::btnNewClick()
{
    Guarded([this] {
        TfrmBatchStockSchemeEdit editor(this, 0);
        ActiveInteraction().RunModal(editor);
        if (editor.SavedID() != 0)
            Search();
    });
}

void TfrmBatchStockScheme::btnEditClick()
{
    Guarded([this] {
        std::vector<long long> ids = CheckedSchemes();
        // Edit falls back to the selected row when nothing is checked, then insists on exactly one
        // scheme.
        if (ids.empty() && m_list->SelectedRow() >= 0)
            ids.push_back(std::stoll(m_list->KeyOf(m_list->SelectedRow())));
        if (ids.empty()) {
            ShowMessage("请先选中批次策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        if (ids.size() > 1) {
            ShowMessage("暂不支持批量修改！", "提示", MessageIcon::Information, this);
            return;
        }
        TfrmBatchStockSchemeEdit editor(this, ids.front());
        ActiveInteraction().RunModal(editor);
        if (editor.SavedID() != 0)
            Search();
    });
}

void TfrmBatchStockScheme::btnDeleteClick()
{
    Guarded([this] {
        // Delete uses checked rows only and goes ahead without a confirmation question.
        const std::vector<long long> ids = CheckedSchemes();
        if (ids.empty()) {
            ShowMessage("请先选择批次策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        BatchStockSchemeStore::Delete(ids);
        Search();
    });
}

void TfrmBatchStockScheme::SetBlockUp(bool blockUp)
{
    // Captures blockUp by reference; Guarded runs the lambda at once, while blockUp is still in
    // scope.
    Guarded([&] {
        const std::vector<long long> ids = CheckedSchemes();
        if (ids.empty()) {
            ShowMessage("请先选择批次策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        // The flag is written for all checked schemes, and the list is reloaded to show it.
        BatchStockSchemeStore::SetBlockUp(ids, blockUp);
        Search();
    });
}

namespace {

// Registers the form under its class name; each request builds a new window that frees itself when
// closed.
const MenuFormRegistrar kRegistrar("TfrmBatchStockScheme", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TfrmBatchStockScheme(request.owner);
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

} // namespace orva
