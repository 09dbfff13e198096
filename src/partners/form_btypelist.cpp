/*
 * Implements the window that browses other business units, with a class tree on the left, a paged
 * unit list on the right, and a toolbar that searches, adds, edits, deletes and exports. Every
 * refresh goes through Reload, which counts rows for the filter built by Condition and then calls
 * LoadPage to fetch one page through TCommonListView. Condition joins the store's class and
 * blocked-unit filter with the last search clause kept in m_searchClause. While rows load,
 * OnCellText records the keys of blocked units in m_blocked, which the row delegate consults to
 * grey them out. Handlers run inside Guarded so exceptions become warning boxes, and FormShow must
 * run once after construction to restore local settings, fill the tree and load the first page.
 */
#include "partners/form_btypelist.h"

#include "controls/blockedrowdelegate.h"
#include "controls/keydraglink.h"
#include "controls/listpager.h"
#include "data/pagedataparams.h"
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "listview/layoutcolumn.h"
#include "listview/pagerowcountdialog.h"
#include "partners/form_btypeclassedit.h"
#include "partners/form_btypelistedit.h"
#include "session/formregistry.h"
#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "session/rights.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "orva/tablecache.h"
#include "ui/interaction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <charconv>
#include <exception>
#include <optional>
#include <sstream>

namespace orva {

namespace {

// The same grey is used for blocked rows and for the legend label, so the two always match.
const QColor kBlockedColour(Qt::gray);
// This is the UserRole value of the extra "未分类" tree node. CurrentNode and MoveToClass compare
// against it to tell that node apart from real numeric class ids.
constexpr const char *kUnclassifiedKey = "unclassified";

QPushButton *Button(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    return button;
}

// Splits a comma-joined key string, as built by ChosenKeys, into ids: "12,7" gives {12, 7}. Any
// part that is not wholly a number, such as the empty middle part of "12,,7", throws OrvaError
// naming it. An empty input yields no ids.
std::vector<long long> ParseIds(const std::string &keys)
{
    std::vector<long long> ids;
    std::stringstream stream(keys);
    std::string part;
    while (std::getline(stream, part, ',')) {
        long long id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        if (error != std::errc() || end != part.data() + part.size())
            throw OrvaError("无效的单位编号：" + part);
        ids.push_back(id);
    }
    return ids;
}

// Puts bTypeID, bBlockUp and Name first and then appends the layout's other non-empty fields in
// their order. For example, "Tel,Name,,Adr" becomes "bTypeID,bBlockUp,Name,Tel,Adr". The key and
// the block flag are needed even when the layout hides them, because KeyOf and OnCellText read
// them.
std::string FieldsWithKey(const std::string &layoutFields)
{
    std::string fields = "bTypeID,bBlockUp,Name";
    std::stringstream stream(layoutFields);
    std::string field;
    while (std::getline(stream, field, ','))
        if (!field.empty() && field != "bTypeID" && field != "bBlockUp" && field != "Name")
            fields += "," + field;
    return fields;
}

} // namespace

TForm_bTypeList::TForm_bTypeList(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_bTypeList");
    setWindowTitle(QStringLiteral("其它往来单位"));
    resize(980, 620);

    m_searchMode = new QComboBox(this);
    m_searchMode->setObjectName("cbSearchMode");
    m_searchMode->addItems({QStringLiteral("按名称（助记码）查询"), QStringLiteral("按备注查询"), QStringLiteral("模糊查询"),
                            QStringLiteral("显示全部")});
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeyword");
    QPushButton *search = Button(this, "搜索", "btnSearch");
    QPushButton *refresh = Button(this, "刷新数据", "btnRefresh");
    QPushButton *exportButton = Button(this, "导出", "btnExport");
    QPushButton *add = Button(this, "新建", "btnNew");
    QPushButton *edit = Button(this, "修改", "btnEdit");
    QPushButton *remove = Button(this, "删除", "btnDelete");
    m_showBlocked = new QCheckBox(QStringLiteral("显示停用其它往来单位"), this);
    m_showBlocked->setObjectName("chkShowBlockUp");
    auto *legend = new QLabel(QStringLiteral("停用"), this);
    legend->setObjectName("lblBlockUpLegend");
    legend->setStyleSheet(QStringLiteral("color: %1").arg(kBlockedColour.name()));
    auto *tools = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_searchMode, m_keyword, search, refresh, exportButton, add,
                                                            edit, remove, m_showBlocked, legend})
        tools->addWidget(widget);
    tools->addStretch(1);

    auto *classPanel = new QWidget(this);
    QPushButton *classAdd = Button(classPanel, "新建", "btnClassNew");
    QPushButton *classEdit = Button(classPanel, "修改", "btnClassEdit");
    QPushButton *classRemove = Button(classPanel, "删除", "btnClassDelete");
    m_classes = new QTreeWidget(classPanel);
    m_classes->setObjectName("tvClass");
    m_classes->setHeaderHidden(true);
    auto *classButtons = new QHBoxLayout;
    classButtons->addWidget(new QLabel(QStringLiteral("分类"), classPanel));
    classButtons->addStretch(1);
    for (QPushButton *button : {classAdd, classEdit, classRemove})
        classButtons->addWidget(button);
    auto *classLayout = new QVBoxLayout(classPanel);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->addLayout(classButtons);
    classLayout->addWidget(m_classes, 1);

    m_view = new QTreeView(this);
    m_view->setObjectName("lvbType");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pager = new TListPager(this, false);
    auto *listPanel = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_view, 1);
    listLayout->addWidget(m_pager);
    auto *sides = new QSplitter(Qt::Horizontal, this);
    sides->addWidget(classPanel);
    sides->addWidget(listPanel);
    sides->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(sides, 1);

    TCommonListViewFlags flags;
    flags.autoColumns = false;
    m_list = std::make_unique<TCommonListView>(m_view, kGridType, flags);
    m_list->SetColumns({LayoutColumn("Name", "名称", 160), LayoutColumn("LinkMan", "联系人", 90),
                        LayoutColumn("Tel", "联系电话", 110),
                        LayoutColumn("Adr", "通讯地址", 200), LayoutColumn("PyCode", "助记码", 80),
                        LayoutColumn("Remark", "备注", 160)});
    m_list->SetKeyField("bTypeID");
    // Runs for each cell as rows load. It returns the text unchanged and only notes the keys whose
    // bBlockUp is 1. Because LoadPage clears m_blocked first, the set holds keys of the shown page
    // only.
    m_list->OnCellText = [this](const std::string &, const std::string &text, Dataset &row) {
        if (row.FieldByName("bBlockUp").AsInteger() == 1)
            m_blocked.insert(row.FieldByName("bTypeID").AsString());
        return text;
    };
    // The delegate is given IsBlocked as its per-row test and kBlockedColour as the colour for
    // rows that pass it.
    m_view->setItemDelegate(new TBlockedRowDelegate([this](int row) { return IsBlocked(row); }, kBlockedColour, this));
    // The link gets ChosenKeys as the source of the dragged keys and a drop handler that calls
    // MoveToClass for the target node. MoveToClass can throw, so it runs under Guarded.
    m_drag = new TKeyDragLink(m_view, m_classes, kDragMime, [this] { return ChosenKeys(); },
                              [this](QTreeWidgetItem *node, const std::string &keys) {
                                  Guarded([&] { MoveToClass(node, keys); });
                              },
                              this);

    // Rows per page, kept per workstation like the search mode.
    QAction *pageRows = m_list->PopupMenu()->addAction(QStringLiteral("配置页行数"));
    pageRows->setObjectName("actPageRowCount");
    connect(pageRows, &QAction::triggered, this, &TForm_bTypeList::PageRowCountClick);
    connect(search, &QPushButton::clicked, this, &TForm_bTypeList::btnSearchClick);
    connect(m_keyword, &QLineEdit::returnPressed, this, &TForm_bTypeList::btnSearchClick);
    connect(refresh, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // Refresh drops the search clause and refreshes the cached class table before
            // rebuilding the tree. Classes added elsewhere then appear, and the list shows the
            // whole chosen class again.
            m_searchClause.clear();
            HostCache().Refresh("G_Cfg_bTypeClass");
            LoadClasses();
            Reload(true);
        });
    });
    connect(exportButton, &QPushButton::clicked, this, &TForm_bTypeList::btnExportClick);
    connect(add, &QPushButton::clicked, this, &TForm_bTypeList::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_bTypeList::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_bTypeList::btnDeleteClick);
    connect(classAdd, &QPushButton::clicked, this, &TForm_bTypeList::btnClassNewClick);
    connect(classEdit, &QPushButton::clicked, this, &TForm_bTypeList::btnClassEditClick);
    connect(classRemove, &QPushButton::clicked, this, &TForm_bTypeList::btnClassDeleteClick);
    connect(m_view, &QTreeView::doubleClicked, this, [this] { btnEditClick(); });
    connect(m_showBlocked, &QCheckBox::toggled, this, [this](bool on) {
        Guarded([&] {
            // The choice is stored per workstation before reloading, so FormShow restores it next
            // time.
            SetLocalCfg("bTypeList_ShowBlockupbType", on ? "1" : "0");
            Reload(true);
        });
    });
    // Any change of class node restarts from page 1. LoadClasses blocks this signal while
    // rebuilding, so callers that rebuild the tree call Reload themselves when they need it.
    connect(m_classes, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { Reload(true); }); });
    // A page change keeps the current row count and fetches only the new page.
    connect(m_pager, &TListPager::PageChanged, this, [this] { Guarded([this] { LoadPage(); }); });
}

TForm_bTypeList::~TForm_bTypeList()
{
    m_list.reset();
}

// Runs the action and turns any std::exception into a warning box owned by this window. Exceptions
// not derived from std::exception still propagate.
template <typename Action> void TForm_bTypeList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_bTypeList::Notice(const std::string &text)
{
    Application *application = CurrentApplication();
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          "", "");
}

void TForm_bTypeList::FormShow()
{
    // The stored index is 1-based, with 1 as the default. It is mapped to 0-based and capped at 3
    // ("显示全部"), so a stored 7 selects the last mode.
    m_searchMode->setCurrentIndex(std::min(GetPositiveLocalCfg("bTypeList_SelIndex", 1) - 1, 3));
    m_pager->SetPageSize(GetPositiveLocalCfg("RowCount_bTypeList", 100));
    m_list->LoadLayout();
    {
        // The signal is blocked so that restoring the checkbox neither stores the setting again
        // nor reloads before the tree is filled.
        const QSignalBlocker blocker(m_showBlocked);
        m_showBlocked->setChecked(GetLocalCfg("bTypeList_ShowBlockupbType") == "1");
    }
    LoadClasses();
    Reload(true);
}

void TForm_bTypeList::PageRowCountClick()
{
    Guarded([this] {
        // Cancelling the dialog leaves both the page size and the stored setting untouched.
        const std::optional<int> rows = AskPageRowCount(this, m_pager->PageSize());
        if (!rows)
            return;
        m_pager->SetPageSize(*rows);
        SetLocalCfg("RowCount_bTypeList", std::to_string(*rows));
        Reload(true);
    });
}

void TForm_bTypeList::LoadClasses()
{
    // Signals are blocked so that rebuilding the tree does not fire currentItemChanged and reload
    // the list midway.
    const QSignalBlocker blocker(m_classes);
    // The current node's key is saved before FillTree replaces the items, so the same class can be
    // chosen again afterwards.
    const QTreeWidgetItem *was = m_classes->currentItem();
    const QString current = was ? was->data(0, Qt::UserRole).toString() : QString();
    HostCache().FillTree(m_classes, "G_Cfg_bTypeClass", 1, 1, "全部");
    QTreeWidgetItem *root = m_classes->topLevelItem(0);
    // "未分类" is appended as the last child of the first top-level item, using the fixed key instead
    // of a class id.
    auto *unclassified = new QTreeWidgetItem(root, QStringList(QStringLiteral("未分类")));
    unclassified->setData(0, Qt::UserRole, QString::fromUtf8(kUnclassifiedKey));
    // Only the root's direct children are searched. An empty key, or a key not found among them
    // (for example a deleted class), falls back to the root.
    QTreeWidgetItem *chosen = root;
    for (int i = 0; i < root->childCount(); ++i)
        if (!current.isEmpty() && root->child(i)->data(0, Qt::UserRole).toString() == current)
            chosen = root->child(i);
    m_classes->setCurrentItem(chosen);
}

// Maps the chosen node's key to a filter node. The unclassified key gives Unclassified, a numeric
// key gives that class id, and anything else, such as a non-numeric key or no selection, gives a
// default-constructed BTypeClassNode.
BTypeClassNode TForm_bTypeList::CurrentNode() const
{
    const QTreeWidgetItem *item = m_classes->currentItem();
    const QString key = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (key == QString::fromUtf8(kUnclassifiedKey))
        return {BTypeClassNode::Unclassified, 0};
    bool ok = false;
    const long long id = key.toLongLong(&ok);
    return ok ? BTypeClassNode{BTypeClassNode::Class, id} : BTypeClassNode{};
}

std::string TForm_bTypeList::Condition() const
{
    // Any stored search clause is appended with "and", so search results stay confined to the
    // chosen class and the blocked-unit setting.
    std::string condition = BTypeListStore::ListCondition(CurrentNode(), m_showBlocked->isChecked());
    if (!m_searchClause.empty())
        condition += " and " + m_searchClause;
    return condition;
}

// Counts rows first so the pager knows the total, then fetches the current page. Without
// fromFirstPage the pager keeps its page, which is why saves and moves pass false.
void TForm_bTypeList::Reload(bool fromFirstPage)
{
    if (fromFirstPage)
        m_pager->Reset();
    m_pager->SetRowCount(BTypeListStore::CountRows(Condition()));
    LoadPage();
}

void TForm_bTypeList::LoadPage()
{
    TPageDataParams params;
    params.table = "G_Cfg_bTypeList";
    params.keyField = "bTypeID";
    params.fieldList = FieldsWithKey(m_list->FieldList());
    params.condition = Condition();
    // Rows are ordered by id descending, so the highest ids come first.
    params.orderBy = "bTypeID desc";
    // m_blocked is cleared together with the rows, because OnCellText refills it for this page
    // only.
    m_blocked.clear();
    m_list->Clear();
    m_list->LoadRows(params, m_pager->PageNo(), m_pager->PageSize());
}

bool TForm_bTypeList::IsBlocked(int row) const
{
    // Rows outside the loaded range count as not blocked.
    return row >= 0 && row < m_list->RowCount() && m_blocked.count(m_list->KeyOf(row)) > 0;
}

// Joins the keys of all selected rows in row order with commas: selected rows 4 and 1 give
// "key-of-1,key-of-4". Rows past RowCount are skipped. With no selected rows it falls back to the
// list's selected row, and it returns an empty string when there is neither.
std::string TForm_bTypeList::ChosenKeys() const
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

void TForm_bTypeList::btnSearchClick()
{
    Guarded([this] {
        // The combo index is cast straight to BTypeSearchMode, so the combo's item order must
        // match that enum.
        const auto mode = static_cast<BTypeSearchMode>(m_searchMode->currentIndex());
        const std::string keyword = m_keyword->text().trimmed().toStdString();
        // Only the "显示全部" mode may run with an empty keyword.
        if (keyword.empty() && mode != BTypeSearchMode::All) {
            Notice("请输入有效的关键词！");
            m_keyword->setFocus();
            return;
        }
        m_searchClause = BTypeListStore::SearchClause(mode, keyword);
        // The index is stored 1-based, matching what FormShow reads back.
        SetLocalCfg("bTypeList_SelIndex", std::to_string(m_searchMode->currentIndex() + 1));
        Reload(true);
    });
}

void TForm_bTypeList::btnNewClick()
{
    Guarded([this] {
        CheckRight(kRightAdd, true);
        const BTypeClassNode node = CurrentNode();
        std::unique_ptr<TForm_bTypeListEdit> editor(
            TForm_bTypeListEdit::ForNew(this, node.kind == BTypeClassNode::Class ? node.classId : 0));
        // Reloads without going back to page 1. It fires after every save, including while the
        // editor stays open for further new units.
        editor->OnSaved = [this] { Reload(false); };
        ActiveInteraction().RunModal(*editor);
    });
}

void TForm_bTypeList::btnEditClick()
{
    Guarded([this] {
        CheckRight(kRightEdit, true);
        const int row = m_list->SelectedRow();
        if (row < 0) {
            Notice("请选择要修改的条目！");
            return;
        }
        // The key is a text id. std::stoll throws on a non-numeric key, and Guarded reports the
        // error.
        std::unique_ptr<TForm_bTypeListEdit> editor(TForm_bTypeListEdit::ForEdit(this, std::stoll(m_list->KeyOf(row))));
        editor->OnSaved = [this] { Reload(false); };
        ActiveInteraction().RunModal(*editor);
    });
}

void TForm_bTypeList::btnDeleteClick()
{
    Guarded([this] {
        CheckRight(kRightDelete, true);
        const std::string keys = ChosenKeys();
        if (keys.empty()) {
            Notice("请先选择其它往来单位再操作！");
            return;
        }
        if (!AskQuestion("确定删除其它往来单位吗？", "请确认", this))
            return;
        // Ids whose unit can no longer be found are dropped before the delete.
        std::vector<BTypeUnit> units;
        for (long long id : ParseIds(keys))
            if (std::optional<BTypeUnit> unit = BTypeListStore::Find(id))
                units.push_back(*unit);
        std::unique_ptr<QProgressDialog> progress;
        // A busy indicator (range 0..0) appears only for more than one unit. processEvents lets it
        // paint before the blocking Delete call, and if Delete throws, the unique_ptr still closes
        // it.
        if (units.size() > 1) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("删除其它往来单位中...."), QString(), 0, 0, this);
            progress->setObjectName("dlgDeleteProgress");
            progress->setMinimumDuration(0);
            progress->show();
            QApplication::processEvents();
        }
        const BTypeDeleteResult result = BTypeListStore::Delete(units);
        progress.reset();
        // Only units the store reports as deleted are removed from the page and subtracted from
        // the pager's count. Units that were kept stay listed and are explained by the report
        // notice.
        for (long long id : result.deleted) {
            const int row = m_list->FindRow(std::to_string(id));
            if (row >= 0)
                m_list->model()->RemoveRow(row);
        }
        m_pager->SetRowCount(m_pager->RowCount() - static_cast<long long>(result.deleted.size()));
        if (!result.report.empty())
            Notice(result.ReportText());
    });
}

// The key of the target node decides the target class. "未分类" moves units to class 0, a numeric key
// moves them to that class, and a null node or non-numeric key is refused. For example, dropping
// "12,7" onto class 3 calls Move(3, {12, 7}) after confirmation, then reloads the current page.
void TForm_bTypeList::MoveToClass(QTreeWidgetItem *node, const std::string &keys)
{
    CheckRight(kRightEdit, true);
    const QString key = node ? node->data(0, Qt::UserRole).toString() : QString();
    long long classId = 0;
    if (key != QString::fromUtf8(kUnclassifiedKey)) {
        bool ok = false;
        classId = key.toLongLong(&ok);
        if (!ok) {
            Notice("请选择有效的分类！");
            return;
        }
    }
    if (!AskQuestion("确定变更该单位的分类吗？", "请确认", this))
        return;
    BTypeListStore::Move(classId, ParseIds(keys));
    Reload(false);
}

void TForm_bTypeList::btnClassNewClick()
{
    Guarded([this] {
        CheckRight(kRightClassAdd, true);
        std::unique_ptr<TForm_bTypeClassEdit> editor(TForm_bTypeClassEdit::ForNew(this));
        // Only an accepted dialog rebuilds the tree. LoadClasses keeps the current node, and the
        // list itself is not reloaded.
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            LoadClasses();
    });
}

void TForm_bTypeList::btnClassEditClick()
{
    Guarded([this] {
        CheckRight(kRightClassEdit, true);
        const BTypeClassNode node = CurrentNode();
        if (node.kind != BTypeClassNode::Class) {
            Notice("请选择有效的分类！");
            return;
        }
        std::unique_ptr<TForm_bTypeClassEdit> editor(TForm_bTypeClassEdit::ForEdit(
            this, node.classId, m_classes->currentItem()->text(0).toStdString()));
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            LoadClasses();
    });
}

void TForm_bTypeList::btnClassDeleteClick()
{
    Guarded([this] {
        CheckRight(kRightClassDelete, true);
        const BTypeClassNode node = CurrentNode();
        if (node.kind != BTypeClassNode::Class) {
            Notice("请选择有效的分类！");
            return;
        }
        if (!AskQuestion("确定删除吗？", "请确认", this))
            return;
        // The unit count is checked after the confirmation, so a class that still has units is
        // refused even once the user has confirmed.
        if (BTypeListStore::ClassUnitCount(node.classId) > 0) {
            Notice("分类下有往来单位明细，不能删除！");
            return;
        }
        BTypeListStore::DeleteClass(node.classId);
        // The deleted node's key is gone from the tree, so LoadClasses falls back to the root and
        // the list restarts from page 1.
        LoadClasses();
        Reload(true);
    });
}

void TForm_bTypeList::btnExportClick()
{
    Guarded([this] {
        CheckRight(kRightExport, true);
        m_list->Export(false);
    });
}

namespace {

// Registered under the form's name, and the window deletes itself when closed. If FormShow throws,
// the form is deleted before the exception is rethrown, so no half-initialised window remains.
const MenuFormRegistrar kRegistrar("TForm_bTypeList", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_bTypeList(request.owner);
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
