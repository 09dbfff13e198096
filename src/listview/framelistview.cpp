/*
 * Implements a paged list widget over a caller-given SQL statement, with a collapsible filter
 * panel on the left, a tree view, a pager row, a status bar and a context menu. Query counts the
 * filtered rows and loads page 1. GotoPage, ShowAll, OrderByColumn and ReloadPage all rebuild the
 * SQL from the base statement, the collected filter fragments, the order clause and a limit
 * clause. The first LoadPage draws the headers and builds one filter frame per result field. After
 * that, the settings that shape the columns throw, so key field, grid type, columns and row
 * numbering must be set before the first query. The page, record and show-all counters are shared
 * by the pager, the row numbering and the status line.
 */
#include "listview/framelistview.h"

#include "listview/form_griddesign2.h"
#include "listview/pagerowcountdialog.h"
#include "listview/rightmenubuilder.h"
#include "listview/framelistview_charfilter.h"
#include "listview/filterframecondition.h"
#include "listview/framelistview_datefilter.h"
#include "listview/framelistview_floatfilter.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "ui/interaction.h"
#include "ui/operateblocker/operateblockerguard.h"
#include "listview/commonlistview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace orva {

namespace {

// Item data role on column 0 of each row that holds the row's key value as text. FillRow writes
// it; KeyOf and RowOfKey read it.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr const char *kRowNoCaption = "序";

QString Q(const std::string &text) { return QString::fromStdString(text); }

std::string IntText(long long value) { return std::to_string(value); }

// Succeeds only when the whole text is digits giving a value above zero. For example, "12" gives
// 12, while "12a" (end not reached), "0", "" and an out-of-range number all return false, and
// callers then ignore out.
bool ParsePositive(const std::string &text, int &out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out > 0;
}

// Shared by every place that rejects a field name: names not in the result set, and names not
// usable as identifiers in SQL text.
[[noreturn]] void UnknownColumn(const std::string &name)
{
    throw OrvaError("内部错误,未指定列名[" + name + "]");
}

// Creates a button owned by parent, appends it to the pager row and gives it an object name, so it
// can be found by name.
QPushButton *PagerButton(QWidget *parent, QHBoxLayout *layout, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

} // namespace

// Builds the fixed widget tree once. The data-dependent parts (headers, rows, filter frames) wait
// for the first LoadPage.
TFrameListView::TFrameListView(QWidget *parent) : QWidget(parent)
{
    setObjectName("TFrameListView");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *body = new QHBoxLayout;
    m_filterPanel = new QWidget(this);
    m_filterPanel->setObjectName("pnlFilter");
    m_filterLayout = new QVBoxLayout(m_filterPanel);
    // The stretch stays last: AddFilterFrame inserts each frame before it, so the frames stack at
    // the top of the panel in the order they are added.
    m_filterLayout->addStretch();
    m_filterPanel->hide();
    body->addWidget(m_filterPanel);

    m_filterToggle = new QToolButton(this);
    m_filterToggle->setObjectName("btnFilterToggle");
    m_filterToggle->setText(">>");
    m_filterToggle->setToolTip(QString::fromUtf8("显示筛选条件框"));
    body->addWidget(m_filterToggle, 0, Qt::AlignTop);

    auto *view = new QTreeView(this);
    view->setObjectName("DataListView");
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSortingEnabled(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setSectionsClickable(true);
    view->header()->setStretchLastSection(false); // the last column keeps its layout width
    // CustomContextMenu makes right-clicks reach ShowMenu with the click position, so it can pick
    // the row and column under the mouse.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new QStandardItemModel(this);
    view->setModel(m_model);
    m_listView = view;
    body->addWidget(view, 1);
    outer->addLayout(body, 1);

    auto *pager = new QHBoxLayout;
    m_recordLabel = new QLabel(this);
    m_recordLabel->setObjectName("lblRecordCount");
    pager->addWidget(m_recordLabel);
    m_pageLabel = new QLabel(QString::fromUtf8("总0页，当前第0页"), this);
    m_pageLabel->setObjectName("lblPageInfo");
    pager->addWidget(m_pageLabel);
    pager->addStretch();
    m_btnFirst = PagerButton(this, pager, "Btn_PageFirst", "首页");
    m_btnPrior = PagerButton(this, pager, "Btn_PagePrior", "上一页");
    m_btnNext = PagerButton(this, pager, "Btn_PageNext", "下一页");
    m_btnLast = PagerButton(this, pager, "Btn_PageLast", "尾页");
    m_btnFull = PagerButton(this, pager, "Btn_PageFull", "全部");
    outer->addLayout(pager);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName("StatusBar");
    m_statusBar->setSizeGripEnabled(false);
    m_statusCurrent = new QLabel(this);
    m_statusCurrent->setObjectName("lblStatusCurrent");
    m_statusInfo = new QLabel(this);
    m_statusInfo->setObjectName("lblStatusInfo");
    m_statusBar->addWidget(m_statusCurrent, 1);
    m_statusBar->addWidget(m_statusInfo, 1);
    outer->addWidget(m_statusBar);

    m_menu = new QMenu(this);
    m_menu->setObjectName("pmFrameListView");
    auto addAction = [this](const char *name, const char *caption, void (TFrameListView::*slot)()) {
        QAction *action = m_menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actCopy = addAction("actCopyCurrent", "复制当前内容", &TFrameListView::CopyCurrentClick);
    m_actFilter = addAction("actFilterBySelected", "按所选过滤", &TFrameListView::FilterBySelectedClick);
    m_actExport = addAction("actExport", "导出", &TFrameListView::ExportClick);
    m_actDesign = addAction("actGridDesign", "配置显示列", &TFrameListView::GridDesignClick);
    m_actSaveLayout = addAction("actSaveLayout", "保存表格布局", &TFrameListView::SaveLayoutClick);
    m_actPageRows = addAction("actPageRowCount", "配置页行数", &TFrameListView::PageRowCountClick);
    m_actCheckAll = addAction("actCheckAll", "全选", &TFrameListView::CheckAllClick);
    m_actInvert = addAction("actInvertCheck", "反选", &TFrameListView::InvertCheckClick);
    // These actions wait for their feature: filtering for the first filter frame, design for a
    // grid type, save layout for SetSaveLayoutEnabled, and the check actions for SetCheckBoxes.
    m_actFilter->setVisible(false);
    m_actDesign->setVisible(false);
    m_actSaveLayout->setVisible(false);
    m_actCheckAll->setVisible(false);
    m_actInvert->setVisible(false);

    connect(m_btnFirst, &QPushButton::clicked, this, &TFrameListView::Btn_PageFirstClick);
    connect(m_btnPrior, &QPushButton::clicked, this, &TFrameListView::Btn_PagePriorClick);
    connect(m_btnNext, &QPushButton::clicked, this, &TFrameListView::Btn_PageNextClick);
    connect(m_btnLast, &QPushButton::clicked, this, &TFrameListView::Btn_PageLastClick);
    connect(m_btnFull, &QPushButton::clicked, this, &TFrameListView::Btn_PageFullClick);
    connect(m_filterToggle, &QToolButton::clicked, this, &TFrameListView::btnFilterToggleClick);
    connect(view, &QWidget::customContextMenuRequested, this, &TFrameListView::ShowMenu);
    // Header clicks run inside Guarded, so an exception from OrderByColumn (such as an unusable
    // field name) shows as a message instead of leaving the slot.
    connect(view->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded([&] { OrderByColumn(column); }); });
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateStatus(); });
    // itemChanged also fires when the user toggles a check box, which keeps the checked count in
    // the status line current. Bulk changes block these signals and update the status once.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this] { UpdateStatus(); });

    // Before any query, both counters are zero, so the page label reads zero pages and every pager
    // button is disabled.
    UpdatePager();
    UpdateStatus();
}

TFrameListView::~TFrameListView() = default;

// ---- settings ----

void TFrameListView::RefuseAfterHeaders(const char *message) const
{
    // The header-shaping settings go through here. DrawHeaders runs only once, so a late change
    // would leave the headers, m_drawn and the rows out of step.
    if (m_headersDrawn)
        throw OrvaError(message);
}

// An empty key field clears the key. KeyOf, RefreshRow and CheckedKeys then throw, and FillRow
// stores no key.
void TFrameListView::SetKeyField(const std::string &keyField)
{
    RefuseAfterHeaders(":内部错误,在已绘列名情况下，不允许再设置KeyID！");
    // The key field goes into the refresh query as an identifier.
    if (!keyField.empty() && !IsPlainIdentifier(keyField))
        UnknownColumn(keyField);
    m_keyField = keyField;
}

// The order of steps matters. The page size for the new grid type is loaded first, the menu is
// attached, and then the stored layout is read. An empty stored layout keeps the columns set
// earlier by SetColumns.
void TFrameListView::SetGridType(const std::string &gridType)
{
    RefuseAfterHeaders(":内部错误,在已绘列名情况下，不允许再设置配制显示列！");
    m_gridType = gridType;
    LoadStoredPageSize();
    m_actDesign->setVisible(!gridType.empty());
    if (gridType.empty())
        return;
    AttachRightMenu(m_menu, gridType, "pmFrameListView");
    std::vector<TGridLayoutColumn> columns = ReadLayout();
    if (!columns.empty())
        m_columns = std::move(columns);
}

std::vector<TGridLayoutColumn> TFrameListView::ReadLayout() const
{
    return LoadFrameGridLayout(m_gridType, CurrentGridLayoutSwitches());
}

void TFrameListView::SetColumns(const std::vector<TGridLayoutColumn> &columns)
{
    RefuseAfterHeaders(":内部错误,在已绘列名情况下，不允许再设置配制显示列！");
    m_columns = columns;
}

void TFrameListView::SetShowRowNo(bool show)
{
    RefuseAfterHeaders(":内部错误,在已绘列名情况下，不允许再设置ShowRowNO！");
    m_showRowNo = show;
}

// Unlike the header settings, this one may change after drawing: existing rows gain an unchecked
// box, or lose theirs when CheckStateRole is set to an empty QVariant.
void TFrameListView::SetCheckBoxes(bool on)
{
    m_checkBoxes = on;
    m_actCheckAll->setVisible(on);
    m_actInvert->setVisible(on);
    if (m_headersDrawn) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            QStandardItem *item = m_model->item(row, 0);
            item->setCheckable(on);
            item->setData(on ? QVariant(Qt::Unchecked) : QVariant(), Qt::CheckStateRole);
        }
    }
    UpdateStatus();
}

// Only stores the statement and drops the header-click ordering; nothing reloads until Query is
// called. The collected filter text stays as it is until the next CollectFilterConditions.
void TFrameListView::SetBaseSql(const std::string &sql)
{
    m_baseSql = sql;
    m_orderText.clear();
    m_orderField.clear();
}

void TFrameListView::SetPageSize(int rows)
{
    // Clamps into 1..max(1, maxRowsPerPage). For example, 0 becomes 1, and 5000 with a maximum of
    // 1000 becomes 1000. A size stored for the grid type then overrides the requested one.
    m_pageSize = std::clamp(rows, 1, std::max(1, static_cast<int>(HostSession().maxRowsPerPage)));
    LoadStoredPageSize();
}

void TFrameListView::LoadStoredPageSize()
{
    if (m_gridType.empty())
        return;
    int stored = 0;
    // The stored value is capped at the session maximum; ParsePositive already rules out zero and
    // negative values, so a malformed entry leaves m_pageSize as it was.
    if (ParsePositive(GetLocalCfg("RowCount_" + m_gridType), stored))
        m_pageSize = std::min(stored, std::max(1, static_cast<int>(HostSession().maxRowsPerPage)));
}

void TFrameListView::SetSaveLayoutEnabled(bool on) { m_actSaveLayout->setVisible(on); }

// ---- filter panel ----

void TFrameListView::AddFilterFrame(TFrameListView_BaseFilter *frame)
{
    // The frame is reparented into the filter panel and kept in m_filters, whose order is the
    // order in which CollectFilterConditions joins the fragments.
    if (!frame)
        return;
    frame->setParent(m_filterPanel);
    m_filterLayout->insertWidget(m_filterLayout->count() - 1, frame);
    m_filters.push_back(frame);
    m_actFilter->setVisible(true);
}

// Compares names case-insensitively and returns the first match; nullptr means the field has no
// filter.
TFrameListView_BaseFilter *TFrameListView::FilterFrameOf(const std::string &fieldName) const
{
    for (TFrameListView_BaseFilter *frame : m_filters) {
        if (QString::compare(Q(frame->FieldName()), Q(fieldName), Qt::CaseInsensitive) == 0)
            return frame;
    }
    return nullptr;
}

void TFrameListView::BuildFilterFrames(Dataset &rows)
{
    // Set before the loop, so the frames are built only once per view, even when GridDesignClick
    // later redraws the columns.
    m_filtersBuilt = true;
    for (int i = 0; i < rows.FieldCount(); ++i) {
        const std::string &field = rows.ColumnAt(i).name;
        std::string caption;
        for (const TGridLayoutColumn &column : m_columns) {
            // There is no break, so when several layout entries match a field case-insensitively,
            // the last one gives the caption. A field missing from the layout gets an empty
            // caption.
            if (QString::compare(Q(column.fieldName), Q(field), Qt::CaseInsensitive) == 0)
                caption = column.fieldCaption;
        }
        TFrameListView_BaseFilter *frame = nullptr;
        // The frame kind comes from the result column's field type: date, float or character
        // input.
        switch (FilterFrameKindOf(FieldTypeCode(rows.ColumnAt(i).type))) {
        case TFilterFrameKind::Date:
            frame = new TFrameListView_DateFilter(m_filterPanel, field, caption);
            break;
        case TFilterFrameKind::Float:
            frame = new TFrameListView_FloatFilter(m_filterPanel, field, caption);
            break;
        case TFilterFrameKind::Char:
            frame = new TFrameListView_CharFilter(m_filterPanel, field, caption);
            break;
        }
        // Names run from FrameFilter1, in result-field order, counting every field whether or not
        // it is shown.
        frame->setObjectName(QStringLiteral("FrameFilter%1").arg(i + 1));
        AddFilterFrame(frame);
    }
}

// Joins every frame's fragment in m_filters order. The first refused frame stops the run: the
// panel is opened, the message is shown, the input is focused, and false is returned with
// m_filterText unchanged.
bool TFrameListView::CollectFilterConditions()
{
    std::string text;
    for (TFrameListView_BaseFilter *frame : m_filters) {
        const TFilterCondition condition = frame->Condition();
        if (condition.Refused()) {
            if (m_filterPanel->isHidden())
                btnFilterToggleClick();
            ShowMessage(condition.message, "提示", MessageIcon::Information, this);
            frame->InputControl()->setFocus();
            return false;
        }
        text += condition.fragment;
    }
    m_filterText = text;
    return true;
}

// Filter text that is empty or all spaces returns the base statement untouched. Otherwise the base
// becomes a derived table, and the fragments follow "where 1=1" directly.
std::string TFrameListView::FilteredSql() const
{
    if (m_filterText.find_first_not_of(' ') == std::string::npos)
        return m_baseSql;
    return "select * from (" + m_baseSql + ") tmpFilterSQL where 1=1 " + m_filterText;
}

bool TFrameListView::FilterPanelVisible() const { return !m_filterPanel->isHidden(); }

void TFrameListView::btnFilterToggleClick()
{
    const bool show = m_filterPanel->isHidden();
    m_filterPanel->setVisible(show);
    m_filterToggle->setText(show ? "<<" : ">>");
    m_filterToggle->setToolTip(QString::fromUtf8(show ? "隐藏筛选条件框" : "显示筛选条件框"));
}

// ---- data ----

QTreeView &TFrameListView::RequireListView() const
{
    if (!m_listView)
        throw OrvaError("内部错误,ListView未定位");
    return *m_listView;
}

// Only std::exception is caught and shown as a warning; any other exception still propagates to
// the caller.
void TFrameListView::Guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// The statement is the filtered SQL plus the header-click order clause, then a MySQL-style limit
// unless all rows are shown.
std::string TFrameListView::PageSql() const
{
    std::string sql = FilteredSql() + m_orderText;
    if (m_showAll)
        return sql;
    // Page 0, used when there are no records, queries as page 1, which returns nothing anyway.
    const int page = std::max(1, m_currentPage);
    if (page == 1)
        return sql + " limit " + IntText(m_pageSize);
    // Example with a page size of 50: page 3 gives " limit 100,50". The offset is computed in long
    // long, so a large page times the size does not overflow int.
    return sql + " limit " + IntText(static_cast<long long>(page - 1) * m_pageSize) + "," + IntText(m_pageSize);
}

// Throws before touching anything when there is no view or statement. Returns false only when a
// filter refuses its input, and then the shown page stays as it was.
bool TFrameListView::Query()
{
    RequireListView();
    if (m_baseSql.empty())
        throw OrvaError("内部错误,未设置查询语句");
    if (!CollectFilterConditions())
        return false;
    {
        // The block scope releases the count query's guard before GotoPage opens the page query.
        QueryGuard guard = OpenSQL("select Count(*) from (" + FilteredSql() + ") tmpLastSQLsfgd");
        Dataset &rows = guard.dataset();
        m_recordCount = rows.IsEmpty() ? 0 : static_cast<int>(rows.FieldAt(0).AsInteger());
    }
    // The page count is rounded up. With a page size of 50, 101 records give (101+49)/50 = 3
    // pages, and 0 records give 0 pages.
    m_pageCount = (m_recordCount + m_pageSize - 1) / m_pageSize;
    m_showAll = false;
    GotoPage(1);
    return true;
}

bool TFrameListView::ReloadPage()
{
    // The page and show-all mode are read before Query, because Query resets them to page 1
    // without show-all.
    const int page = std::max(1, m_currentPage);
    const bool all = m_showAll;
    if (!Query())
        return false;
    if (all)
        ShowAll();
    else if (page > 1)
        GotoPage(page);
    return true;
}

void TFrameListView::GotoPage(int page)
{
    RequireListView();
    m_showAll = false;
    // The page is clamped into 1..m_pageCount, and is 0 when there are no records. For example,
    // page 7 of 3 shows page 3, and page 0 of 3 shows page 1.
    m_currentPage = m_pageCount == 0 ? 0 : std::clamp(page, 1, m_pageCount);
    QueryGuard guard = OpenSQL(PageSql());
    LoadPage(guard.dataset());
    UpdatePager();
}

// Loads every filtered row without a limit. The record count then comes from the rows loaded, not
// from a count query, and the view becomes one page, or none when empty.
void TFrameListView::ShowAll()
{
    RequireListView();
    if (m_baseSql.empty())
        throw OrvaError("内部错误,未设置查询语句");
    m_showAll = true;
    QueryGuard guard = OpenSQL(PageSql());
    LoadPage(guard.dataset());
    m_recordCount = m_model->rowCount();
    m_pageCount = m_recordCount > 0 ? 1 : 0;
    m_currentPage = m_pageCount;
    UpdatePager();
}

void TFrameListView::OrderByColumn(int column)
{
    RequireListView();
    // Ignores clicks on the row-number column, clicks before the headers exist, and any click
    // while m_columnSort is off.
    if (!m_columnSort || !m_headersDrawn || column < FirstDataColumn() ||
        column - FirstDataColumn() >= static_cast<int>(m_drawn.size()))
        return;
    const std::string field = m_drawn[static_cast<std::size_t>(column - FirstDataColumn())].fieldName;
    // The field goes into the ORDER BY as an identifier: only a plain field of the layout does.
    if (!IsPlainIdentifier(field))
        UnknownColumn(field);
    // Clicking field A gives ASC, clicking A again gives DESC, and then clicking B starts B at
    // ASC.
    m_orderDescending = field == m_orderField ? !m_orderDescending : false;
    m_orderField = field;
    // The order persists across paging and reloads until SetBaseSql or GridDesignClick clears it.
    // A new order restarts at page 1 unless all rows are shown.
    m_orderText = " order by " + LayoutFieldNameToStore(field) + (m_orderDescending ? " DESC" : " ASC");
    m_listView->header()->setSortIndicatorShown(true);
    m_listView->header()->setSortIndicator(column, m_orderDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (m_showAll)
        ShowAll();
    else
        GotoPage(1);
}

// Keeps the layout order and drops the columns marked not visible; the result becomes m_drawn.
std::vector<TGridLayoutColumn> TFrameListView::ShownColumns() const
{
    std::vector<TGridLayoutColumn> shown;
    std::copy_if(m_columns.begin(), m_columns.end(), std::back_inserter(shown),
                 [](const TGridLayoutColumn &column) { return column.visible; });
    return shown;
}

void TFrameListView::DrawHeaders(Dataset &rows)
{
    // With no layout, every result field is shown in query order, captioned with its own name.
    if (m_columns.empty()) {
        for (int i = 0; i < rows.FieldCount(); ++i) {
            TGridLayoutColumn column;
            column.fieldName = rows.ColumnAt(i).name;
            column.fieldCaption = column.fieldName;
            m_columns.push_back(column);
        }
    }
    m_drawn = ShownColumns();
    QStringList captions;
    if (m_showRowNo)
        captions << QString::fromUtf8(kRowNoCaption);
    for (const TGridLayoutColumn &column : m_drawn)
        captions << Q(column.fieldCaption.empty() ? column.fieldName : column.fieldCaption);
    // clear() drops the rows, the headers and the column count together, so the captions and
    // widths below start from an empty model.
    m_model->clear();
    m_model->setColumnCount(static_cast<int>(captions.size()));
    m_model->setHorizontalHeaderLabels(captions);
    QHeaderView *header = m_listView->header();
    // The row-number column gets a fixed width of 40, and each data column gets its layout width.
    if (m_showRowNo)
        header->resizeSection(0, 40);
    for (std::size_t i = 0; i < m_drawn.size(); ++i)
        header->resizeSection(FirstDataColumn() + static_cast<int>(i), m_drawn[i].width);
    m_headersDrawn = true;
}

// Reads the current record's field through the field index the caller gives, not a name.
std::string TFrameListView::DisplayText(Dataset &rows, int field) const
{
    const Field cell = rows.FieldAt(field);
    std::string text = cell.AsString();
    // Dates show as yyyy-mm-dd, date-times as yyyy-mm-dd hh:nn:ss (fractions of a second left out);
    // TIME columns arrive as hh:nn:ss text already.
    if (rows.ColumnAt(field).type == Dataset::ColumnType::DateTime && text.size() > 19)
        text.resize(19);
    return text;
}

// The first call draws the headers and builds the filters from this result set. Every call then
// checks that each drawn field and the key field exist, throwing before the model is changed.
void TFrameListView::LoadPage(Dataset &rows)
{
    if (!m_headersDrawn)
        DrawHeaders(rows);
    if (!m_filtersBuilt)
        BuildFilterFrames(rows);
    for (const TGridLayoutColumn &column : m_drawn) {
        if (!rows.HasField(column.fieldName))
            UnknownColumn(column.fieldName);
    }
    if (!m_keyField.empty() && !rows.HasField(m_keyField))
        UnknownColumn(m_keyField);
    // Old rows are removed before the new count is set, so no cells from the previous page
    // survive.
    m_model->removeRows(0, m_model->rowCount());
    const int count = rows.RecordCount();
    m_model->setRowCount(count);
    int row = 0;
    for (rows.First(); !rows.Eof(); rows.Next())
        FillRow(row++, rows);
    m_listView->viewport()->update();
    UpdateStatus();
}

// Writes one model row from the dataset's current record; callers position the record first.
void TFrameListView::FillRow(int row, Dataset &rows)
{
    // Filled quietly (a page holds up to thousands of rows); the caller repaints the view once.
    const QSignalBlocker blocker(m_model);
    // Row numbers continue across pages. On page 3 with a size of 50, model row 0 shows 101; in
    // show-all mode, row 0 shows 1.
    const int offset = m_showAll ? 0 : std::max(0, m_currentPage - 1) * m_pageSize;
    int column = 0;
    if (m_showRowNo)
        m_model->setItem(row, column++, new QStandardItem(QString::number(offset + row + 1)));
    for (const TGridLayoutColumn &layout : m_drawn)
        m_model->setItem(row, column++, new QStandardItem(Q(DisplayText(rows, rows.FieldIndex(layout.fieldName)))));
    // Column 0 carries the key and the check box, even when it is the row-number column. Every
    // refill resets the check box to unchecked.
    QStandardItem *first = m_model->item(row, 0);
    if (!m_keyField.empty())
        first->setData(Q(rows.FieldByName(m_keyField).AsString()), kKeyRole);
    if (m_checkBoxes) {
        first->setCheckable(true);
        first->setCheckState(Qt::Unchecked);
    }
}

int TFrameListView::RowCount() const { return m_model->rowCount(); }

// Returns -1 for a field that is hidden or not in the layout; the match is case-insensitive.
int TFrameListView::ColumnOfField(const std::string &fieldName) const
{
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
        if (QString::compare(Q(m_drawn[i].fieldName), Q(fieldName), Qt::CaseInsensitive) == 0)
            return FirstDataColumn() + static_cast<int>(i);
    }
    return -1;
}

std::string TFrameListView::CellText(int row, const std::string &fieldName) const
{
    RequireListView();
    const int column = ColumnOfField(fieldName);
    if (column < 0)
        UnknownColumn(fieldName);
    // A row outside the current page returns empty text, while an undrawn field throws.
    if (row < 0 || row >= m_model->rowCount())
        return std::string();
    return m_model->item(row, column)->text().toStdString();
}

// Returns the key stored by FillRow, empty for a row outside the current page.
std::string TFrameListView::KeyOf(int row) const
{
    if (m_keyField.empty())
        throw OrvaError("未指定 KeyField");
    if (row < 0 || row >= m_model->rowCount())
        return std::string();
    return m_model->item(row, 0)->data(kKeyRole).toString().toStdString();
}

// Uses the current index (the focus row), not the multi-row selection, and returns -1 when there
// is none.
int TFrameListView::SelectedRow() const
{
    const QModelIndex current = RequireListView().currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::string TFrameListView::SelectedKey() const
{
    const int row = SelectedRow();
    return row < 0 ? std::string() : KeyOf(row);
}

// Searches only the rows loaded on the current page, first match first.
int TFrameListView::RowOfKey(const std::string &keyValue) const
{
    const QString key = Q(keyValue);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row, 0)->data(kKeyRole).toString() == key)
            return row;
    }
    return -1;
}

// Re-reads one row through the same filtered statement. A key not on the current page is ignored.
void TFrameListView::RefreshRow(const std::string &keyValue)
{
    RequireListView();
    if (m_keyField.empty())
        throw OrvaError("未指定 KeyField");
    if (keyValue.empty())
        throw OrvaError("内部错误KeyID为空！");
    const int row = RowOfKey(keyValue);
    if (row < 0)
        return;
    // The key is a value: quoted like every text value, so a quote in it stays part of the key.
    QueryGuard guard = OpenSQL("select * from ( " + FilteredSql() + " ) tmpLastSQLsfgd where " + m_keyField + " = " +
                               QuotedStr(keyValue));
    Dataset &rows = guard.dataset();
    // The row no longer passes the filter, so it is removed and the record count drops by one,
    // while the page count stays as it was.
    if (rows.IsEmpty()) {
        m_model->removeRow(row);
        --m_recordCount;
        UpdatePager();
        UpdateStatus();
        return;
    }
    for (const TGridLayoutColumn &column : m_drawn) {
        if (!rows.HasField(column.fieldName))
            UnknownColumn(column.fieldName);
    }
    // FillRow resets the check box, so the user's check state is saved here and put back after the
    // refill.
    const Qt::CheckState checked = m_checkBoxes ? m_model->item(row, 0)->checkState() : Qt::Unchecked;
    rows.First();
    FillRow(row, rows);
    if (m_checkBoxes)
        m_model->item(row, 0)->setCheckState(checked);
    m_listView->viewport()->update();
    UpdateStatus();
}

// Returns the checked keys of the current page only, in row order; rows on other pages are never
// counted.
std::vector<std::string> TFrameListView::CheckedKeys() const
{
    RequireListView();
    if (!m_checkBoxes)
        throw OrvaError("ListView 的Checkboxes 未开启 ");
    if (m_keyField.empty())
        throw OrvaError("ListView 未置 KeyField ");
    std::vector<std::string> keys;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row, 0)->checkState() == Qt::Checked)
            keys.push_back(KeyOf(row));
    }
    return keys;
}

// Builds " in (k1,k2,...)" with each key passed through QuotedStr, for the caller to append after
// a field name.
std::string TFrameListView::CheckedKeysInSql() const
{
    std::string list;
    for (const std::string &key : CheckedKeys())
        list += (list.empty() ? "" : ",") + QuotedStr(key);
    // Nothing checked matches nothing (an empty list would not be valid SQL).
    return " in (" + (list.empty() ? std::string("''") : list) + ")";
}

// Returns 0 instead of throwing when check boxes are off, because UpdateStatus calls it on every
// change.
int TFrameListView::CheckedCount() const
{
    if (!m_checkBoxes)
        return 0;
    int count = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        count += m_model->item(row, 0)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

void TFrameListView::CheckAll()
{
    RequireListView();
    if (!m_checkBoxes)
        throw OrvaError("ListView 的Checkboxes 未开启 ");
    {
        // The signals are blocked, so there is one repaint and one status update instead of an
        // itemChanged per row.
        const QSignalBlocker blocker(m_model);
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_model->item(row, 0)->setCheckState(Qt::Checked);
    }
    m_listView->viewport()->update();
    UpdateStatus();
}

void TFrameListView::InvertCheck()
{
    RequireListView();
    if (!m_checkBoxes)
        throw OrvaError("ListView 的Checkboxes 未开启 ");
    {
        const QSignalBlocker blocker(m_model);
        for (int row = 0; row < m_model->rowCount(); ++row) {
            QStandardItem *item = m_model->item(row, 0);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    m_listView->viewport()->update();
    UpdateStatus();
}

// Needs a grid type, because the layout is stored under it.
void TFrameListView::SaveLayout()
{
    RequireListView();
    if (m_gridType.empty())
        throw OrvaError("内部错误,未指定表格名称");
    std::vector<TGridLayoutColumn> columns;
    if (m_headersDrawn) {
        // Shown columns in their current order and widths, then the hidden ones as they were.
        QHeaderView *header = m_listView->header();
        std::vector<std::pair<int, TGridLayoutColumn>> shown;
        for (std::size_t i = 0; i < m_drawn.size(); ++i) {
            const int logical = FirstDataColumn() + static_cast<int>(i);
            TGridLayoutColumn column = m_drawn[i];
            column.width = header->sectionSize(logical);
            shown.emplace_back(header->visualIndex(logical), column);
        }
        // stable_sort by visual index turns the user's dragged column order into the saved order.
        // The row-number column is never in m_drawn, so it is not saved.
        std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &entry : shown)
            columns.push_back(std::move(entry.second));
        for (const TGridLayoutColumn &column : m_columns) {
            if (!column.visible)
                columns.push_back(column);
        }
    } else {
        // Before the first drawing, the layout is saved exactly as set.
        columns = m_columns;
    }
    SaveFrameGridLayout(m_gridType, columns, CurrentGridLayoutSwitches());
}

// ---- status ----

void TFrameListView::UpdatePager()
{
    // The record label stays empty until a query has drawn the headers; the status bar mirrors it.
    m_recordLabel->setText(m_headersDrawn ? QString::fromUtf8("总记录：%1条").arg(m_recordCount) : QString());
    m_pageLabel->setText(QString::fromUtf8("总%1页，当前第%2页").arg(m_pageCount).arg(m_currentPage));
    m_statusInfo->setText(m_recordLabel->text());
    const bool queried = !m_baseSql.empty() && m_headersDrawn;
    // On page 1 of 3, first and prior are disabled while next and last are enabled. In show-all
    // mode, only "全部" stays enabled.
    m_btnFirst->setEnabled(queried && !m_showAll && m_currentPage > 1);
    m_btnPrior->setEnabled(queried && !m_showAll && m_currentPage > 1);
    m_btnNext->setEnabled(queried && !m_showAll && m_currentPage < m_pageCount);
    m_btnLast->setEnabled(queried && !m_showAll && m_currentPage < m_pageCount);
    m_btnFull->setEnabled(queried);
}

void TFrameListView::UpdateStatus()
{
    const QModelIndex current = m_listView ? m_listView->currentIndex() : QModelIndex();
    // The position is absolute across pages: row 4 of page 2 with a size of 50 shows 55; with no
    // current row it shows 0.
    const int offset = m_showAll ? 0 : std::max(0, m_currentPage - 1) * m_pageSize;
    const int position = current.isValid() ? offset + current.row() + 1 : 0;
    QString text = QString::fromUtf8("当前第：%1条").arg(position);
    if (m_checkBoxes)
        text = QString::fromUtf8("当前第：%1条；已勾选：%2条").arg(position).arg(CheckedCount());
    m_statusCurrent->setText(text);
}

// ---- handlers ----

void TFrameListView::Btn_PageFirstClick()
{
    // The buttons pass raw page numbers; GotoPage clamps them into range.
    Guarded([this] { GotoPage(1); });
}

void TFrameListView::Btn_PagePriorClick()
{
    Guarded([this] { GotoPage(m_currentPage - 1); });
}

void TFrameListView::Btn_PageNextClick()
{
    Guarded([this] { GotoPage(m_currentPage + 1); });
}

void TFrameListView::Btn_PageLastClick()
{
    Guarded([this] { GotoPage(m_pageCount); });
}

void TFrameListView::Btn_PageFullClick()
{
    Guarded([this] { ShowAll(); });
}

void TFrameListView::ShowMenu(const QPoint &position)
{
    if (!m_listView)
        return;
    const QModelIndex index = m_listView->indexAt(position);
    if (index.isValid())
        m_listView->setCurrentIndex(index);
    // The clicked column is kept for the copy and filter actions; a click on empty space gives -1,
    // and those actions then use the current column.
    m_clickedColumn = index.isValid() ? index.column() : -1;
    m_menu->popup(m_listView->viewport()->mapToGlobal(position));
}

void TFrameListView::CopyCurrentClick()
{
    Guarded([this] {
        const QModelIndex current = RequireListView().currentIndex();
        if (!current.isValid())
            return;
        // The chosen column may be the row-number column; copying it gives the displayed number.
        const int column = m_clickedColumn >= 0 ? m_clickedColumn : current.column();
        ActiveInteraction().SetClipboardText(m_model->index(current.row(), column).data().toString().toStdString());
    });
}

void TFrameListView::FilterBySelectedClick()
{
    Guarded([this] {
        const QModelIndex current = RequireListView().currentIndex();
        if (current.isValid())
            FilterBySelected(current.row(), m_clickedColumn >= 0 ? m_clickedColumn : current.column());
    });
}

// Acts only on a data cell whose field has a filter frame. It puts the cell text into that frame
// and reloads, keeping the page or show-all mode.
void TFrameListView::FilterBySelected(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount() || column < FirstDataColumn() ||
        column - FirstDataColumn() >= static_cast<int>(m_drawn.size()))
        return;
    TFrameListView_BaseFilter *frame = FilterFrameOf(m_drawn[static_cast<std::size_t>(column - FirstDataColumn())].fieldName);
    if (!frame)
        return;
    // The value is the displayed text, so a date-time shown cut to 19 characters filters on that
    // cut text.
    frame->SetValue(m_model->index(row, column).data().toString().toStdString());
    ReloadPage();
}

long long TFrameListView::ExportShownRows()
{
    QTreeView &view = RequireListView();
    ExportRequest request;
    request.owner = this;
    request.info = m_exportInfo;
    // An export without its own name takes the grid type.
    if (request.info.exportName.empty())
        request.info.exportName = m_gridType;
    // The data columns in the order the user sees them; the row-number column is not data.
    std::vector<std::pair<int, int>> order; // visual index, model column
    // The data columns are exported in the order the user sees them, skipping hidden sections.
    for (int column = FirstDataColumn(); column < m_model->columnCount(); ++column)
        order.emplace_back(view.header()->visualIndex(column), column);
    std::sort(order.begin(), order.end());
    std::vector<int> modelColumns;
    for (const auto &[visual, column] : order) {
        if (view.header()->isSectionHidden(column))
            continue;
        const TGridLayoutColumn &layout = m_drawn[static_cast<std::size_t>(column - FirstDataColumn())];
        request.columns.push_back({layout.fieldName, layout.fieldCaption.empty() ? layout.fieldName : layout.fieldCaption});
        modelColumns.push_back(column);
    }
    request.shownRowCount = m_model->rowCount();
    // The lambda holds its own copy of the column map; export column i reads model column
    // modelColumns[i] of the shown rows.
    request.shownCell = [this, modelColumns](int row, int column) {
        return m_model->item(row, modelColumns[static_cast<std::size_t>(column)])->text().toStdString();
    };
    // the list's export registers like "导出全部" of the lists: one export at a time in the module
    const OperateBlocker::TOperateBlockerGuard running(0, 0, kExportAllOperation);
    // Returns -1 when the blocker refuses because an export is already running; otherwise returns
    // what ExportListView returns.
    return running.Blocked() ? -1 : ExportListView(request);
}

void TFrameListView::ExportClick()
{
    Guarded([this] { ExportShownRows(); });
}

void TFrameListView::GridDesignClick()
{
    Guarded([this] {
        if (m_gridType.empty() || !ShowGridDesign2(this, m_gridType, m_tableName))
            return;
        // The designer saved a new layout: the frame draws it itself (the rule against changing the
        // columns after drawing is for the form, which would leave the headers and rows apart).
        std::vector<TGridLayoutColumn> columns = ReadLayout();
        if (columns.empty())
            return;
        m_columns = std::move(columns);
        m_drawn.clear();
        // Clearing m_headersDrawn makes the next LoadPage redraw from the new layout. The filter
        // frames are kept, because m_filtersBuilt stays set.
        m_headersDrawn = false;
        // The old order may name a field that is no longer shown, so it is dropped along with its
        // sort indicator.
        m_orderText.clear();
        m_orderField.clear();
        if (m_listView)
            m_listView->header()->setSortIndicatorShown(false);
        if (!m_baseSql.empty())
            Query();
    });
}

void TFrameListView::SaveLayoutClick()
{
    Guarded([this] {
        SaveLayout();
        ShowMessage("表格布局已保存！", "提示", MessageIcon::Information, this);
    });
}

void TFrameListView::PageRowCountClick()
{
    Guarded([this] {
        const std::optional<int> rows = AskPageRowCount(this, m_pageSize);
        if (!rows)
            return;
        m_pageSize = *rows;
        // Stored under the grid type's key, which LoadStoredPageSize reads the next time the grid
        // type is set.
        if (!m_gridType.empty())
            SetLocalCfg("RowCount_" + m_gridType, IntText(m_pageSize));
        // Re-queries from page 1 only when a query has already drawn the view; otherwise the new
        // size applies to the next Query.
        if (!m_baseSql.empty() && m_headersDrawn)
            Query();
    });
}

void TFrameListView::CheckAllClick()
{
    Guarded([this] { CheckAll(); });
}

void TFrameListView::InvertCheckClick()
{
    Guarded([this] { InvertCheck(); });
}

} // namespace orva
