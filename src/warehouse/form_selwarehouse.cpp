/*
 * Runs a warehouse picker dialog: a search box, a list driven by TCommonListView over a QTreeView,
 * OK and Cancel, and in multiple choice also check-all and check-none buttons. The constructor
 * fixes the mode and the columns, and FormShow must run before the dialog is shown to load the
 * saved layout and the first rows. Each search reloads the rows through LoadWareHouses. That call
 * first saves the shown check marks into m_checked and then puts them back on the new rows, so
 * checks survive searches. btnOKClick turns m_checked, or the current row, into the
 * comma-separated id text that SelectWareHouseModal returns.
 */
#include "warehouse/form_selwarehouse.h"

#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Creates a push button owned by owner, with a UTF-8 caption and an object name.
QPushButton *Button(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    return button;
}

} // namespace

// ReadSelWareHouseMode folds the host's mode bits and the multi-select flag into m_mode before the
// body runs, so the layout below can branch on it.
TForm_selWareHouse::TForm_selWareHouse(QWidget *owner, std::int32_t mode, bool multiSelect)
    : QDialog(owner), m_mode(ReadSelWareHouseMode(mode, multiSelect))
{
    setObjectName("TForm_selWareHouse");
    setWindowTitle(QStringLiteral("选择仓库"));
    resize(520, 420);

    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    m_search->setPlaceholderText(QStringLiteral("仓库编号、名称或备注"));
    QPushButton *search = Button(this, "查询", "btnSearch");
    m_view = new QTreeView(this);
    m_view->setObjectName("lvWareHouse");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection even in multiple choice: several warehouses are picked through the check
    // marks, and the selection only marks the current row.
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPushButton *ok = Button(this, "确定", "btnOK");
    ok->setDefault(true);
    QPushButton *cancel = Button(this, "取消", "btnCancel");

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(search);
    auto *buttons = new QHBoxLayout;
    if (m_mode.multiSelect) {
        QPushButton *all = Button(this, "全选", "btnCheckAll");
        QPushButton *none = Button(this, "全不选", "btnCheckNone");
        // Checks only the rows now shown; ids hidden by a search keep whatever state m_checked
        // holds for them.
        connect(all, &QPushButton::clicked, this, [this] { m_list->CheckAll(true); });
        // m_checked is emptied as well, because KeepChecks only updates shown rows: ids checked on
        // rows hidden by a search would otherwise stay and come back at OK.
        connect(none, &QPushButton::clicked, this, [this] {
            m_list->CheckAll(false);
            m_checked.clear();
        });
        buttons->addWidget(all);
        buttons->addWidget(none);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    TCommonListViewFlags flags;
    flags.autoColumns = m_mode.multiSelect; // the check mark column
    flags.exportMenu = false;
    // Single and multiple choice keep layouts of their own: only the latter has the mark column.
    m_list = std::make_unique<TCommonListView>(m_view, m_mode.multiSelect ? "选择仓库(多选)" : "选择仓库", flags);
    std::vector<TGridLayoutColumn> columns;
    if (m_mode.multiSelect)
        columns.push_back(LayoutColumn(kMarkField, "选择", 40));
    for (const TGridLayoutColumn &column :
         {LayoutColumn("WareHouseNO", "仓库编号", 90), LayoutColumn("WareHouseName", "仓库名称", 140),
          LayoutColumn("Remark", "备注", 160),
          LayoutColumn("BlockUpState", "状态", 50)})
        columns.push_back(column);
    m_list->SetColumns(columns);
    // Each row's key is its WareHouseID as text; KeepChecks, LoadWareHouses and btnOKClick parse
    // it back as an integer.
    m_list->SetKeyField("WareHouseID");

    connect(search, &QPushButton::clicked, this, &TForm_selWareHouse::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TForm_selWareHouse::btnSearchClick);
    connect(ok, &QPushButton::clicked, this, &TForm_selWareHouse::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &QTreeView::doubleClicked, this, &TForm_selWareHouse::lvWareHouseDoubleClicked);
}

TForm_selWareHouse::~TForm_selWareHouse()
{
    m_list.reset(); // before the view it serves
}

// Exceptions from the query pass to the caller, before any modal loop has started.
void TForm_selWareHouse::FormShow()
{
    m_list->LoadLayout();
    LoadWareHouses();
}

// Only the shown rows are touched, so an id hidden by the current search keeps its earlier state
// in m_checked.
void TForm_selWareHouse::KeepChecks()
{
    for (int row = 0; row < m_list->RowCount(); ++row) {
        const long long id = std::stoll(m_list->KeyOf(row));
        if (m_list->IsChecked(row))
            m_checked.insert(id);
        else
            m_checked.erase(id);
    }
}

void TForm_selWareHouse::LoadWareHouses()
{
    // Saves the marks of the old rows before Clear discards them.
    if (m_mode.multiSelect)
        KeepChecks();
    // The query runs before the list is cleared, so a failing query leaves the shown rows in
    // place.
    QueryGuard query = OpenSQL(SelWareHouseQuery(m_mode.includeBlockedUp, m_keyword));
    m_list->Clear();
    m_list->LoadRows(query.dataset());
    if (m_mode.multiSelect) {
        for (int row = 0; row < m_list->RowCount(); ++row)
            m_list->SetChecked(row, m_checked.count(std::stoll(m_list->KeyOf(row))) > 0);
    }
    // Row 0 becomes current so OK and Enter work without a click; with no rows nothing is current
    // and OK asks the operator to pick one first.
    if (m_list->RowCount() > 0)
        m_view->setCurrentIndex(m_view->model()->index(0, 0));
}

void TForm_selWareHouse::btnSearchClick()
{
    // The trimmed keyword is kept in m_keyword for the query; an empty one is passed on as it is.
    m_keyword = m_search->text().trimmed().toStdString();
    try {
        LoadWareHouses();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_selWareHouse::btnOKClick()
{
    std::string ids;
    if (m_mode.multiSelect) {
        KeepChecks();
        // std::set iterates in ascending order, so checks on ids 4 and 1 give "1,4".
        for (long long id : m_checked)
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    // Single choice, or multiple choice with nothing checked, falls back to the current row.
    if (ids.empty()) {
        const int row = m_list->SelectedRow();
        if (row < 0) {
            ShowMessage(kPickFirst, "提示", MessageIcon::Information, this);
            return;
        }
        ids = m_list->KeyOf(row);
    }
    m_selectedIDs = ids;
    accept();
}

void TForm_selWareHouse::lvWareHouseDoubleClicked(const QModelIndex &index)
{
    // In multiple choice a double click only checks; OK confirms.
    if (!m_mode.multiSelect && index.isValid() && index.row() < m_list->RowCount())
        btnOKClick();
}

// FormShow runs before the modal loop, so a load failure throws out of this function instead of
// showing an empty dialog.
std::string SelectWareHouseModal(QWidget *owner, std::int32_t mode, bool multiSelect)
{
    TForm_selWareHouse form(owner, mode, multiSelect);
    form.FormShow();
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return {};
    return form.SelectedIDs();
}

} // namespace orva
