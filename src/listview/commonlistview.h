#pragma once

#include "data/commongetpagedata.h"
#include "data/pagedataparams.h"
#include "listview/commonlistviewcolumns.h"
#include "listview/gridlayout.h"
#include "listview/ilistviewsensitiveints.h"
#include "listview/listviewexport.h"

#include <QMenu>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QHeaderView;
class QPoint;
class QProgressDialog;

namespace orva {

class Dataset;
class TCommonListViewModel;
class TCommonListViewGoodsPics;

// The owner's choices when a list is attached.
struct TCommonListViewFlags
{
    bool autoColumns = true;  // the layout may hold the automatic columns (row number, mark, pictures)
    bool exportMenu = true;   // the right-click menu offers "导出" and "导出全部 ▼"
    bool summary = false;     // a totals row is kept after the rows
    // Rows of the paged row query are fetched on demand, "VirtualLoad_PageSize" at a time, as the
    // view scrolls to the end; a column click orders the query instead of the loaded rows; an
    // index past the loaded rows raises.
    bool virtualMode = false;
};

// The system rules read when a list is attached (unset or negative values take the defaults).
struct TCommonListViewSettings
{
    long long showProcessLevelCount = 300; // "ShowProcessLevelCount": rows from which loading shows progress
    long long hintHidePause = 2500;        // "ListView_HintHidePause"
    long long hintPause = 500;             // "ListView_HintPause"
    long long virtualLoadPageSize = 15000; // "VirtualLoad_PageSize"
    long long exportAllMaxNum = 500000;    // "ExportAll_MaxNum"
    long long exportAllPageSize = 15000;   // "ExportAll_PageSize"
    long long exportAllVerifyPageSize = 1000; // "ExportAll_VerifyPageSize"
    std::string exportCustomName;          // "ExportListView_CustomName" ("" when unset)

    static TCommonListViewSettings Read();
};

// "拉取数据中......", shown while a long load runs.
inline constexpr const char *kListLoadingText = "拉取数据中......";
// Shown when the form holding the list was closed while rows were arriving.
inline constexpr const char *kListClosedWhileLoading = "页面被强制关闭，数据加载终止，点击确定后继续操作";
inline constexpr const char *kLayoutSavedText = "表格布局已保存！";
// The operation an export of every page registers with the module's blocker (kind 0).
inline constexpr const char *kExportAllOperation = "导出全部";

// True when a row query is a paging call text ("func(getpagedata" / "fun(getpagedata", any case)
// that goes to the data service as it stands.
bool IsPageDataCallText(const std::string &text);

// The plain row query of a list: "SELECT * FROM <table> WHERE 1=1 " (or the field list instead of
// "*"), " AND <condition>" per condition, then " GROUP BY", " ORDER BY" and " LIMIT offset,count"
// when given (count < 0: no limit).
std::string BuildListRowQuery(const std::string &table, const std::string &fieldList,
                              const std::vector<std::string> &conditions, const std::string &groupBy,
                              const std::string &orderBy, long long offset = 0, long long count = -1);

// The non-visual list object a form attaches to one of its QTreeView/QTableView controls. It owns
// the column layout, fills the rows (from a dataset, a query text or page by page), formats, sorts
// and totals them inside its model, offers the right-click menu (copy cell, save layout, export)
// and writes the layout back. The form keeps the object while the view lives and deletes it first.
class TCommonListView : public QObject, public PageRowSink
{
    Q_OBJECT

public:
    TCommonListView(QAbstractItemView *view, const std::string &gridType, TCommonListViewFlags flags = {},
                    QObject *parent = nullptr);
    ~TCommonListView() override;

    QAbstractItemView *view() const { return m_view; }
    TCommonListViewModel *model() const { return m_model; }
    const std::string &GridType() const { return m_gridType; }
    const TCommonListViewFlags &Flags() const { return m_flags; }
    const TCommonListViewSettings &Settings() const { return m_settings; }

    // ---- columns ----
    // The form's own (design-time) columns, kept when no layout source has rows.
    void SetColumns(const std::vector<TGridLayoutColumn> &columns);
    // Runs the layout lookup for the list (an empty name keeps the current one) and rebuilds the
    // columns when a source has rows; returns whether one had. New columns drop the rows shown.
    bool LoadLayout(const std::string &gridType = std::string());
    // Applies layout rows (creates the column kinds, applies the rights of the field groups,
    // marks sum columns, builds the headers).
    void ApplyLayout(const std::vector<TGridLayoutColumn> &columns);
    // The layout's real field names, comma-separated (automatic columns left out).
    std::string FieldList() const;
    const std::vector<std::unique_ptr<TAutoColumn>> &Columns() const;
    int ColumnIndex(const std::string &fieldName) const; // -1 when not shown
    // The columns as a layout, in their current order and widths (what "保存表格布局" writes).
    std::vector<TGridLayoutColumn> CurrentLayout() const;

    // Sum columns of the totals row (comma-separated field names) and fixed totals texts.
    void SetSumFields(const std::string &fieldNames);
    void SetSumFixedText(const std::string &fieldName, const std::string &text);
    // A column's display format beyond the layout (durations; named captions pick theirs).
    void SetColumnFormat(const std::string &fieldName, TCellFormat format);

    // ---- rows ----
    void SetKeyField(const std::string &fieldName);
    const std::string &KeyField() const { return m_keyField; }
    // Every load keeps where its rows came from, for "导出全部" and RefreshRow (an appending load
    // mixes sources: "导出全部" then writes the rows shown and rows are not refreshed).
    //
    // Fills the rows from a dataset in its order (append keeps the rows shown). Returns the rows added;
    // stops (and tells the user) when the form was closed meanwhile. A dataset names no query:
    // "导出全部" writes the rows shown, and RefreshRow needs SetPageParams after the load.
    int LoadRows(Dataset &rows, bool append = false);
    // Opens a query text (a paging call text as it stands, else plain SQL) and fills the rows.
    // Plain SQL loads every row of its query: "导出全部" writes them, and RefreshRow reads a row
    // again through the query. A paging call text loads one page of its request, which "导出全部"
    // and RefreshRow then use.
    // In virtual mode (not appending) the text becomes the row query instead: a paging call text
    // gives its request, plain SQL is paged as a derived table, and only the first page is fetched.
    int LoadRows(const std::string &queryText, bool append = false);
    // Loads one page of the list's row query (params) through the paging object. In virtual mode
    // the first "VirtualLoad_PageSize" rows are fetched instead (pageNo and pageSize are not used)
    // and the rest follow through FetchMore.
    int LoadRows(const TPageDataParams &params, std::int32_t pageNo, std::int32_t pageSize);
    // PageRowSink
    void FillPageRows(Dataset &rows, bool append) override;
    void Clear();

    // The row query used by paged loading, "导出全部" and row refresh (set by every load; a form
    // may name the query of rows it loaded from a dataset).
    void SetPageParams(const TPageDataParams &params)
    {
        m_pageParams = params;
        m_allRowsLoaded = false;
    }
    const TPageDataParams &PageParams() const { return m_pageParams; }

    int RowCount() const;          // data rows (the totals row left out)
    int SelectedRow() const;       // the current data row, -1 when none (or on the totals row)
    std::string CellText(int row, const std::string &fieldName) const;
    std::string KeyOf(int row) const;
    int FindRow(const std::string &key) const; // -1 when absent

    // Checked rows (mark column or SetChecked).
    void SetChecked(int row, bool checked);
    bool IsChecked(int row) const;
    void CheckAll(bool checked);
    // "k1,k2,…" of the checked rows, in display order.
    std::string CheckedKeys() const;
    // " in (k1,k2)" with every key quoted (" in ('')" never matches when nothing is checked).
    std::string CheckedKeysInSql() const;

    // Re-reads the row with this key through the row query and replaces it (removes it when the
    // query no longer returns it). Returns whether the row still exists.
    bool RefreshRow(const std::string &key);

    // ---- sorting and totals ----
    // A header click: toggles the column's direction (ascending first) and sorts.
    void ColumnClick(int column);
    void SortByColumn(int column, bool ascending);
    void SetSummary(bool on);
    // The totals cell of a field ("" when no totals row).
    std::string TotalsText(const std::string &fieldName) const;

    // ---- layout and export ----
    // Writes the current columns to the targets of the session's switches.
    void SaveLayout(bool shared);
    // "保存表格布局" from the menu: saves and says "表格布局已保存！", or reports the failure.
    void SaveLayoutClick();
    TExportItemInfo &ExportInfo() { return m_exportInfo; }
    // "导出" (the shown rows) or "导出全部" (every page of the row query, with the list's cell texts);
    // the rows written, -1 when cancelled, refused or failed.
    long long Export(bool allPages);
    // The request Export sends: the columns in display order, the shown cells, the row query and
    // the cell texts of fetched rows (a masked list adjusts it before sending it itself).
    ExportRequest BuildExportRequest(bool allPages);
    // The export columns: the data columns in display order with their captions.
    std::vector<ExportColumn> ExportColumns(std::vector<int> *modelColumns = nullptr) const;
    // "复制当前内容": the clicked (else current) cell's text to the clipboard.
    void CopyCurrentCell();
    QMenu *PopupMenu() const { return m_menu.data(); }

    // Virtual mode: whether the row query may hold rows not fetched yet (a page came back full).
    bool CanFetchMore() const;
    // Virtual mode: fetches the next page of the row query and appends it (the totals row stays
    // last); the rows added, 0 when there is nothing more. The view's own requests (the model's
    // fetchMore) are served only while the visible part of the list reaches its last loaded row.
    int FetchMore();
    // The rows fetched per request in virtual mode.
    std::int32_t VirtualPageSize() const;

    // Virtual mode: the row record at an index; past the loaded rows raises
    // "virtualitemlist index out of range(<index>,<count>)！".
    int VirtualItem(int index) const;

    // The goods-picture cache behind the picture columns (goods of the rows' GoodsID).
    TCommonListViewGoodsPics &GoodsPics() { return *m_goodsPics; }

    // ---- buyers' data ----
    // The masking of the list's buyer columns (not owned; null: none). Its cells are filled through
    // it while rows load.
    void SetSensitive(IListViewSensitiveInts *sensitive) { m_sensitive = sensitive; }
    IListViewSensitiveInts *Sensitive() const { return m_sensitive; }
    // New texts for cells of rows named by their key (every row with that key); keys no longer
    // shown are skipped. Returns the cells changed.
    struct TCellUpdate
    {
        std::string key;
        std::string fieldName;
        std::string text;
    };
    int ApplyCellTexts(const std::vector<TCellUpdate> &updates);

    // ---- the form's hooks ----
    std::function<void()> OnSelectionChanged;
    std::function<void(int rowsAdded)> OnPageLoaded;
    // May replace a cell's text while rows load (row = the dataset on the row being added).
    std::function<std::string(const std::string &fieldName, const std::string &text, Dataset &row)> OnCellText;

    // ---- a search panel's condition ----
    // The joined condition of the search panel attached to the list ("" = no search), without a
    // leading "and". Handing one over calls OnSearchCondition, where the form reloads its rows.
    void SetSearchCondition(const std::string &condition)
    {
        m_searchCondition = condition;
        if (OnSearchCondition)
            OnSearchCondition();
    }
    const std::string &SearchCondition() const { return m_searchCondition; }
    std::function<void()> OnSearchCondition;

private:
    void BuildMenu();
    void ContextMenuRequested(const QPoint &pos);
    void HeaderClicked(int section);
    void ItemClicked(const QModelIndex &index);
    void LoadGoodsPictures();
    class RowReader;
    QHeaderView *Header() const;
    bool ViewClosedDuringLoad() const;
    void WidenTotalsColumn();
    int CheckedRow(int index) const;
    int LoadDataset(Dataset &rows, bool append);
    void KeepRowSource(const TPageDataParams &query, bool allRowsLoaded, bool append);
    int StartVirtualLoad(const TPageDataParams &params);
    int FetchVirtualPage(bool append);
    bool ViewNeedsMoreRows() const;
    void DropVirtualSource();
    bool RequeryOrderedBy(int column, bool ascending);
    void ShowSortIndicator(int column, bool ascending);

    QPointer<QAbstractItemView> m_view;
    std::string m_gridType;
    TCommonListViewFlags m_flags;
    TCommonListViewSettings m_settings;
    TCommonListViewModel *m_model = nullptr;
    std::vector<std::string> m_sumFields;
    std::vector<std::pair<std::string, std::string>> m_sumFixedTexts;
    std::vector<std::pair<std::string, TCellFormat>> m_formats;
    std::string m_keyField;
    TPageDataParams m_pageParams;
    bool m_allRowsLoaded = false; // the rows shown are every row of their source
    TExportItemInfo m_exportInfo;
    QPointer<QMenu> m_menu;
    QPersistentModelIndex m_clickedIndex;
    bool m_hadParentAtLoad = false;
    std::unique_ptr<TCommonListViewGoodsPics> m_goodsPics;
    // virtual mode: the paging object of the current row query and where it stands
    std::unique_ptr<TCommonGetPageData> m_virtualPager;
    std::int32_t m_virtualPage = 0; // pages fetched
    bool m_virtualMore = false;
    bool m_virtualBusy = false;
    bool m_virtualAppend = false;
    bool m_virtualDropped = false;
    std::string m_searchCondition;
    IListViewSensitiveInts *m_sensitive = nullptr;
};

} // namespace orva
