/*
 * Runs a Qt item view as a data list. It loads dataset rows into a TCommonListViewModel store,
 * keeps the query the rows came from, and handles sums, checks, sorting, layout saving, export and
 * goods pictures. The three LoadRows overloads record the row source with KeepRowSource. They then
 * fill the list from one dataset through LoadDataset or, in virtual mode, start a
 * TCommonGetPageData pager; FillPageRows loads its pages and appends while a virtual fetch has set
 * m_virtualAppend. RowReader is built once per dataset and turns each row into slot texts. The
 * model's fetch-more callbacks page on while the viewport nears the last row, and m_virtualBusy
 * and m_virtualDropped protect a running fetch from a new load.
 */
#include "listview/commonlistview.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "listview/commonlistviewgoodspic.h"
#include "listview/commonlistviewmodel.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "orva/tablecache.h"
#include "ui/interaction.h"
#include "ui/operateblocker/operateblockerguard.h"
#include "listview/rightmenubuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <unordered_map>

namespace orva {

namespace {

bool SameField(std::string_view a, std::string_view b)
{
    // Compares field names byte by byte, ignoring ASCII case, so "GoodsID" equals "goodsid".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string text)
{
    // Returns a lowered copy; bytes outside ASCII letters are left as they are.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> SplitFields(const std::string &list)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The loop runs while start <= size so that the piece after the last comma is read. Example: "
    // a, b ,,c" gives {"a","b","c"}; for "a," the final empty piece is skipped.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string field = list.substr(start, end - start);
        // An all-space piece is erased completely, because find_first_not_of returns npos; the
        // next erase then starts at 0 and removes nothing.
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        if (!field.empty())
            fields.push_back(field);
        start = end + 1;
    }
    return fields;
}

// The message of a save (or export) that failed, with the server's text when there is one.
std::string SaveFailureMessage(const std::string &errorText)
{
    return "数据量过大，需要占用大量的时间且可能造成其它客户端卡顿。\r\n\r\n请通过时间范围或其它条件进行筛选后重新操作！\r\n" +
           errorText;
}

// A numeric rule; unset and negative values take the default.
long long RuleInt(const char *key, long long defaultValue)
{
    const long long value = ReadCfgSysInt(key, defaultValue);
    // Example: a rule set to -1 with default 300 yields 300, while 0 is kept as 0.
    return value < 0 ? defaultValue : value;
}

// A whole number argument of a paging call text.
bool ParseInt32(const std::string &text, std::int32_t &value)
{
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    // Only spaces are trimmed, and from_chars must consume the whole text. So " 12 " gives 12,
    // while "12a", "+12" and "" fail.
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return !trimmed.empty() && ec == std::errc() && end == trimmed.data() + trimmed.size();
}

// The request of a "Func(GetPageData,table,key,fields,size,page,condition,group,order,offset)" text.
std::optional<TPageDataParams> PageParamsOfCallText(const std::string &text)
{
    CallText call;
    // The call name is matched ignoring case. Nine or ten arguments are accepted, but a tenth is
    // never read.
    if (!ParseCallText(text, call) || !SameField(call.name, "GetPageData") ||
        (call.arguments.size() != 9 && call.arguments.size() != 10))
        return std::nullopt;
    TPageDataParams params;
    params.table = call.arguments[0];
    params.keyField = call.arguments[1];
    params.fieldList = call.arguments[2];
    // One unreadable number among size, page and offset rejects the whole text.
    if (!ParseInt32(call.arguments[3], params.pageSize) || !ParseInt32(call.arguments[4], params.pageNo) ||
        !ParseInt32(call.arguments[8], params.rowOffset))
        return std::nullopt;
    params.condition = call.arguments[5];
    params.groupBy = call.arguments[6];
    params.orderBy = call.arguments[7];
    return params;
}

// Plain row SQL as the source of a paged query: a derived table (a trailing ";" dropped).
std::string DerivedTableOf(std::string sql)
{
    // Strips trailing semicolons and whitespace in any mix: "select * from t ;\n" becomes "(select
    // * from t) tmpVirtualRows", which a paged query can use as its table.
    while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
        sql.pop_back();
    return "(" + sql + ") tmpVirtualRows";
}

} // namespace

TCommonListViewSettings TCommonListViewSettings::Read()
{
    TCommonListViewSettings settings;
    // A negative or unset rule falls back to the default given here.
    settings.showProcessLevelCount = RuleInt("ShowProcessLevelCount", 300);
    settings.hintHidePause = RuleInt("ListView_HintHidePause", 2500);
    settings.hintPause = RuleInt("ListView_HintPause", 500);
    settings.virtualLoadPageSize = RuleInt("VirtualLoad_PageSize", 15000);
    const TExportRules exportRules = TExportRules::Read();
    settings.exportAllMaxNum = exportRules.maxNum;
    settings.exportAllPageSize = exportRules.pageSize;
    settings.exportAllVerifyPageSize = exportRules.verifyPageSize;
    const std::string name = ReadCfgSys("ExportListView_CustomName");
    // A custom export name of "-1" counts as none, so BuildExportRequest falls back to the grid
    // type.
    settings.exportCustomName = name == "-1" ? std::string() : name;
    return settings;
}

bool IsPageDataCallText(const std::string &text)
{
    // Lowers and tests only the first 16 characters, which is the length of "func(getpagedata"; a
    // "fun(" prefix also counts. Leading spaces are not skipped.
    const std::string head = Lower(text.substr(0, 16));
    return head.rfind("func(getpagedata", 0) == 0 || head.rfind("fun(getpagedata", 0) == 0;
}

std::string BuildListRowQuery(const std::string &table, const std::string &fieldList,
                              const std::vector<std::string> &conditions, const std::string &groupBy,
                              const std::string &orderBy, long long offset, long long count)
{
    // WHERE 1=1 lets each non-empty condition be added with AND; empty conditions are skipped.
    // Table, field list, group and order are inserted as given.
    std::string sql = fieldList.empty() ? "SELECT * FROM " + table + " WHERE 1=1 "
                                        : "SELECT " + fieldList + " FROM " + table + " WHERE 1=1 ";
    for (const std::string &condition : conditions)
        if (!condition.empty())
            sql += " AND " + condition;
    if (!groupBy.empty())
        sql += " GROUP BY " + groupBy;
    if (!orderBy.empty())
        sql += " ORDER BY " + orderBy;
    // A negative count adds no LIMIT, and a negative offset is taken as 0: offset -5 with count 1
    // gives " LIMIT 0,1".
    if (count >= 0)
        sql += " LIMIT " + std::to_string(offset < 0 ? 0 : offset) + "," + std::to_string(count);
    return sql;
}

// Turns the rows of a dataset into the store's slots: raw values, cache translation, display
// formats, withheld cells and the form's cell hook, decided once per load for each slot.
class TCommonListView::RowReader
{
public:
    // Maps each store slot to the dataset field named by LayoutFieldNameFromStore; a slot without
    // a field reads as empty. It then ties each shown column to its slot and records the shown
    // columns the dataset lacks. The key field is recorded too when neither a field nor a column
    // backs its slot.
    RowReader(TCommonListView &list, Dataset &rows) : m_list(list), m_rows(rows)
    {
        TCommonListViewModel &model = *list.m_model;
        const std::vector<std::string> &slotFields = model.SlotFields();
        m_slots.resize(slotFields.size());
        for (std::size_t s = 0; s < slotFields.size(); ++s) {
            Slot &slot = m_slots[s];
            slot.field = rows.FieldIndex(LayoutFieldNameFromStore(slotFields[s]));
            if (slot.field >= 0)
                slot.date = rows.ColumnAt(slot.field).type == Dataset::ColumnType::DateTime;
        }
        for (const auto &column : model.Columns()) {
            if (column->storeIndex < 0)
                continue;
            Slot &slot = m_slots[static_cast<std::size_t>(column->storeIndex)];
            slot.column = column.get();
            if (slot.field < 0)
                missing.push_back(column->Caption() + "(" + column->FieldName() + ")");
        }
        const int keySlot = model.KeySlot();
        if (keySlot >= 0 && m_slots[static_cast<std::size_t>(keySlot)].field < 0 &&
            !m_slots[static_cast<std::size_t>(keySlot)].column)
            missing.push_back(model.KeyField());
        for (std::size_t s = 0; s < m_slots.size(); ++s) {
            Slot &slot = m_slots[s];
            if (!slot.column)
                continue;
            // the key's own text stays raw when the column shares its slot
            const bool keepsKey = static_cast<int>(s) == keySlot;
            slot.hook = !keepsKey && static_cast<bool>(list.OnCellText);
            slot.sensitive = !keepsKey && list.m_sensitive &&
                             list.m_sensitive->IsSensitiveField(slot.column->FieldName(), slot.column->Caption());
            // A slot is plain only when nothing could change its raw text; SlotText returns plain
            // slots untouched. Any column shown by provider makes the reader load the operator's
            // providers once.
            slot.plain = !slot.hook && !slot.sensitive && !slot.date && slot.column->format == TCellFormat::Plain &&
                         !slot.column->layout.needCacheTrans && slot.column->access == TFieldAccess::Allowed;
            if (slot.column->access == TFieldAccess::ByProvider)
                m_byProvider = true;
        }
        if (m_byProvider) {
            m_providers = ReadOwnProviders(HostSession().operatorName);
            m_providerId = rows.FieldIndex("ProviderID");
            m_providerName = rows.FieldIndex("ProviderName");
        }
    }

    // Appends the dataset's current row to the store.
    void AddCurrentRow(TListRowStore &store)
    {
        const Dataset::Row &row = m_rows.PhysicalRow(m_rows.CurrentPhysicalRow());
        // The provider check runs once per row, before any slot, because SlotText reads
        // m_providerAllowed.
        m_providerAllowed = !m_byProvider || ProviderAllowed(row);
        store.BeginRow(false);
        // AddCell receives a view that may point into m_text, which the next SlotText call
        // overwrites, so each cell is handed over before the next slot is read.
        for (std::size_t s = 0; s < m_slots.size(); ++s)
            store.AddCell(SlotText(m_slots[s], row));
        store.EndRow();
    }

    // The slots of the dataset's current row.
    std::vector<std::string> CurrentSlots()
    {
        const Dataset::Row &row = m_rows.PhysicalRow(m_rows.CurrentPhysicalRow());
        m_providerAllowed = !m_byProvider || ProviderAllowed(row);
        std::vector<std::string> cells;
        for (const Slot &slot : m_slots)
            cells.emplace_back(SlotText(slot, row));
        return cells;
    }

    std::vector<std::string> missing; // "caption(field)" of the shown columns the dataset lacks

private:
    struct Slot
    {
        // Dataset field index, or -1 when the dataset lacks the field.
        int field = -1;
        TAutoColumn *column = nullptr; // null: a hidden slot (key, goods id)
        bool date = false;
        bool plain = true;
        bool hook = false;
        bool sensitive = false;
        // Raw value to translated text for this slot, so each distinct value is looked up in the
        // host cache only once per reader.
        std::unordered_map<std::string, std::string> translated;
    };

    bool ProviderAllowed(const Dataset::Row &row) const
    {
        auto text = [&row](int field) {
            return field >= 0 && row[static_cast<std::size_t>(field)] ? *row[static_cast<std::size_t>(field)] : std::string();
        };
        // The provider name is passed only when the dataset has no ProviderID column; otherwise
        // the check goes by the id alone.
        return m_providers.Allows(text(m_providerId), m_providerId >= 0 ? std::string() : text(m_providerName));
    }

    // Picks the text in a fixed order. Hidden or plain slots give the raw value, and denied access
    // gives the withheld text. Otherwise the sensitive-field text is used, or else the value is
    // translated, date-formatted, column-formatted and passed to the form's hook. A null or
    // missing field reads as an empty string.
    std::string_view SlotText(const Slot &constSlot, const Dataset::Row &row)
    {
        // The slot's translation cache is filled even though the slot arrives as const.
        Slot &slot = const_cast<Slot &>(constSlot);
        // A view of the empty string must outlive the call, so it is static.
        static const std::string empty;
        const std::string &raw =
            slot.field >= 0 && row[static_cast<std::size_t>(slot.field)] ? *row[static_cast<std::size_t>(slot.field)] : empty;
        if (!slot.column || slot.plain)
            return raw;
        const TAutoColumn &column = *slot.column;
        if (column.access == TFieldAccess::Withheld ||
            (column.access == TFieldAccess::ByProvider && !m_providerAllowed))
            return kWithheldCellText;
        if (slot.sensitive) {
            m_text = m_list.m_sensitive->SensitiveCellText(column.FieldName(), column.Caption(), raw, m_rows);
            return m_text;
        }
        m_text = raw;
        // Empty values are never translated. A value not seen before is looked up once, and
        // whatever LookupValue returns is remembered.
        if (column.layout.needCacheTrans && !raw.empty()) {
            auto found = slot.translated.find(raw);
            if (found == slot.translated.end())
                found = slot.translated
                            .emplace(raw, HostCache().LookupValue(column.layout.cacheTableName,
                                                                  column.layout.cacheKeyFieldName, raw,
                                                                  column.layout.cacheDescFieldName))
                            .first;
            m_text = found->second;
        }
        // A date field is formatted as DateTime first, and the column's own format is then applied
        // to that text.
        if (slot.date)
            m_text = FormatCell(TCellFormat::DateTime, m_text);
        m_text = FormatCell(column.format, m_text);
        if (slot.hook)
            m_text = m_list.OnCellText(column.FieldName(), m_text, m_rows);
        return m_text;
    }

    TCommonListView &m_list;
    Dataset &m_rows;
    std::vector<Slot> m_slots;
    bool m_byProvider = false;
    bool m_providerAllowed = true;
    TOwnProviders m_providers;
    int m_providerId = -1;
    int m_providerName = -1;
    // Holds the latest built text; views returned by SlotText stay valid only until the next call.
    std::string m_text;
};

// Connects the model to this list. Picture questions go to m_goodsPics, and the model's fetch-more
// callbacks go to CanFetchMore and FetchMore, so scrolling drives virtual paging. With a view, the
// model is set on it with row selection, clickable header sections, a custom context menu and
// click handling for picture cells.
TCommonListView::TCommonListView(QAbstractItemView *view, const std::string &gridType, TCommonListViewFlags flags,
                                 QObject *parent)
    : QObject(parent), m_view(view), m_gridType(gridType), m_flags(flags), m_settings(TCommonListViewSettings::Read())
{
    m_model = new TCommonListViewModel(this);
    m_model->SetSummary(flags.summary);
    m_goodsPics = std::make_unique<TCommonListViewGoodsPics>();
    m_model->hasPicture = [this](const std::string &goodsId) { return m_goodsPics->HasPicture(goodsId); };
    m_model->thumbnailFile = [this](const std::string &goodsId, bool &pending) {
        return m_goodsPics->Thumbnail(goodsId, &pending);
    };
    // A thumbnail that finishes later is passed to the model so it can be shown.
    m_goodsPics->OnThumbnailReady = [this](const std::string &goodsId) { m_model->ThumbnailArrived(goodsId); };
    m_model->canFetchMoreRows = [this] { return CanFetchMore(); };
    m_model->fetchMoreRows = [this] {
        // asked by the view while it scrolls: a failure is told, not thrown through the view
        if (!ViewNeedsMoreRows())
            return;
        try {
            FetchMore();
        } catch (const std::exception &error) {
            // A failed fetch turns off further fetches, so the view does not retry it on every
            // scroll.
            m_virtualMore = false;
            ShowMessage(error.what(), "提示", MessageIcon::Warning, m_view ? m_view->window() : nullptr);
        }
    };
    if (view) {
        view->setModel(m_model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        if (auto *tree = qobject_cast<QTreeView *>(view)) {
            tree->setRootIsDecorated(false);
            // Uniform heights make row 0's height, which ViewNeedsMoreRows uses, hold for every
            // row; Qt's own sorting is off because header clicks go to ColumnClick.
            tree->setUniformRowHeights(true);
            tree->setSortingEnabled(false);
        }
        if (QHeaderView *header = Header()) {
            header->setSectionsClickable(true);
            connect(header, &QHeaderView::sectionClicked, this, &TCommonListView::HeaderClicked);
        }
        connect(view, &QWidget::customContextMenuRequested, this, &TCommonListView::ContextMenuRequested);
        connect(view, &QAbstractItemView::clicked, this, &TCommonListView::ItemClicked);
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            if (OnSelectionChanged)
                OnSelectionChanged();
        });
    }
    // BuildMenu does nothing without a view.
    BuildMenu();
    // the operator's choice of entries for this list's menu (右键菜单配置), kept up to date
    AttachRightMenu(m_menu, m_gridType, "pmListView");
}

TCommonListView::~TCommonListView()
{
    // The sensitive-data helper is told first; the model is detached only if the view still shows
    // this model.
    if (m_sensitive)
        m_sensitive->ListDestroying();
    if (m_view && m_view->model() == m_model)
        m_view->setModel(nullptr);
    delete m_menu.data();
}

QHeaderView *TCommonListView::Header() const
{
    // Only tree and table views have a header; for other views, every header step is skipped.
    if (auto *tree = qobject_cast<QTreeView *>(m_view.data()))
        return tree->header();
    if (auto *table = qobject_cast<QTableView *>(m_view.data()))
        return table->horizontalHeader();
    return nullptr;
}

void TCommonListView::BuildMenu()
{
    if (!m_view)
        return;
    // Copy and save-layout entries are always added; the export entries follow only when the
    // exportMenu flag is set.
    m_menu = new QMenu(m_view);
    m_menu->setObjectName("pmListView");
    QAction *copy = m_menu->addAction(QStringLiteral("复制当前内容"));
    copy->setObjectName("actCopyCell");
    connect(copy, &QAction::triggered, this, &TCommonListView::CopyCurrentCell);
    QAction *save = m_menu->addAction(QStringLiteral("保存表格布局"));
    save->setObjectName("actSaveLayout");
    connect(save, &QAction::triggered, this, &TCommonListView::SaveLayoutClick);
    if (!m_flags.exportMenu)
        return;
    QAction *exportShown = m_menu->addAction(QStringLiteral("导出"));
    exportShown->setObjectName("actExport");
    connect(exportShown, &QAction::triggered, this, [this] { Export(false); });
    QMenu *all = m_menu->addMenu(QStringLiteral("导出全部 ▼"));
    all->setObjectName("pmExportAll");
    QAction *exportAll = all->addAction(QStringLiteral("导出全部"));
    exportAll->setObjectName("actExportAll");
    connect(exportAll, &QAction::triggered, this, [this] { Export(true); });
}

void TCommonListView::ItemClicked(const QModelIndex &index)
{
    const TAutoColumn *column = m_model->ColumnAt(index.column());
    // Acts only on a Pic column within the data rows, and only when the row's goods id has a
    // picture.
    if (!column || column->Kind() != TColumnKind::Pic || index.row() >= RowCount())
        return;
    const std::string goodsId = m_model->GoodsIdOf(index.row());
    if (!goodsId.empty() && m_goodsPics->HasPicture(goodsId))
        m_goodsPics->OpenPicture(goodsId, m_view ? m_view->window() : nullptr);
}

void TCommonListView::LoadGoodsPictures()
{
    // Runs only when a Pic or ThumbPic column exists. It collects the all-digit goods ids that
    // m_goodsPics does not know yet, then sorts and dedups them for one Load call: ids 12, 5, 12
    // and "A7" give {"12","5"}.
    const auto &columns = m_model->Columns();
    const bool pictures = std::any_of(columns.begin(), columns.end(), [](const auto &column) {
        return column->Kind() == TColumnKind::Pic || column->Kind() == TColumnKind::ThumbPic;
    });
    if (!pictures)
        return;
    std::vector<std::string> ids;
    for (int row = 0; row < RowCount(); ++row) {
        std::string id = m_model->GoodsIdOf(row);
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos && !m_goodsPics->Find(id))
            ids.push_back(std::move(id));
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (!ids.empty())
        m_goodsPics->Load(ids);
}

std::vector<ExportColumn> TCommonListView::ExportColumns(std::vector<int> *modelColumns) const
{
    // Automatic columns are left out. The others follow the header's visual order, or model order
    // without a header. modelColumns, when given, receives each exported column's model index in
    // the same order.
    std::vector<std::pair<int, int>> order; // (visual position, model column)
    QHeaderView *header = Header();
    const auto &columns = m_model->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i]->IsAutomatic())
            order.emplace_back(header ? header->visualIndex(static_cast<int>(i)) : static_cast<int>(i),
                               static_cast<int>(i));
    std::sort(order.begin(), order.end());
    std::vector<ExportColumn> result;
    for (const auto &[position, column] : order) {
        result.push_back({columns[static_cast<std::size_t>(column)]->FieldName(),
                          columns[static_cast<std::size_t>(column)]->Caption()});
        if (modelColumns)
            modelColumns->push_back(column);
    }
    return result;
}

long long TCommonListView::Export(bool allPages)
{
    if (!allPages)
        return ExportListView(BuildExportRequest(false));
    // one export of every page at a time in the module: a second start is told which one runs
    const OperateBlocker::TOperateBlockerGuard running(0, 0, kExportAllOperation);
    // -1 means an export of every page is already running; the guard holds until this export
    // returns.
    return running.Blocked() ? -1 : ExportListView(BuildExportRequest(true));
}

ExportRequest TCommonListView::BuildExportRequest(bool allPages)
{
    ExportRequest request;
    request.owner = m_view ? m_view->window() : nullptr;
    request.info = m_exportInfo;
    if (request.info.exportName.empty())
        request.info.exportName = m_settings.exportCustomName.empty() ? m_gridType : m_settings.exportCustomName;
    std::vector<int> modelColumns;
    request.columns = ExportColumns(&modelColumns);
    request.shownRowCount = RowCount();
    // Export column k maps through modelColumns[k] to the model column whose shown text is used.
    request.shownCell = [this, modelColumns](int row, int column) {
        return m_model->CellText(row, modelColumns[static_cast<std::size_t>(column)]);
    };
    request.allPages = allPages;
    // Tells the export whether the shown rows are the whole result, or one page of the
    // m_pageParams query that it can page through.
    request.allRowsShown = m_allRowsLoaded;
    request.query = m_pageParams;
    request.checkedCondition = CheckedKeysInSql();
    // the cell texts of fetched rows as the list shows them (one reader per fetched page)
    auto reader = std::make_shared<std::unique_ptr<RowReader>>();
    auto readerRows = std::make_shared<Dataset *>(nullptr);
    request.rowTexts = [this, modelColumns, reader, readerRows](Dataset &row) {
        // A new reader is built whenever a different dataset arrives, because a reader's
        // slot-to-field map belongs to one dataset. The shared pointers keep the reader between
        // calls of the copied function.
        if (!*reader || *readerRows != &row) {
            *reader = std::make_unique<RowReader>(*this, row);
            *readerRows = &row;
        }
        const std::vector<std::string> cells = (*reader)->CurrentSlots();
        std::vector<std::string> texts;
        for (int column : modelColumns)
            texts.push_back(cells[static_cast<std::size_t>(m_model->ColumnAt(column)->storeIndex)]);
        return texts;
    };
    return request;
}

void TCommonListView::ContextMenuRequested(const QPoint &pos)
{
    if (!m_view || !m_menu)
        return;
    // Remembered so that CopyCurrentCell copies the cell under the right-click.
    m_clickedIndex = m_view->indexAt(pos);
    m_menu->popup(m_view->viewport()->mapToGlobal(pos));
}

void TCommonListView::HeaderClicked(int section)
{
    // a click may order the row query anew: its failure is told, not thrown through the header
    try {
        ColumnClick(section);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, m_view ? m_view->window() : nullptr);
    }
}

const std::vector<std::unique_ptr<TAutoColumn>> &TCommonListView::Columns() const { return m_model->Columns(); }

void TCommonListView::SetColumns(const std::vector<TGridLayoutColumn> &columns) { ApplyLayout(columns); }

bool TCommonListView::LoadLayout(const std::string &gridType)
{
    // An empty gridType keeps the current one. A saved layout with no columns leaves the columns
    // unchanged and returns false.
    if (!gridType.empty())
        m_gridType = gridType;
    GridLayout layout = LoadGridLayout(m_gridType);
    if (layout.columns.empty())
        return false;
    ApplyLayout(layout.columns);
    return true;
}

void TCommonListView::ApplyLayout(const std::vector<TGridLayoutColumn> &layout)
{
    // Builds fresh columns and reapplies every earlier SetColumnFormat, SetSumFields and
    // SetSumFixedText setting, so those settings survive a layout change. Automatic columns are
    // dropped unless autoColumns is set. When a field has several formats, the last one registered
    // wins.
    std::vector<std::unique_ptr<TAutoColumn>> columns;
    for (const TGridLayoutColumn &row : layout) {
        std::unique_ptr<TAutoColumn> column = MakeListColumn(row);
        if (column->IsAutomatic() && !m_flags.autoColumns)
            continue;
        if (!column->IsAutomatic()) {
            column->access = FieldAccessOf(column->FieldName());
            for (const auto &[field, format] : m_formats)
                if (SameField(field, column->FieldName()))
                    column->format = format;
            column->isSum = std::any_of(m_sumFields.begin(), m_sumFields.end(),
                                        [&column](const std::string &f) { return SameField(f, column->FieldName()); });
        }
        for (const auto &[field, text] : m_sumFixedTexts)
            if (SameField(field, column->FieldName())) {
                column->showFixedText = true;
                column->fixedText = text;
            }
        columns.push_back(std::move(column));
    }
    m_model->SetColumns(std::move(columns));
    if (QHeaderView *header = Header()) {
        // The new columns start unsorted, and each section takes its layout width.
        header->setSortIndicatorShown(false);
        for (std::size_t i = 0; i < m_model->Columns().size(); ++i)
            header->resizeSection(static_cast<int>(i), m_model->Columns()[i]->layout.width);
    }
}

std::string TCommonListView::FieldList() const
{
    // Joins the store names of the non-automatic columns with commas, in model order.
    std::string list;
    for (const auto &column : m_model->Columns()) {
        if (column->IsAutomatic())
            continue;
        if (!list.empty())
            list += ",";
        list += LayoutFieldNameToStore(column->FieldName());
    }
    return list;
}

int TCommonListView::ColumnIndex(const std::string &fieldName) const { return m_model->ColumnOf(fieldName); }

std::vector<TGridLayoutColumn> TCommonListView::CurrentLayout() const
{
    const auto &columns = m_model->Columns();
    std::vector<std::pair<int, TGridLayoutColumn>> ordered;
    QHeaderView *header = Header();
    // Widths are taken as dragged, except that a section of size 0 keeps its layout width.
    // stable_sort keeps model order among equal positions.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        TGridLayoutColumn layout = columns[i]->layout;
        int position = static_cast<int>(i);
        if (header) {
            position = header->visualIndex(static_cast<int>(i));
            if (header->sectionSize(static_cast<int>(i)) > 0)
                layout.width = header->sectionSize(static_cast<int>(i));
        }
        ordered.emplace_back(position, std::move(layout));
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<TGridLayoutColumn> result;
    for (auto &entry : ordered)
        result.push_back(std::move(entry.second));
    return result;
}

void TCommonListView::SetSumFields(const std::string &fieldNames)
{
    // The new list replaces the old one, so a column not named loses its sum. It is kept for later
    // layouts and applied to the current columns at once.
    m_sumFields = SplitFields(fieldNames);
    for (const auto &column : m_model->Columns())
        if (!column->IsAutomatic())
            column->isSum = std::any_of(m_sumFields.begin(), m_sumFields.end(),
                                        [&column](const std::string &f) { return SameField(f, column->FieldName()); });
    m_model->RefreshSumColumns();
}

void TCommonListView::SetSumFixedText(const std::string &fieldName, const std::string &text)
{
    // Fixed texts accumulate and are reapplied by later layouts; automatic columns can take one
    // too.
    m_sumFixedTexts.emplace_back(fieldName, text);
    for (const auto &column : m_model->Columns())
        if (SameField(column->FieldName(), fieldName)) {
            column->showFixedText = true;
            column->fixedText = text;
        }
    m_model->RefreshSumColumns();
}

void TCommonListView::SetColumnFormat(const std::string &fieldName, TCellFormat format)
{
    // Formats accumulate for later layouts; automatic columns are never given one.
    m_formats.emplace_back(fieldName, format);
    for (const auto &column : m_model->Columns())
        if (!column->IsAutomatic() && SameField(column->FieldName(), fieldName))
            column->format = format;
}

void TCommonListView::SetKeyField(const std::string &fieldName)
{
    m_keyField = fieldName;
    m_model->SetKeyField(fieldName);
}

void TCommonListView::SetSummary(bool on)
{
    m_flags.summary = on;
    m_model->SetSummary(on);
    WidenTotalsColumn();
}

bool TCommonListView::ViewClosedDuringLoad() const
{
    // True only when the view had a parent at load start and has since lost it or been destroyed;
    // a view that never had a parent never counts as closed.
    return m_hadParentAtLoad && (!m_view || !m_view->parentWidget());
}

void TCommonListView::KeepRowSource(const TPageDataParams &query, bool allRowsLoaded, bool append)
{
    // m_pageParams and m_allRowsLoaded are the row source used by export and RefreshRow.
    if (append) {
        // rows of several loads are no longer one query's: "导出全部" writes them as they are
        m_pageParams = {};
        m_allRowsLoaded = true;
        return;
    }
    m_pageParams = query;
    m_allRowsLoaded = allRowsLoaded;
}

int TCommonListView::LoadRows(Dataset &rows, bool append)
{
    // A dataset load ends virtual paging unless it appends.
    if (!append)
        DropVirtualSource();
    // a dataset carries no query: the rows shown are all there is (SetPageParams afterwards names one)
    KeepRowSource({}, true, append);
    return LoadDataset(rows, append);
}

int TCommonListView::LoadDataset(Dataset &rows, bool append)
{
    // Progress is shown only from showProcessLevelCount rows on (300 by default). The store is
    // pre-sized from a sample, and rows are added until the end or until the view's window closes.
    RowReader reader(*this, rows);
    const int expected = rows.RecordCount();
    m_hadParentAtLoad = m_view && m_view->parentWidget();
    QPointer<TCommonListView> self(this);
    QPointer<QProgressDialog> progress;
    if (m_view && expected >= m_settings.showProcessLevelCount) {
        progress = new QProgressDialog(QString::fromUtf8(kListLoadingText), QString(), 0, expected, m_view->window());
        progress->setWindowModality(Qt::NonModal);
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    if (m_sensitive)
        m_sensitive->RowsLoading(append);
    m_model->BeginLoad(append);
    TListRowStore &store = m_model->Store();
    if (expected > 0) {
        // a sample of the rows tells how much text the store will hold
        std::size_t sampleBytes = 0;
        const int sample = std::min(expected, 256);
        const std::vector<std::string> &slotFields = m_model->SlotFields();
        rows.First();
        for (int i = 0; i < sample && !rows.Eof(); ++i, rows.Next())
            for (const std::string &field : slotFields) {
                const int index = rows.FieldIndex(LayoutFieldNameFromStore(field));
                if (index >= 0)
                    sampleBytes += rows.FieldAt(index).AsString().size();
            }
        // Example: 10000 rows whose first 256 hold 51200 bytes of slot text give 200 bytes per
        // row, so the store reserves 10000 rows and 2040000 bytes, 2% above the estimate.
        const double perRow = static_cast<double>(sampleBytes) / sample;
        store.Reserve(static_cast<std::size_t>(expected), static_cast<std::size_t>(perRow * expected * 1.02));
    }
    int added = 0;
    bool closed = false;
    // First() rewinds the dataset after the sampling pass.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (ViewClosedDuringLoad()) {
            closed = true;
            break;
        }
        reader.AddCurrentRow(store);
        m_model->RowAdded();
        ++added;
        // Every 1000 rows the dialog advances and events are processed so the user can close the
        // form. If that destroyed this list, the load returns at once without touching members.
        if (progress && added % 1000 == 0) {
            progress->setValue(added);
            QCoreApplication::processEvents();
            if (!self)
                return added;
        }
    }
    // A close during the last batch is caught after the loop too.
    if (!closed && ViewClosedDuringLoad())
        closed = true;
    delete progress.data();
    // EndLoad and the totals width run even after a close. Pictures, RowsLoaded and OnPageLoaded
    // are skipped in that case, and the closed message is shown instead.
    m_model->EndLoad();
    WidenTotalsColumn();
    if (!closed)
        LoadGoodsPictures();
    if (!closed && m_sensitive)
        m_sensitive->RowsLoaded(append);
    if (closed) {
        ShowMessage(kListClosedWhileLoading);
        return added;
    }
    if (!reader.missing.empty()) {
        std::string names;
        for (const std::string &name : reader.missing)
            names += (names.empty() ? "" : "，") + name;
        ShowMessage("列表[" + m_gridType + "]的数据中没有这些列：" + names, "提示", MessageIcon::Warning,
                    m_view ? m_view->window() : nullptr);
    }
    if (OnPageLoaded)
        OnPageLoaded(added);
    return added;
}

int TCommonListView::LoadRows(const std::string &queryText, bool append)
{
    // In virtual mode a fresh load pages through the query. A GetPageData call text gives its own
    // parameters, and an unreadable one throws; plain SQL becomes a derived table paged by the
    // key. Otherwise the whole query, or the call's single page, is opened at once.
    if (m_flags.virtualMode && !append) {
        std::optional<TPageDataParams> params;
        if (IsPageDataCallText(queryText)) {
            params = PageParamsOfCallText(queryText);
            if (!params)
                throw OrvaError("分页调用文本无效：" + queryText);
        } else {
            params.emplace();
            params->table = DerivedTableOf(queryText);
            params->keyField = m_keyField;
            // an order inside a derived table does not hold for its pages: the key keeps them apart
            if (!m_keyField.empty() && IsPlainIdentifier(m_keyField))
                params->orderBy = LayoutFieldNameToStore(m_keyField);
        }
        m_pageParams = *params;
        m_allRowsLoaded = false;
        return StartVirtualLoad(*params);
    }
    DataService &service = HostData();
    const bool callText = IsPageDataCallText(queryText);
    // A call text goes through OpenFunction and plain SQL through OpenQuery.
    QueryGuard query(service, callText ? service.OpenFunction(queryText) : service.OpenQuery(queryText, 0, 0, true));
    // The virtual source is dropped only after the query opens, so a query that throws leaves the
    // previous source in place.
    if (!append)
        DropVirtualSource();
    if (!callText) {
        // every row of the query is loaded; a row is read again through the query as a derived table
        TPageDataParams source;
        source.table = DerivedTableOf(queryText);
        source.keyField = m_keyField;
        KeepRowSource(source, true, append);
    } else if (std::optional<TPageDataParams> params = PageParamsOfCallText(queryText)) {
        // one page of the call's query is loaded: "导出全部" pages through the whole of it
        KeepRowSource(*params, false, append);
    } else {
        // A call text that does not parse as GetPageData is still loaded, but it is kept as no
        // query.
        KeepRowSource({}, true, append);
    }
    return LoadDataset(query.dataset(), append);
}

int TCommonListView::LoadRows(const TPageDataParams &params, std::int32_t pageNo, std::int32_t pageSize)
{
    // In virtual mode pageNo and pageSize are not used: paging starts at page 1 with
    // VirtualPageSize.
    KeepRowSource(params, false, false);
    if (m_flags.virtualMode)
        return StartVirtualLoad(params);
    DropVirtualSource();
    TCommonGetPageData pager(*this);
    pager.params = params;
    pager.mainSource = params.table;
    return pager.LoadPage(pageNo, pageSize);
}

// Appends when the caller asks, or while a virtual fetch is adding its next page; the first
// virtual page replaces the rows.
void TCommonListView::FillPageRows(Dataset &rows, bool append) { LoadDataset(rows, append || m_virtualAppend); }

std::int32_t TCommonListView::VirtualPageSize() const
{
    // A rule below 1, such as 0, gives 15000; values above the int32 range are capped.
    const long long size = m_settings.virtualLoadPageSize;
    if (size < 1)
        return 15000;
    return static_cast<std::int32_t>(std::min<long long>(size, std::numeric_limits<std::int32_t>::max()));
}

void TCommonListView::DropVirtualSource()
{
    // The pager in use is not destroyed during LoadPage. The drop is only marked, and
    // FetchVirtualPage carries it out afterwards.
    if (m_virtualBusy) { // a fetch is under way: the source goes once it returns
        m_virtualDropped = true;
        return;
    }
    m_virtualPager.reset();
    m_virtualPage = 0;
    m_virtualMore = false;
}

int TCommonListView::StartVirtualLoad(const TPageDataParams &params)
{
    // A new start while a fetch runs throws, because the running LoadPage still uses
    // m_virtualPager.
    if (m_virtualBusy)
        throw OrvaError("列表正在加载数据，请稍候");
    auto pager = std::make_unique<TCommonGetPageData>(*this);
    pager->params = params;
    pager->mainSource = params.table;
    m_virtualPager = std::move(pager);
    m_virtualPage = 0;
    m_virtualMore = true;
    // Every start fetches page 1 and replaces the rows.
    return FetchVirtualPage(false);
}

int TCommonListView::FetchVirtualPage(bool append)
{
    const std::int32_t size = VirtualPageSize();
    // Asks for the page after m_virtualPage, which advances only after LoadPage returns.
    const std::int32_t page = m_virtualPage + 1;
    QPointer<TCommonListView> self(this);
    // While the flag is set, CanFetchMore refuses, so a scroll cannot start a second fetch.
    m_virtualBusy = true;
    m_virtualDropped = false;
    m_virtualAppend = append;
    int fetched = 0;
    try {
        fetched = m_virtualPager->LoadPage(page, size);
    } catch (...) {
        // On failure the flags are reset only if the list still exists, and a drop asked for
        // meanwhile is carried out. The error is then rethrown to the caller.
        if (self) {
            m_virtualBusy = false;
            m_virtualAppend = false;
            m_virtualMore = false;
            if (m_virtualDropped)
                DropVirtualSource();
        }
        throw;
    }
    if (!self) // the form went away while the rows arrived
        return fetched;
    m_virtualBusy = false;
    m_virtualAppend = false;
    m_virtualPage = page;
    if (m_virtualDropped) { // other rows were loaded meanwhile
        DropVirtualSource();
        return fetched;
    }
    // a short page is the end of the rows; so is a form closed while they arrived
    m_virtualMore = fetched >= size && m_view && !ViewClosedDuringLoad();
    return fetched;
}

bool TCommonListView::ViewNeedsMoreRows() const
{
    // A tree view asks for more rows on every relayout, not only at the end of the list: rows
    // are fetched only while the viewport reaches the last loaded row (a hidden view needs none).
    if (!m_view)
        return true;
    if (!m_view->isVisible())
        return false;
    const int rows = RowCount();
    const int rowHeight = rows > 0 ? m_view->sizeHintForRow(0) : 0;
    // With no rows, or a row height that cannot be measured, the check cannot be made and fetching
    // goes ahead.
    if (rowHeight <= 0)
        return true;
    const QScrollBar *bar = m_view->verticalScrollBar();
    // In per-item scroll mode the bar value is already a row number; per pixel it is divided by
    // the row height. Example: value 4000, height 20 and viewport 400 give top 200 and 21 shown
    // rows, so more are wanted while 221 or fewer rows are loaded.
    const long long top =
        m_view->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? bar->value() : bar->value() / rowHeight;
    const long long shown = m_view->viewport()->height() / rowHeight + 1;
    return top + shown >= rows;
}

bool TCommonListView::CanFetchMore() const
{
    // All four must hold: virtual mode, a pager, more rows expected, and no fetch running.
    return m_flags.virtualMode && m_virtualPager && m_virtualMore && !m_virtualBusy;
}

int TCommonListView::FetchMore()
{
    if (!CanFetchMore())
        return 0;
    return FetchVirtualPage(true);
}

void TCommonListView::Clear()
{
    // Ends paging first, so a running fetch drops its source when it returns, then empties the
    // rows and totals.
    DropVirtualSource();
    m_model->ClearRows();
    m_model->RebuildTotals();
}

int TCommonListView::RowCount() const { return m_model->DataRowCount(); }

int TCommonListView::VirtualItem(int index) const
{
    // Only virtual mode checks the index here; outside it, CheckedRow passes indexes on unchecked.
    if (index < 0 || index >= RowCount())
        throw OrvaError("virtualitemlist index out of range(" + std::to_string(index) + "," +
                        std::to_string(RowCount()) + ")！");
    return index;
}

int TCommonListView::CheckedRow(int index) const { return m_flags.virtualMode ? VirtualItem(index) : index; }

int TCommonListView::SelectedRow() const
{
    if (!m_view)
        return -1;
    const QModelIndex current = m_view->currentIndex();
    // -1 when there is no current index, or when the current row lies past the data rows.
    if (!current.isValid() || current.row() >= RowCount())
        return -1;
    return current.row();
}

std::string TCommonListView::CellText(int row, const std::string &fieldName) const
{
    row = CheckedRow(row);
    const int column = m_model->ColumnOf(fieldName);
    // An unknown field gives an empty string rather than an error.
    if (column < 0)
        return {};
    return m_model->CellText(row, column);
}

std::string TCommonListView::KeyOf(int row) const { return m_model->KeyOf(CheckedRow(row)); }

int TCommonListView::ApplyCellTexts(const std::vector<TCellUpdate> &updates)
{
    if (updates.empty())
        return 0;
    // Indexes every loaded row by key once; each update then changes every row with its key, so
    // duplicate keys all change. Updates for unknown fields are skipped. The result counts the
    // cells SetCellText reported as changed.
    std::unordered_multimap<std::string, int> rows;
    for (int row = 0; row < RowCount(); ++row)
        rows.emplace(m_model->KeyOf(row), row);
    int changed = 0;
    for (const TCellUpdate &update : updates) {
        const int column = m_model->ColumnOf(update.fieldName);
        if (column < 0)
            continue;
        const auto [begin, end] = rows.equal_range(update.key);
        for (auto it = begin; it != end; ++it)
            changed += m_model->SetCellText(it->second, column, update.text) ? 1 : 0;
    }
    return changed;
}

int TCommonListView::FindRow(const std::string &key) const
{
    // Linear search that returns the first row with the key.
    for (int row = 0; row < RowCount(); ++row)
        if (m_model->KeyOf(row) == key)
            return row;
    return -1;
}

void TCommonListView::SetChecked(int row, bool checked) { m_model->SetChecked(CheckedRow(row), checked); }

bool TCommonListView::IsChecked(int row) const { return m_model->IsChecked(CheckedRow(row)); }

void TCommonListView::CheckAll(bool checked) { m_model->SetAllChecked(checked); }

std::string TCommonListView::CheckedKeys() const
{
    // Keys are joined with ',' without quoting, in row order; none checked gives an empty string.
    std::string keys;
    for (int row = 0; row < RowCount(); ++row)
        if (m_model->IsChecked(row)) {
            if (!keys.empty())
                keys += ",";
            keys += m_model->KeyOf(row);
        }
    return keys;
}

std::string TCommonListView::CheckedKeysInSql() const
{
    std::string keys;
    for (int row = 0; row < RowCount(); ++row)
        if (m_model->IsChecked(row)) {
            if (!keys.empty())
                keys += ",";
            keys += QuotedStr(m_model->KeyOf(row));
        }
    // The list is never empty, even with nothing checked, so the SQL stays valid.
    return " in (" + (keys.empty() ? std::string("''") : keys) + ")";
}

bool TCommonListView::RefreshRow(const std::string &key)
{
    // Needs a plain key field and a kept source table, and throws otherwise. A key not in the list
    // returns false without a query.
    if (m_keyField.empty() || !IsPlainIdentifier(m_keyField))
        throw OrvaError("列表未指定关键字段，无法刷新行");
    if (m_pageParams.table.empty())
        throw OrvaError("列表未指定查询，无法刷新行");
    const int row = FindRow(key);
    if (row < 0)
        return false;
    // Reuses the kept condition and grouping, adds the key match, drops the order and reads at
    // most one row.
    const std::string sql = BuildListRowQuery(m_pageParams.table, m_pageParams.fieldList,
                                              {m_pageParams.condition, m_keyField + " = " + QuotedStr(key)},
                                              m_pageParams.groupBy, std::string(), 0, 1);
    QueryGuard query = OpenSQL(sql);
    Dataset &rows = query.dataset();
    rows.First();
    // A row the query no longer returns is removed from the list.
    if (rows.Eof()) {
        m_model->RemoveRow(row);
        return false;
    }
    // A fresh reader is needed because this dataset's field positions differ from those of the
    // loaded rows.
    RowReader reader(*this, rows);
    m_model->ReplaceRow(row, reader.CurrentSlots());
    return true;
}

void TCommonListView::ColumnClick(int column)
{
    TAutoColumn *col = m_model->ColumnAt(column);
    if (!col)
        return;
    // The stored direction is used for this click and flipped for the next. In virtual mode a
    // column that cannot order the query ignores the click and keeps its direction.
    const bool ascending = col->ascending;
    if (m_flags.virtualMode && m_virtualPager) {
        if (!RequeryOrderedBy(column, ascending))
            return; // the column holds no field the query can be ordered by
        ShowSortIndicator(column, ascending);
    } else {
        SortByColumn(column, ascending);
    }
    col->ascending = !ascending;
}

bool TCommonListView::RequeryOrderedBy(int column, bool ascending)
{
    const TAutoColumn *col = m_model->ColumnAt(column);
    // only a column that is a plain field of the layout can order the query
    if (!col || col->IsAutomatic() || !IsPlainIdentifier(col->FieldName()))
        return false;
    const char *direction = ascending ? " ASC" : " DESC";
    // Example: column Qty ascending with key RecID gives "Qty ASC, RecID ASC", using the store
    // names of both fields.
    std::string order = LayoutFieldNameToStore(col->FieldName()) + direction;
    // the key breaks ties, so that the pages of equal values neither overlap nor leave rows out
    const std::string key = m_virtualPager->params.keyField.empty() ? m_keyField : m_virtualPager->params.keyField;
    if (!key.empty() && IsPlainIdentifier(key) && !SameField(key, col->FieldName()))
        order += ", " + LayoutFieldNameToStore(key) + direction;
    TPageDataParams params = m_virtualPager->params;
    params.orderBy = order;
    m_pageParams.orderBy = order; // "导出全部" follows the order shown
    // Reordering reloads from page 1 and replaces the rows.
    StartVirtualLoad(params);
    return true;
}

void TCommonListView::SortByColumn(int column, bool ascending)
{
    // A direct sort follows the same path as a header click, but leaves the column's stored
    // direction unchanged.
    if (m_flags.virtualMode && m_virtualPager) {
        // the loaded rows are only the first part of the result: the query is ordered instead
        if (RequeryOrderedBy(column, ascending))
            ShowSortIndicator(column, ascending);
        return;
    }
    m_model->Sort(column, ascending);
    ShowSortIndicator(column, ascending);
}

void TCommonListView::ShowSortIndicator(int column, bool ascending)
{
    if (QHeaderView *header = Header()) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // The totals column width is checked again after each sort.
    WidenTotalsColumn();
}

std::string TCommonListView::TotalsText(const std::string &fieldName) const
{
    return m_model->TotalsText(m_model->ColumnOf(fieldName));
}

void TCommonListView::WidenTotalsColumn()
{
    QHeaderView *header = Header();
    // Widens column 0 to fit its totals text plus 25 pixels and never narrows it. Example: text 80
    // pixels wide gives 105. The width is also stored in the layout, so a saved layout keeps it.
    if (!header || !m_model->HasTotalsRow() || m_model->Columns().empty())
        return;
    const QString text = QString::fromStdString(m_model->TotalsText(0));
    const int wanted = QFontMetrics(m_view->font()).horizontalAdvance(text) + 25;
    if (header->sectionSize(0) < wanted) {
        header->resizeSection(0, wanted);
        m_model->ColumnAt(0)->layout.width = wanted;
    }
}

void TCommonListView::SaveLayout(bool shared) { SaveGridLayout(m_gridType, CurrentLayout(), shared); }

void TCommonListView::SaveLayoutClick()
{
    QWidget *owner = m_view ? m_view->window() : nullptr;
    // A failed save shows SaveFailureMessage, and no success message follows.
    try {
        SaveLayout(false);
    } catch (const std::exception &error) {
        ShowMessage(SaveFailureMessage(error.what()), "无法保存", MessageIcon::Warning, owner);
        return;
    }
    ShowMessage(kLayoutSavedText, "提示", MessageIcon::Information, owner);
}

void TCommonListView::CopyCurrentCell()
{
    // Uses the cell under the last right-click, else the current cell; nothing is copied when
    // neither index is valid.
    QModelIndex index = m_clickedIndex;
    if (!index.isValid() && m_view)
        index = m_view->currentIndex();
    if (!index.isValid())
        return;
    ActiveInteraction().SetClipboardText(m_model->CellText(index.row(), index.column()));
}

} // namespace orva
