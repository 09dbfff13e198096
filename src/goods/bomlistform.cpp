/*
 * Builds the BOM list page and wires every button, menu action and list event to the item store in
 * the bom namespace. Each action funnels through Guarded, so a failing store call becomes a
 * warning box and leaves the form open. The shared ListFilter m_filter holds the search, class,
 * operator, time and stopped-item choices; each control edits only its own part and then calls
 * Reload. Reload counts the matching rows for the pager, and LoadPage fetches the current page and
 * restores the selection by BOMID. FormShow must run once after construction: it restores the
 * settings, fills the operators and classes, and loads the first page.
 */
#include "goods/bomlistform.h"

#include "controls/listpager.h"
#include "goods/bomdetailtabs.h"
#include "goods/bominform.h"
#include "goods/bomlisteditform.h"
#include "goods/bomoutform.h"
#include "listview/commonlistview.h"
#include "listview/form_griddesign2.h"
#include "listview/layoutcolumn.h"
#include "listview/pagerowcountdialog.h"
#include "orva/dataset.h"
#include "data/dataroutines.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <sstream>

namespace orva {

namespace {

// Keys of the per-machine settings read in FormShow and written as the user changes choices or
// closes the form.
constexpr const char *kSearchSetting = "BOMList_SelIndex";
constexpr const char *kShowBlockUpSetting = "BomList_ShowBlockupBom";
constexpr const char *kRowCountSetting = "RowCount_BOMList";
constexpr const char *kBottomSetting = "BOMList_Bottom";
constexpr const char *kLeftSetting = "BOMList_Left";
constexpr const char *kBottomPageSetting = "BOMList_BottomPageIndex";
// Marker values kept in Qt::UserRole + 1 of the two fixed tree nodes. Class nodes never set that
// role, so it reads as 0 for them, which is why both markers are negative.
constexpr int kAllNode = -1;
constexpr int kUnclassifiedNode = -2;

// Every caption literal in this file is UTF-8 text, so it is converted here before reaching Qt.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Creates a named push button, appends it to the tool row and returns it so the caller can connect
// it or attach a menu.
QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

QAction *Action(QMenu *menu, const char *name, const char *caption)
{
    QAction *action = menu->addAction(U(caption));
    action->setObjectName(name);
    return action;
}

// The page's fields: the key and the marks the form reads, then the layout's.
std::string FieldsWithKey(const std::string &layoutFields)
{
    // The three fixed fields come first and are skipped if the layout repeats them, as are empty
    // entries. Example: "ItemName,BOMID,,Summary" becomes
    // "BOMID,bCustom,bBlockUp,ItemName,Summary". CurrentID and the cell texts depend on BOMID and
    // the two marks being fetched even when the layout hides them.
    std::string fields = "BOMID,bCustom,bBlockUp";
    std::stringstream stream(layoutFields);
    std::string field;
    while (std::getline(stream, field, ','))
        if (!field.empty() && field != "BOMID" && field != "bCustom" && field != "bBlockUp")
            fields += "," + field;
    return fields;
}

// Registers the factory under the form name. The form is owned by the unique_ptr until FormShow
// returns, so if FormShow throws, the form is destroyed and the exception propagates. On success,
// ownership passes to Qt through WA_DeleteOnClose.
const MenuFormRegistrar kRegistrar("TForm_BomList", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_BomList>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TForm_BomList::TForm_BomList(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_BomList");
    setWindowTitle(U("BOM表"));
    resize(1100, 700);

    auto *tools = new QHBoxLayout;
    m_searchType = new QComboBox(this);
    m_searchType->setObjectName("cbbSearchType");
    // The combo box index is later cast straight to bom::SearchKind, so the items must keep the
    // order of SearchKindNames.
    for (const std::string &name : bom::SearchKindNames())
        m_searchType->addItem(QString::fromStdString(name));
    tools->addWidget(m_searchType);
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    tools->addWidget(m_search, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    m_showBlockUp = new QCheckBox(U("显示停用BOM"), this);
    m_showBlockUp->setObjectName("chkShowBlockUp");
    tools->addWidget(m_showBlockUp);
    QPushButton *add = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *exportButton = Button(this, tools, "btnExport", "导出");
    // The export and batch buttons open their menus instead of emitting clicked, so their actions
    // are connected one by one below.
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->setObjectName("pmExport");
    QAction *exportBom = Action(exportMenu, "actExportBom", "BOM");
    QAction *exportDetail = Action(exportMenu, "actExportBomDetail", "BOM(包含明细)");
    exportButton->setMenu(exportMenu);
    QPushButton *producible = Button(this, tools, "btnProducible", "计算可生产量");
    QPushButton *batch = Button(this, tools, "btnBatch", "批量修改");
    auto *batchMenu = new QMenu(batch);
    batchMenu->setObjectName("pmBatch");
    QAction *batchAddMaterial = Action(batchMenu, "actBatchAddMaterial", "新增输入原材料");
    QAction *batchDeleteMaterial = Action(batchMenu, "actBatchDeleteMaterial", "删除输入原材料");
    QAction *batchAddProduct = Action(batchMenu, "actBatchAddProduct", "新增输出产品");
    QAction *batchDeleteProduct = Action(batchMenu, "actBatchDeleteProduct", "删除输出产品");
    batch->setMenu(batchMenu);

    // Left: the product classes and the filter.
    auto *leftTabs = new QTabWidget(this);
    leftTabs->setObjectName("tabsLeft");
    m_classes = new QTreeWidget(leftTabs);
    m_classes->setObjectName("tvClass");
    m_classes->setHeaderLabel(U("产品类别"));
    leftTabs->addTab(m_classes, U("产品类别"));
    auto *filterPage = new QWidget(leftTabs);
    BuildFilterTab(filterPage);
    leftTabs->addTab(filterPage, U("筛选"));

    // A flat, read-only, single-row view; TCommonListView (created below) supplies its model.
    m_view = new QTreeView(this);
    m_view->setObjectName("lvBom");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list panel stacks the view over the pager. The vertical splitter puts the detail tabs
    // under it, and the horizontal splitter puts the class and filter tabs on the left, with the
    // right side taking the extra width.
    m_pager = new TListPager(this, true);
    auto *listPanel = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_view, 1);
    listLayout->addWidget(m_pager);
    m_details = new TBomDetailTabs(this);
    m_upDown = new QSplitter(Qt::Vertical, this);
    m_upDown->setObjectName("splBottom");
    m_upDown->addWidget(listPanel);
    m_upDown->addWidget(m_details);
    m_sides = new QSplitter(Qt::Horizontal, this);
    m_sides->setObjectName("splLeft");
    m_sides->addWidget(leftTabs);
    m_sides->addWidget(m_upDown);
    m_sides->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_sides, 1);

    m_list = std::make_unique<TCommonListView>(m_view, bom::kListName);
    m_list->SetColumns({LayoutColumn("BOMID", "系统编码", 70), LayoutColumn("ItemName", "项目名称", 160),
                        LayoutColumn("Summary", "摘要", 160), LayoutColumn("OtherCost", "其它成本", 80),
                        LayoutColumn("ProcessTypeName", "加工方式", 90), LayoutColumn("bCustom", "定制项目", 60),
                        LayoutColumn("bBlockUp", "停用", 50), LayoutColumn("PCount", "可生产量", 70),
                        LayoutColumn("RegOperator", "登记人", 80), LayoutColumn("RegTime", "登记时间", 140),
                        LayoutColumn("OrderPos", "排序", 50)});
    m_list->SetKeyField("BOMID");
    m_list->ExportInfo().exportName = "BOM表";
    // The two marks are stored as "1" or "0" and are shown as a tick or as blank. PCount shows the
    // figure from the last "计算可生产量" for this row's BOMID; rows without a figure keep the stored
    // text.
    m_list->OnCellText = [this](const std::string &field, const std::string &text, Dataset &row) -> std::string {
        if (field == "bBlockUp" || field == "bCustom")
            return text == "1" ? "√" : "";
        if (field == "PCount") {
            const auto found = m_producible.find(row.FieldByName("BOMID").AsInteger());
            return found == m_producible.end() ? text : std::to_string(found->second);
        }
        return text;
    };
    // The detail tabs follow the selection; CurrentID gives 0 when no row is selected.
    m_list->OnSelectionChanged = [this] { Guarded([this] { m_details->ShowItem(CurrentID()); }); };
    // After an edit in the detail tabs, only the selected row is fetched again, so the page and
    // the selection stay where they are.
    m_details->OnChanged = [this] {
        Guarded([this] {
            const long long id = CurrentID();
            if (id > 0)
                m_list->RefreshRow(std::to_string(id));
        });
    };

    // The list's own menu, with the item actions and the layout choices in front.
    QMenu *popup = m_list->PopupMenu();
    // The new actions are inserted before the list's original first action, in the order created.
    // If the menu was empty, first is null and insertAction appends them.
    QAction *first = popup->actions().isEmpty() ? nullptr : popup->actions().first();
    const auto front = [popup, first](const char *name, const char *caption) {
        auto *action = new QAction(U(caption), popup);
        action->setObjectName(name);
        popup->insertAction(first, action);
        return action;
    };
    QAction *select = front("actSelect", "选择");
    QAction *refresh = front("actRefresh", "刷新");
    QAction *all = front("actCheckAll", "全部");
    QAction *copyNew = front("actCopyNew", "复制并新建");
    QAction *design = front("actGridDesign", "配置显示列");
    QAction *pageRows = front("actPageRowCount", "配置页行数");
    // The separator goes between the new actions and the list's own entries.
    popup->insertSeparator(first);

    connect(search, &QPushButton::clicked, this, &TForm_BomList::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TForm_BomList::btnSearchClick);
    // Changing the stopped-item box saves the choice and reloads from page one. FormShow blocks
    // this signal while restoring the box, so no reload runs before the layout is loaded.
    connect(m_showBlockUp, &QCheckBox::toggled, this, [this](bool on) {
        Guarded([this, on] {
            SetLocalCfg(kShowBlockUpSetting, on ? "1" : "0");
            m_filter.showBlockUp = on;
            Reload(true);
        });
    });
    connect(add, &QPushButton::clicked, this, &TForm_BomList::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_BomList::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_BomList::btnDeleteClick);
    connect(exportBom, &QAction::triggered, this, [this] { Guarded([this] { m_list->Export(false); }); });
    connect(exportDetail, &QAction::triggered, this, [this] { Guarded([this] { ExportDetails(); }); });
    connect(producible, &QPushButton::clicked, this, &TForm_BomList::btnProducibleClick);
    connect(batchAddMaterial, &QAction::triggered, this, [this] { BatchAdd(true); });
    connect(batchDeleteMaterial, &QAction::triggered, this, [this] { BatchDelete(true); });
    connect(batchAddProduct, &QAction::triggered, this, [this] { BatchAdd(false); });
    connect(batchDeleteProduct, &QAction::triggered, this, [this] { BatchDelete(false); });
    // Toggles the check mark of the selected row; the checked rows are the targets of the batch
    // menu.
    connect(select, &QAction::triggered, this, [this] {
        const int row = m_list->SelectedRow();
        if (row >= 0)
            m_list->SetChecked(row, !m_list->IsChecked(row));
    });
    connect(refresh, &QAction::triggered, this, [this] { Guarded([this] { Reload(false); }); });
    connect(all, &QAction::triggered, this, [this] { m_list->CheckAll(true); });
    connect(copyNew, &QAction::triggered, this, &TForm_BomList::btnCopyNewClick);
    // A changed column design can change the field list, so the layout is reloaded before fetching
    // the same page again.
    connect(design, &QAction::triggered, this, [this] {
        Guarded([this] {
            if (ShowGridDesign2(this, bom::kListName, bom::kListView)) {
                m_list->LoadLayout();
                Reload(false);
            }
        });
    });
    connect(pageRows, &QAction::triggered, this, [this] {
        Guarded([this] {
            // A cancelled dialog gives no value and changes nothing; a new size is saved and the
            // list restarts at page one.
            const std::optional<int> rows = AskPageRowCount(this, m_pager->PageSize());
            if (!rows)
                return;
            m_pager->SetPageSize(*rows);
            SetLocalCfg(kRowCountSetting, std::to_string(*rows));
            Reload(true);
        });
    });
    connect(m_view, &QTreeView::doubleClicked, this, [this] { btnEditClick(); });
    // The class part of the filter is reset first. "全部" (or no node) leaves it empty, "未分类"
    // selects unclassified items, and any other node selects its class code plus all descendant
    // codes taken from m_classRows.
    connect(m_classes, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        Guarded([this, node] {
            m_filter.classes = {};
            if (node) {
                const int kind = node->data(0, Qt::UserRole + 1).toInt();
                if (kind == kUnclassifiedNode)
                    m_filter.classes.kind = bom::ClassChoice::Kind::Unclassified;
                else if (kind != kAllNode) {
                    m_filter.classes.kind = bom::ClassChoice::Kind::Classes;
                    m_filter.classes.classCodes =
                        bom::ClassWithDescendants(m_classRows, node->data(0, Qt::UserRole).toString().toStdString());
                }
            }
            Reload(true);
        });
    });
    // Page moves only fetch the new page; the row count is not recomputed.
    connect(m_pager, &TListPager::PageChanged, this, [this] { Guarded([this] { LoadPage(); }); });
}

TForm_BomList::~TForm_BomList()
{
    // The list wrapper is released first, while the view it works on is still alive.
    m_list.reset();
}

// Runs a UI action and turns any std::exception into a warning box. Code after the throw point in
// the action does not run, so the form keeps whatever state it had reached.
template <typename Action> void TForm_BomList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_BomList::BuildFilterTab(QWidget *page)
{
    m_operators = new QListWidget(page);
    m_operators->setObjectName("lbRegOperator");
    m_useRegTime = new QCheckBox(U("登记时间："), page);
    m_useRegTime->setObjectName("chkRegTime");
    m_exactTime = new QCheckBox(U("精确到时分"), page);
    m_exactTime->setObjectName("chkExactTime");
    // The registration range starts one month back and ends today, both at midnight, and is shown
    // by date only until "精确到时分" is checked.
    m_regFrom = new QDateTimeEdit(QDate::currentDate().addMonths(-1).startOfDay(), page);
    m_regFrom->setObjectName("dtRegFrom");
    m_regTo = new QDateTimeEdit(QDate::currentDate().startOfDay(), page);
    m_regTo->setObjectName("dtRegTo");
    for (QDateTimeEdit *edit : {m_regFrom, m_regTo}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto *filter = new QPushButton(U("筛选[&F]"), page);
    filter->setObjectName("btnFilter");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(U("登记人："), page));
    layout->addWidget(m_operators, 1);
    layout->addWidget(m_useRegTime);
    layout->addWidget(m_regFrom);
    layout->addWidget(m_regTo);
    layout->addWidget(m_exactTime);
    layout->addWidget(filter);
    connect(m_exactTime, &QCheckBox::toggled, this, [this](bool on) {
        for (QDateTimeEdit *edit : {m_regFrom, m_regTo})
            edit->setDisplayFormat(on ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
    });
    connect(filter, &QPushButton::clicked, this, &TForm_BomList::btnFilterClick);
}

void TForm_BomList::FormShow()
{
    // Blocks the two boxes' signals for the whole restore, so setting their values does not save
    // settings or reload early.
    const QSignalBlocker typeBlocker(m_searchType);
    const QSignalBlocker showBlocker(m_showBlockUp);
    bool ok = false;
    const int kind = QString::fromStdString(GetLocalCfg(kSearchSetting)).toInt(&ok);
    // Out-of-range or unreadable saved indexes fall back to the first choice. For example, a saved
    // "7" with five search kinds selects index 0.
    m_searchType->setCurrentIndex(ok && kind >= 0 && kind < m_searchType->count() ? kind : 0);
    m_showBlockUp->setChecked(GetLocalCfg(kShowBlockUpSetting) == "1");
    m_filter.showBlockUp = m_showBlockUp->isChecked();
    // Missing or non-positive values use the defaults: 100 rows per page, a 180-pixel left pane
    // and a 220-pixel bottom pane.
    m_pager->SetPageSize(GetPositiveLocalCfg(kRowCountSetting, 100));
    const int left = GetPositiveLocalCfg(kLeftSetting, 180);
    const int bottom = GetPositiveLocalCfg(kBottomSetting, 220);
    // The other pane gets the rest of the current size but never less than 200. With the
    // constructor's 1100 by 700, this gives {180, 920} and {480, 220}.
    m_sides->setSizes({left, std::max(200, width() - left)});
    m_upDown->setSizes({std::max(200, height() - bottom), bottom});
    const int page = QString::fromStdString(GetLocalCfg(kBottomPageSetting)).toInt(&ok);
    m_details->setCurrentIndex(ok && page >= 0 && page < m_details->count() ? page : 0);
    {
        // Only staff not marked as stopped are offered as operators, each unchecked. The braces
        // end the query guard right after the loop.
        QueryGuard query = OpenSQL("select Name from G_Cfg_StaffList where bBlockUp=0 order by Name");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            auto *item = new QListWidgetItem(QString::fromStdString(rows.FieldByName("Name").AsString()), m_operators);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // The layout must be loaded before Reload, because LoadPage takes the field list from it.
    m_list->LoadLayout();
    LoadClasses();
    Reload(true);
}

void TForm_BomList::SaveSettings()
{
    const QList<int> sides = m_sides->sizes();
    const QList<int> upDown = m_upDown->sizes();
    // Collapsed panes report 0 and are not saved, so the next FormShow does not restore a hidden
    // pane.
    if (sides.size() == 2 && sides[0] > 0)
        SetLocalCfg(kLeftSetting, std::to_string(sides[0]));
    if (upDown.size() == 2 && upDown[1] > 0)
        SetLocalCfg(kBottomSetting, std::to_string(upDown[1]));
    SetLocalCfg(kBottomPageSetting, std::to_string(m_details->currentIndex()));
}

void TForm_BomList::closeEvent(QCloseEvent *event)
{
    try {
        SaveSettings();
    } catch (const std::exception &) {
        // Settings are a convenience; closing goes on without them.
    }
    QWidget::closeEvent(event);
}

void TForm_BomList::LoadClasses()
{
    // Blocked so that clearing and filling the tree does not fire currentItemChanged and reload
    // once per change; FormShow reloads once afterwards.
    const QSignalBlocker blocker(m_classes);
    m_classes->clear();
    m_classRows = bom::GoodsClasses();
    auto *all = new QTreeWidgetItem(m_classes, {U("全部")});
    all->setData(0, Qt::UserRole + 1, kAllNode);
    std::map<std::string, QTreeWidgetItem *> nodes;
    // Parents come before their children (ordered by level).
    for (const bom::GoodsClass &c : m_classRows) {
        // A class whose parent code has not been seen, including every top-level class, hangs
        // under "全部". The lookup needs parents listed before their children.
        const auto parent = nodes.find(c.parentCode);
        auto *node = parent == nodes.end() ? new QTreeWidgetItem(all, {QString::fromStdString(c.name)})
                                           : new QTreeWidgetItem(parent->second, {QString::fromStdString(c.name)});
        node->setData(0, Qt::UserRole, QString::fromStdString(c.code));
        nodes[c.code] = node;
    }
    auto *unclassified = new QTreeWidgetItem(m_classes, {U("未分类")});
    unclassified->setData(0, Qt::UserRole + 1, kUnclassifiedNode);
    all->setExpanded(true);
    // Selecting "全部" while blocked matches the empty class filter that m_filter starts with.
    m_classes->setCurrentItem(all);
}

void TForm_BomList::Reload(bool firstPage)
{
    // With firstPage false the pager keeps its page number, for refreshes after edits or deletes.
    if (firstPage)
        m_pager->Reset();
    m_pager->SetRowCount(bom::CountRows(bom::ListCondition(m_filter)));
    LoadPage();
}

void TForm_BomList::LoadPage()
{
    // Remembered before the list is cleared, so the same item is selected again if it is still on
    // the new page; otherwise the first row is selected, or none on an empty page.
    const long long current = CurrentID();
    TPageDataParams params = bom::ListParams(bom::ListCondition(m_filter), m_pager->PageSize());
    params.fieldList = FieldsWithKey(m_list->FieldList());
    m_list->Clear();
    m_list->LoadRows(params, m_pager->PageNo(), m_pager->PageSize());
    int row = current > 0 ? m_list->FindRow(std::to_string(current)) : -1;
    if (row < 0 && m_list->RowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
    // Run even when nothing is selected, so the tabs also follow an empty page.
    m_details->ShowItem(CurrentID());
}

long long TForm_BomList::CurrentID() const
{
    const int row = m_list->SelectedRow();
    // The key column holds BOMID, so it is parsed as a number; 0 means no selection, and callers
    // treat any id <= 0 as none.
    return row < 0 ? 0 : std::stoll(m_list->KeyOf(row));
}

// Covers only the rows of the current page, not every row matching the filter.
std::vector<long long> TForm_BomList::ListedIDs() const
{
    std::vector<long long> ids;
    for (int row = 0; row < m_list->RowCount(); ++row)
        ids.push_back(std::stoll(m_list->KeyOf(row)));
    return ids;
}

// Only checked rows of the current page; checks set on other pages are not included.
std::vector<long long> TForm_BomList::CheckedIDs() const
{
    std::vector<long long> ids;
    for (int row = 0; row < m_list->RowCount(); ++row)
        if (m_list->IsChecked(row))
            ids.push_back(std::stoll(m_list->KeyOf(row)));
    return ids;
}

void TForm_BomList::btnSearchClick()
{
    Guarded([this] {
        const auto kind = static_cast<bom::SearchKind>(m_searchType->currentIndex());
        const std::string keyword = m_search->text().trimmed().toStdString();
        std::string problem;
        // Called only to validate the keyword for the chosen kind; the clause it builds is not
        // kept. The filter receives the kind and keyword, and the setting is saved only after a
        // valid search.
        bom::SearchClause(kind, keyword, &problem);
        if (!problem.empty()) {
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            m_search->setFocus();
            return;
        }
        SetLocalCfg(kSearchSetting, std::to_string(m_searchType->currentIndex()));
        m_filter.kind = kind;
        m_filter.keyword = keyword;
        Reload(true);
    });
}

void TForm_BomList::btnFilterClick()
{
    Guarded([this] {
        std::vector<std::string> operators;
        for (int i = 0; i < m_operators->count(); ++i)
            if (m_operators->item(i)->checkState() == Qt::Checked)
                operators.push_back(m_operators->item(i)->text().toStdString());
        std::string from, to;
        // When the time box is off, both bounds are left empty. Without "精确到时分", both ends are
        // compared at midnight, so picking the same day twice is refused.
        if (m_useRegTime->isChecked()) {
            const bool exact = m_exactTime->isChecked();
            const QDateTime start = exact ? m_regFrom->dateTime() : m_regFrom->date().startOfDay();
            const QDateTime end = exact ? m_regTo->dateTime() : m_regTo->date().startOfDay();
            if (start >= end) {
                ShowMessage("登记时间的起始时间必须小于截止时间，请重新选择！", "提示", MessageIcon::Information, this);
                m_regFrom->setFocus();
                return;
            }
            const QString format = exact ? QStringLiteral("yyyy-MM-dd HH:mm:00") : QStringLiteral("yyyy-MM-dd 00:00:00");
            from = start.toString(format).toStdString();
            // By date, the range spans from the first day at 00:00:00 to the last day at 23:59:59.
            // In exact mode, both ends keep their minutes and seconds are forced to 00.
            to = exact ? end.toString(format).toStdString() : end.toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toStdString();
        }
        m_filter.operators = operators;
        m_filter.regFrom = from;
        m_filter.regTo = to;
        Reload(true);
    });
}

void TForm_BomList::RunItemEditor(long long bomId, long long copyFrom)
{
    // The editor can save several items in one session when "新建[&N]" starts the next one, but only
    // the last saved id is selected afterwards.
    TForm_BomListEdit editor(this, bomId, copyFrom);
    ActiveInteraction().RunModal(editor);
    if (editor.SavedIDs().empty())
        return;
    const std::string key = std::to_string(editor.SavedIDs().back());
    // An edited item still on the page is refreshed alone; a new item, or one whose row is not
    // shown, makes the same page reload.
    if (bomId > 0 && m_list->FindRow(key) >= 0) {
        m_list->RefreshRow(key);
    } else {
        Reload(false);
    }
    // The lookup is repeated because a reload may have moved or dropped the row; if the item is
    // not on this page, the selection left by LoadPage stays.
    const int row = m_list->FindRow(key);
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
    m_details->ShowItem(CurrentID());
}

void TForm_BomList::btnNewClick()
{
    Guarded([this] { RunItemEditor(0, 0); });
}

void TForm_BomList::btnEditClick()
{
    Guarded([this] {
        const long long id = CurrentID();
        if (id <= 0) {
            ShowMessage("请选择要修改的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        RunItemEditor(id, 0);
    });
}

void TForm_BomList::btnCopyNewClick()
{
    Guarded([this] {
        const long long id = CurrentID();
        if (id <= 0) {
            ShowMessage("请先选择一条BOM表记录！", "提示", MessageIcon::Information, this);
            return;
        }
        // A copy is a new item (id 0) seeded from the selected one.
        RunItemEditor(0, id);
    });
}

void TForm_BomList::btnDeleteClick()
{
    Guarded([this] {
        const long long id = CurrentID();
        if (id <= 0) {
            ShowMessage("请先选择一条BOM表记录！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定删除吗？", "请确认", this))
            return;
        bom::DeleteItem(id);
        // The page number is kept; since the deleted id is gone, LoadPage selects the first row.
        Reload(false);
    });
}

void TForm_BomList::btnProducibleClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ListedIDs();
        if (ids.empty()) {
            ShowMessage("请先选择一条BOM表记录！", "提示", MessageIcon::Information, this);
            return;
        }
        // Listed items without materials show 0: nothing can be made from no stock rule.
        std::map<long long, long long> counts = bom::ProducibleCounts(ids);
        for (const long long id : ids)
            counts.emplace(id, 0);
        m_producible = std::move(counts);
        // The page is fetched again so OnCellText can put the new figures into "可生产量".
        LoadPage();
    });
}

void TForm_BomList::ExportDetails()
{
    const std::vector<long long> ids = ListedIDs();
    // A hidden view and list with fixed columns (autoColumns off) serve only this export; they are
    // destroyed when it returns. Like the producible count, it covers the items of the current
    // page.
    QTreeView view;
    TCommonListViewFlags flags;
    flags.autoColumns = false;
    TCommonListView list(&view, "BOM明细导出", flags);
    list.SetColumns({LayoutColumn("BOMID", "系统编码", 70), LayoutColumn("ItemName", "项目名称", 160),
                     LayoutColumn("Summary", "摘要", 160), LayoutColumn("OtherCost", "其它成本", 80),
                     LayoutColumn("ProcessTypeName", "加工方式", 90), LayoutColumn("RegOperator", "登记人", 80),
                     LayoutColumn("RegTime", "登记时间", 140), LayoutColumn("LineKind", "明细类型", 80),
                     LayoutColumn("GoodsNO", "编号", 110), LayoutColumn("GoodsName", "品名", 160),
                     LayoutColumn("SpecName", "规格", 90), LayoutColumn("Unit", "单位", 50),
                     LayoutColumn("GoodsCount", "数量", 70), LayoutColumn("Remark", "备注", 140)});
    list.ExportInfo().exportName = "BOM(包含明细)";
    list.LoadRows(bom::DetailExportSql(ids));
    list.Export(false);
}

void TForm_BomList::BatchAdd(bool material)
{
    Guarded([this, material] {
        const std::vector<long long> ids = CheckedIDs();
        if (ids.empty()) {
            ShowMessage("请先选择BOM表再操作！", "提示", MessageIcon::Information, this);
            return;
        }
        std::string refusal;
        std::optional<bom::Problem> problem;
        if (material) {
            // Collect mode only gathers one material line; nothing is written unless the dialog is
            // accepted.
            TForm_BOMINEdit editor(this, 0, 0, TForm_BOMINEdit::Purpose::Collect);
            if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
                return;
            refusal = bom::BatchAddMaterial(ids, editor.Collect(), problem);
        } else {
            TForm_BOMOutEdit editor(this, 0, 0, TForm_BOMOutEdit::Purpose::Collect);
            if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
                return;
            refusal = bom::BatchAddProduct(ids, editor.Collect(), problem);
        }
        // A reported problem replaces the refusal text. The page is reloaded only when the store
        // refused nothing.
        if (problem)
            refusal = problem->message;
        if (!refusal.empty()) {
            ShowMessage(refusal, "提示", MessageIcon::Information, this);
            return;
        }
        Reload(false);
    });
}

void TForm_BomList::BatchDelete(bool material)
{
    Guarded([this, material] {
        const std::vector<long long> ids = CheckedIDs();
        if (ids.empty()) {
            ShowMessage("请先选择BOM表再操作！", "提示", MessageIcon::Information, this);
            return;
        }
        bom::Line line;
        if (material) {
            // PickGoods mode only picks the goods number and spec that identify the line to delete
            // on every checked item.
            TForm_BOMINEdit editor(this, 0, 0, TForm_BOMINEdit::Purpose::PickGoods);
            editor.setWindowTitle(U("删除输入原材料"));
            if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
                return;
            line = editor.Collect();
        } else {
            TForm_BOMOutEdit editor(this, 0, 0, TForm_BOMOutEdit::Purpose::PickGoods);
            editor.setWindowTitle(U("删除输出产品"));
            if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
                return;
            line = editor.Collect();
        }
        // The confirmation text is built from the picked number and spec, so the user sees which
        // line will be removed.
        const MessageAnswer answer =
            ActiveInteraction().MessageBox(this, MessageIcon::Question, MessageButtons::OkCancel, "请确认",
                                           bom::BatchDeleteQuestion(material, line.goodsNo, line.specName));
        if (answer != MessageAnswer::Ok)
            return;
        // A non-empty return is shown as a message and the page is not reloaded.
        const std::string problem = bom::BatchDelete(material, ids, line.goodsNo, line.specName);
        if (!problem.empty()) {
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            return;
        }
        Reload(false);
    });
}

} // namespace orva
