/*
 * Builds the staff directory window: a department tree on the left, a paged staff grid above a log
 * panel on the right, and a toolbar above both. Every listing goes through Reload, which resets
 * the pager when asked, counts the rows of the active condition and calls LoadPage; LoadPage
 * fetches one page of V_StaffList and then refreshes the log of the selected row. The active
 * condition is m_condition once a search has set it, otherwise the department and departed filter
 * built by StaffListStore; picking a department clears m_condition again. Handlers run their work
 * inside Guarded, so a thrown std::exception becomes a warning box instead of leaving the window.
 * FormShow must run after construction to restore the saved settings and load the first data; the
 * registrar at the end does this.
 */
#include "staff/form_stafflist.h"

#include "controls/blockedrowdelegate.h"
#include "controls/keydraglink.h"
#include "controls/listpager.h"
#include "data/pagedataparams.h"
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "session/rights.h"
#include "staff/form_deptedit.h"
#include "staff/form_stafflistedit.h"
#include "staff/staffliststore.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "orva/tablecache.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <charconv>
#include <exception>
#include <sstream>

namespace orva {

namespace {

// Shared by the row delegate and the legend label, so departed rows and the legend always show the
// same colour.
const QColor kDepartedColour(Qt::red);

QPushButton *Button(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    return button;
}

// Splits a comma list such as "1,4,7" into {1, 4, 7}. Each piece must be a whole integer: ",1"
// (empty piece) or "3a" throws OrvaError naming the piece. An empty string gives an empty vector,
// because the first getline already fails.
std::vector<long long> ParseIds(const std::string &keys)
{
    std::vector<long long> ids;
    std::stringstream stream(keys);
    std::string part;
    while (std::getline(stream, part, ',')) {
        long long id = 0;
        // The end check rejects trailing characters that from_chars alone would accept, such as
        // "12x" read as 12.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        if (error != std::errc() || end != part.data() + part.size())
            throw OrvaError("无效的员工编号：" + part);
        ids.push_back(id);
    }
    return ids;
}

// The select list: the layout's fields with the key and the departed flag the list always needs.
std::string FieldsWithKey(const std::string &layoutFields)
{
    // The key and departed flag lead, and layout fields are appended with empties and repeats of
    // those two skipped: "Name,StaffID,,Tel" gives "StaffID,bBlockUp,Name,Tel". OnCellText and the
    // key lookups depend on both fields being fetched.
    std::string fields = "StaffID,bBlockUp";
    std::stringstream stream(layoutFields);
    std::string field;
    while (std::getline(stream, field, ','))
        if (!field.empty() && field != "StaffID" && field != "bBlockUp")
            fields += "," + field;
    return fields;
}

} // namespace

TForm_StaffList::TForm_StaffList(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_StaffList");
    setWindowTitle(QStringLiteral("员工目录"));
    resize(980, 620);

    QPushButton *search = Button(this, "搜索", "btnSearch");
    QPushButton *refresh = Button(this, "刷新数据", "btnRefresh");
    QPushButton *selectAll = Button(this, "全部选中", "btnSelectAll");
    QPushButton *invert = Button(this, "反选", "btnInvert");
    QPushButton *exportButton = Button(this, "导出", "btnExport");
    exportButton->setToolTip(QStringLiteral("导出到Excel格式"));
    QPushButton *add = Button(this, "新建", "btnNew");
    QPushButton *edit = Button(this, "修改", "btnEdit");
    QPushButton *remove = Button(this, "删除", "btnDelete");
    m_searchField = new QComboBox(this);
    m_searchField->setObjectName("cbSearchField");
    m_searchField->addItems({QStringLiteral("按姓名（助记码）查询"), QStringLiteral("按备注查询"), QStringLiteral("模糊查询")});
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeyword");
    m_showDeparted = new QCheckBox(QStringLiteral("显示离职员工"), this);
    m_showDeparted->setObjectName("chkShowBlockUp");
    auto *legend = new QLabel(QStringLiteral("离职"), this);
    legend->setObjectName("lblBlockUpLegend");
    legend->setStyleSheet(QStringLiteral("color: %1").arg(kDepartedColour.name()));

    auto *tools = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_searchField, m_keyword, search, refresh, selectAll, invert,
                                                            exportButton, add, edit, remove, m_showDeparted, legend})
        tools->addWidget(widget);
    tools->addStretch(1);

    auto *deptPanel = new QWidget(this);
    deptPanel->setObjectName("pnlDept");
    auto *deptTitle = new QLabel(QStringLiteral("部门"), deptPanel);
    QPushButton *deptAdd = Button(deptPanel, "新建", "btnDeptNew");
    QPushButton *deptEdit = Button(deptPanel, "修改", "btnDeptEdit");
    QPushButton *deptRemove = Button(deptPanel, "删除", "btnDeptDelete");
    m_depts = new QTreeWidget(deptPanel);
    m_depts->setObjectName("tvDept");
    m_depts->setHeaderHidden(true);
    auto *deptButtons = new QHBoxLayout;
    deptButtons->addWidget(deptTitle);
    deptButtons->addStretch(1);
    for (QPushButton *button : {deptAdd, deptEdit, deptRemove})
        deptButtons->addWidget(button);
    auto *deptLayout = new QVBoxLayout(deptPanel);
    deptLayout->setContentsMargins(0, 0, 0, 0);
    deptLayout->addLayout(deptButtons);
    deptLayout->addWidget(m_depts, 1);

    m_view = new QTreeView(this);
    m_view->setObjectName("lvStaff");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_log = new QTreeWidget(this);
    m_log->setObjectName("lvLog");
    m_log->setRootIsDecorated(false);
    m_log->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("日志")});
    m_pager = new TListPager(this, true);

    auto *listPanel = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_view, 1);
    listLayout->addWidget(m_pager);
    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName("splitLog");
    m_split->addWidget(listPanel);
    m_split->addWidget(m_log);
    auto *sides = new QSplitter(Qt::Horizontal, this);
    sides->addWidget(deptPanel);
    sides->addWidget(m_split);
    sides->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(sides, 1);

    // Columns are fixed by SetColumns rather than generated from the data; the saved layout loaded
    // in FormShow decides which fields are fetched.
    TCommonListViewFlags flags;
    flags.autoColumns = false;
    m_list = std::make_unique<TCommonListView>(m_view, kGridType, flags);
    m_list->SetColumns({LayoutColumn("Name", "姓名", 90), LayoutColumn("JobNO", "工号", 80),
                        LayoutColumn("DeptName", "部门", 100),
                        LayoutColumn("Tel", "电话", 110), LayoutColumn("IDCardNO", "身份证号", 150),
                        LayoutColumn("Adr", "地址", 180),
                        LayoutColumn("PyCode", "助记码", 70), LayoutColumn("Remark", "备注", 160)});
    m_list->SetKeyField("StaffID");
    // Called for each cell as rows load; it only records departed members' keys and returns the
    // text unchanged. The set removes the repeats from one row's many cells, and LoadPage clears
    // it first so it holds just the current page.
    m_list->OnCellText = [this](const std::string &, const std::string &text, Dataset &row) {
        if (row.FieldByName("bBlockUp").AsInteger() == 1)
            m_departed.insert(row.FieldByName("StaffID").AsString());
        return text;
    };
    // Keeps the log panel in step with the selected row.
    m_list->OnSelectionChanged = [this] { Guarded([this] { LoadLog(); }); };
    // The delegate asks IsDeparted for each row it paints, so departed rows are drawn in
    // kDepartedColour.
    m_delegate = new TBlockedRowDelegate([this](int row) { return IsDeparted(row); }, kDepartedColour, this);
    m_view->setItemDelegate(m_delegate);
    // Dragging carries ChosenKeys under kDragMime; a drop on a department node calls MoveToDept,
    // wrapped in Guarded because MoveToDept can throw from CheckRight or ParseIds.
    m_drag = new TKeyDragLink(m_view, m_depts, kDragMime, [this] { return ChosenKeys(); },
                              [this](QTreeWidgetItem *node, const std::string &keys) {
                                  Guarded([&] { MoveToDept(node, keys); });
                              },
                              this);

    connect(search, &QPushButton::clicked, this, &TForm_StaffList::btnSearchClick);
    connect(m_keyword, &QLineEdit::returnPressed, this, &TForm_StaffList::btnSearchClick);
    // Refreshes the caches before rebuilding the department tree so the tree reads fresh data,
    // then lists from page one.
    connect(refresh, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            m_keyword->clear();
            StaffListStore::RefreshCaches();
            LoadDepts();
            Reload(true);
        });
    });
    connect(selectAll, &QPushButton::clicked, m_view, &QTreeView::selectAll);
    connect(invert, &QPushButton::clicked, this, &TForm_StaffList::InvertSelection);
    connect(exportButton, &QPushButton::clicked, this, &TForm_StaffList::btnExportClick);
    connect(add, &QPushButton::clicked, this, &TForm_StaffList::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_StaffList::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_StaffList::btnDeleteClick);
    connect(deptAdd, &QPushButton::clicked, this, &TForm_StaffList::btnDeptNewClick);
    connect(deptEdit, &QPushButton::clicked, this, &TForm_StaffList::btnDeptEditClick);
    connect(deptRemove, &QPushButton::clicked, this, &TForm_StaffList::btnDeptDeleteClick);
    connect(m_view, &QTreeView::doubleClicked, this, [this] { btnEditClick(); });
    // Persists the choice as "1" or "0" for FormShow and relists from page one.
    connect(m_showDeparted, &QCheckBox::toggled, this, [this](bool on) {
        Guarded([&] {
            SetLocalCfg("StaffList_ShowBlockupStaff", on ? "1" : "0");
            Reload(true);
        });
    });
    // LoadDepts blocks m_depts signals, so this runs only when the user picks a node, not when the
    // tree is rebuilt.
    connect(m_depts, &QTreeWidget::currentItemChanged, this, [this] {
        Guarded([this] {
            m_condition.clear(); // a department shows its members, not the last search
            Reload(true);
        });
    });
    // A page change loads that page only; the row count from the last Reload stays.
    connect(m_pager, &TListPager::PageChanged, this, [this] { Guarded([this] { LoadPage(); }); });
    // Saves the log panel height so FormShow can restore the split.
    connect(m_split, &QSplitter::splitterMoved, this, [this] {
        Guarded([this] { SetLocalCfg("StaffList_Bottom", std::to_string(m_log->height())); });
    });
}

TForm_StaffList::~TForm_StaffList()
{
    m_list.reset(); // before the view it serves
}

// Runs the action and shows any std::exception's text as a warning owned by this window; other
// exception types are not caught.
template <typename Action> void TForm_StaffList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Shows the text through the host's notice with the current application's title, or an empty title
// when there is none.
void TForm_StaffList::Notice(const std::string &text)
{
    Application *application = CurrentApplication();
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          "", "");
}

// Restores the saved settings, then loads data. The stored search field 1 to 3 maps to index 0 to
// 2, and larger values clamp to 2: a stored 5 selects index 2, an unset value selects index 0.
void TForm_StaffList::FormShow()
{
    // Kept one-based, so that an unset value reads as the first field.
    m_searchField->setCurrentIndex(std::min(GetPositiveLocalCfg("StaffList_SelIndex", 1) - 1, 2));
    m_pager->SetPageSize(GetPositiveLocalCfg("RowCount_StaffList", 100));
    // A saved log height applies only when positive, and the list pane keeps at least 100 pixels:
    // height 620 and bottom 200 give sizes {420, 200}.
    const int bottom = GetPositiveLocalCfg("StaffList_Bottom", 0);
    if (bottom > 0)
        m_split->setSizes({std::max(height() - bottom, 100), bottom});
    m_list->LoadLayout();
    {
        // Blocked so setting the saved state does not fire the toggled handler, which would write
        // the setting back and reload before the tree exists.
        const QSignalBlocker blocker(m_showDeparted);
        m_showDeparted->setChecked(GetLocalCfg("StaffList_ShowBlockupStaff") == "1");
    }
    // The tree must be filled before Reload, because the listing condition reads CurrentDeptId.
    LoadDepts();
    Reload(true);
}

// Remembers the current department before the tree is refilled, then reselects the root's child
// with the same id, falling back to the root. Only direct children of the root are searched, so a
// nested department falls back to the root. Signals stay blocked, so callers reload the list
// themselves.
void TForm_StaffList::LoadDepts()
{
    const QSignalBlocker blocker(m_depts);
    const long long current = CurrentDeptId();
    HostCache().FillTree(m_depts, "G_Cfg_Dept", 1, 1, "全部");
    QTreeWidgetItem *root = m_depts->topLevelItem(0);
    QTreeWidgetItem *chosen = root;
    for (int i = 0; root && i < root->childCount(); ++i)
        if (current >= 0 && root->child(i)->data(0, Qt::UserRole).toString() == QString::number(current))
            chosen = root->child(i);
    m_depts->setCurrentItem(chosen);
}

// Parses the current item's UserRole data as an integer; no current item, or data that is not a
// number, gives -1.
long long TForm_StaffList::CurrentDeptId() const
{
    const QTreeWidgetItem *item = m_depts->currentItem();
    const QString key = item ? item->data(0, Qt::UserRole).toString() : QString();
    bool ok = false;
    const long long id = key.toLongLong(&ok);
    return ok ? id : -1;
}

void TForm_StaffList::Reload(bool fromFirstPage)
{
    if (fromFirstPage)
        m_pager->Reset();
    const std::string condition =
        m_condition.empty() ? StaffListStore::ListCondition(CurrentDeptId(), m_showDeparted->isChecked()) : m_condition;
    // The pager gets the total count before the page loads so it can work out the page count for
    // the same condition.
    m_pager->SetRowCount(StaffListStore::CountRows(condition));
    LoadPage();
}

void TForm_StaffList::LoadPage()
{
    TPageDataParams params;
    params.table = "V_StaffList";
    params.keyField = "StaffID";
    params.fieldList = FieldsWithKey(m_list->FieldList());
    params.condition =
        m_condition.empty() ? StaffListStore::ListCondition(CurrentDeptId(), m_showDeparted->isChecked()) : m_condition;
    // Higher order positions are listed first.
    params.orderBy = "OrderPos DESC";
    // Cleared before the rows load, since OnCellText refills it from the new page's rows.
    m_departed.clear();
    m_list->Clear();
    m_list->LoadRows(params, m_pager->PageNo(), m_pager->PageSize());
    LoadLog();
}

bool TForm_StaffList::IsDeparted(int row) const
{
    // Bounds are checked because the delegate may ask about any row index.
    return row >= 0 && row < m_list->RowCount() && m_departed.count(m_list->KeyOf(row)) > 0;
}

// Clears the log, then fills it from StaffListStore::Log for the selected row's key; with no
// selected row the panel stays empty.
void TForm_StaffList::LoadLog()
{
    m_log->clear();
    const int row = m_list->SelectedRow();
    if (row < 0)
        return;
    long long id = 0;
    const std::string key = m_list->KeyOf(row);
    // The parse result is not checked: a key that is not a number leaves id at 0.
    std::from_chars(key.data(), key.data() + key.size(), id);
    for (const StaffLogLine &line : StaffListStore::Log(id))
        new QTreeWidgetItem(m_log, {QString::fromStdString(line.logTime), QString::fromStdString(line.operatorName),
                                    QString::fromStdString(line.detail)});
}

// Selected rows are sorted so keys follow row order: rows 4 and 1 with keys "9" and "3" give
// "3,9". Rows at or past RowCount are skipped, and with nothing selected the current row's key is
// used alone.
std::string TForm_StaffList::ChosenKeys() const
{
    std::string keys;
    if (QItemSelectionModel *selection = m_view->selectionModel()) {
        QModelIndexList rows = selection->selectedRows();
        std::sort(rows.begin(), rows.end());
        for (const QModelIndex &index : rows)
            if (index.row() < m_list->RowCount())
                keys += (keys.empty() ? "" : ",") + m_list->KeyOf(index.row());
    }
    if (keys.empty() && m_list->SelectedRow() >= 0)
        keys = m_list->KeyOf(m_list->SelectedRow());
    return keys;
}

void TForm_StaffList::InvertSelection()
{
    QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return;
    // Toggle with Rows flips whole rows, so selected rows become unselected and the rest selected.
    for (int row = 0; row < m_list->RowCount(); ++row)
        selection->select(m_view->model()->index(row, 0),
                          QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// An empty or blank keyword only shows a notice and focuses the box, leaving the current condition
// as it was.
void TForm_StaffList::btnSearchClick()
{
    Guarded([this] {
        const std::string keyword = m_keyword->text().trimmed().toStdString();
        if (keyword.empty()) {
            Notice("请输入有效的关键词！");
            m_keyword->setFocus();
            return;
        }
        const int field = m_searchField->currentIndex();
        m_condition = StaffListStore::SearchCondition(static_cast<StaffSearchField>(field), keyword,
                                                      m_showDeparted->isChecked());
        // Stored one-based, matching how FormShow reads it back.
        SetLocalCfg("StaffList_SelIndex", std::to_string(field + 1));
        Reload(true);
    });
}

void TForm_StaffList::btnNewClick()
{
    Guarded([this] {
        CheckRight(kRightStaffAdd, true);
        // A new member starts in the current department, or 0 when CurrentDeptId is -1;
        // Reload(false) then keeps the current page.
        std::unique_ptr<TForm_StaffListEdit> editor(TForm_StaffListEdit::ForNew(this, std::max(CurrentDeptId(), 0LL)));
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted) {
            StaffListStore::RefreshCaches();
            Reload(false);
        }
    });
}

void TForm_StaffList::btnEditClick()
{
    Guarded([this] {
        CheckRight(kRightStaffEdit, true);
        const int row = m_list->SelectedRow();
        if (row < 0) {
            Notice("请选择要修改的条目！");
            return;
        }
        const std::string key = m_list->KeyOf(row);
        // stoll throws on a key that is not a number, which Guarded reports; after saving only
        // this row and the log are refreshed, not the page.
        std::unique_ptr<TForm_StaffListEdit> editor(TForm_StaffListEdit::ForEdit(this, std::stoll(key)));
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted) {
            StaffListStore::RefreshCaches();
            m_list->RefreshRow(key);
            LoadLog();
        }
    });
}

// Confirms, then deletes only the members StaffListStore::Find still returns, and removes just
// their rows from the grid.
void TForm_StaffList::btnDeleteClick()
{
    Guarded([this] {
        CheckRight(kRightStaffDelete, true);
        const std::string keys = ChosenKeys();
        if (keys.empty()) {
            Notice("请选择要删除的条目！");
            return;
        }
        if (ActiveInteraction().MessageBox(this, MessageIcon::Question, MessageButtons::OkCancel, "请确认", "确定删除吗？")
            != MessageAnswer::Ok)
            return;
        std::vector<StaffRecord> members;
        for (long long id : ParseIds(keys))
            if (std::optional<StaffRecord> member = StaffListStore::Find(id))
                members.push_back(*member);
        StaffListStore::Delete(members);
        for (const StaffRecord &member : members) {
            const int row = m_list->FindRow(std::to_string(member.staffId));
            if (row >= 0)
                m_list->model()->RemoveRow(row);
        }
        StaffListStore::RefreshCaches();
        // The count drops by the members actually deleted rather than being queried again, so the
        // page is not reloaded: three keys with one already gone lower it by 2.
        m_pager->SetRowCount(m_pager->RowCount() - static_cast<long long>(members.size()));
        LoadLog();
    });
}

// Not guarded itself, so errors reach the caller; the drop callback wraps it. A missing node or
// one whose data is not an integer only gets a notice, and after the move the list reloads on the
// same page.
void TForm_StaffList::MoveToDept(QTreeWidgetItem *node, const std::string &keys)
{
    CheckRight(kRightStaffEdit, true);
    const QString key = node ? node->data(0, Qt::UserRole).toString() : QString();
    bool ok = false;
    const long long deptId = key.toLongLong(&ok);
    if (!ok) {
        Notice("请选择有效的部门！");
        return;
    }
    StaffListStore::Move(deptId, ParseIds(keys));
    StaffListStore::RefreshCaches();
    Reload(false);
}

void TForm_StaffList::btnDeptNewClick()
{
    Guarded([this] {
        CheckRight(kRightDeptAdd, true);
        std::unique_ptr<TForm_DeptEdit> editor(TForm_DeptEdit::ForNew(this));
        // Only the tree is rebuilt; with its signals blocked the staff list stays as it is.
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            LoadDepts();
    });
}

void TForm_StaffList::btnDeptEditClick()
{
    Guarded([this] {
        CheckRight(kRightDeptEdit, true);
        const long long deptId = CurrentDeptId();
        if (deptId < 0) {
            Notice("请选择有效的部门！");
            return;
        }
        std::unique_ptr<TForm_DeptEdit> editor(TForm_DeptEdit::ForEdit(this, deptId));
        // The list reloads as well as the tree, since member rows show the department name.
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted) {
            LoadDepts();
            Reload(false);
        }
    });
}

void TForm_StaffList::btnDeptDeleteClick()
{
    Guarded([this] {
        CheckRight(kRightDeptDelete, true);
        const long long deptId = CurrentDeptId();
        if (deptId < 0) {
            Notice("请选择有效的部门！");
            return;
        }
        // Refused while the department has members, checked before asking for confirmation.
        if (StaffListStore::DeptStaffCount(deptId) > 0) {
            Notice("部门下尚有员工，不能删除！");
            return;
        }
        if (!AskQuestion("确定删除吗？", "请确认", this))
            return;
        StaffListStore::DeleteDept(deptId);
        LoadDepts();
        // The deleted department cannot be reselected, so the tree falls back to the root and the
        // list restarts from page one.
        Reload(true);
    });
}

void TForm_StaffList::btnExportClick()
{
    Guarded([this] { m_list->Export(false); });
}

namespace {

// Closing the window frees it through WA_DeleteOnClose. If FormShow throws, the half-loaded form
// is deleted and the error rethrown, so the caller gets no widget.
const MenuFormRegistrar kRegistrar("TForm_StaffList", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_StaffList(request.owner);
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
