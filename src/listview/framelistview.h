#pragma once

#include "listview/gridlayout.h"
#include "listview/listviewexport.h"

#include <QWidget>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QToolButton;
class QVBoxLayout;

namespace orva {

class Dataset;
class TFrameListView_BaseFilter;

// A list frame that pages with "limit" on its own SQL: the list view DataListView, a filter panel
// on the left (hidden at first), the pager (首页, 上一页, 下一页, 尾页, 全部 and the page texts) and a
// two-panel status bar. The form sets the key field, the layout name (or its own columns), the
// row-number switch, check boxes, the base SQL and the page size, then calls Query().
//
// Its layout is the shared one of the list (G_Cfg_DBGrid rows with Operator '', or the workstation's
// DBGrid when layouts are kept locally), read in OrderPos order with bVisible; saving writes the
// same rows back. The key field, the columns and the row-number switch are fixed once the column
// headers are drawn (the first page loaded).
class TFrameListView : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameListView(QWidget *parent = nullptr);
    ~TFrameListView() override;

    // ---- settings (before the headers are drawn) ----
    void SetKeyField(const std::string &keyField);       // a plain field name
    const std::string &KeyField() const { return m_keyField; }
    // Reads the layout of the list (see above); a list without a stored layout keeps the columns
    // given with SetColumns, or shows every field of the result.
    void SetGridType(const std::string &gridType);
    const std::string &GridType() const { return m_gridType; }
    void SetColumns(const std::vector<TGridLayoutColumn> &columns);
    const std::vector<TGridLayoutColumn> &Columns() const { return m_columns; }
    void SetShowRowNo(bool show);                         // the row-number column "序"
    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return m_checkBoxes; }
    void SetBaseSql(const std::string &sql);
    const std::string &BaseSql() const { return m_baseSql; }
    // Rows per page; a page size stored under "RowCount_<list>" on this workstation wins.
    void SetPageSize(int rows);
    int PageSize() const { return m_pageSize; }
    // A column click orders the rows by that column (on by default).
    void SetColumnSort(bool on) { m_columnSort = on; }
    // The table the column designer offers fields from ("配置显示列", offered for a named list;
    // a saved design is drawn at once and the rows are queried again).
    void SetTableName(const std::string &tableName) { m_tableName = tableName; }
    // The export settings of "导出" (the file name defaults to the list name).
    void SetExportInfo(const TExportItemInfo &info) { m_exportInfo = info; }
    const TExportItemInfo &ExportInfo() const { return m_exportInfo; }
    // Exports the shown rows in the shown column order; the rows written, -1 when cancelled/refused.
    long long ExportShownRows();
    // Shows "保存表格布局" in the menu.
    void SetSaveLayoutEnabled(bool on);
    bool HeadersDrawn() const { return m_headersDrawn; }

    // ---- filter panel ----
    // With the first page the frame puts one filter frame per field of the result into the left
    // panel ("FrameFilter1", "FrameFilter2", … in field order; a date, number or text frame by the
    // field's type, captioned like its column). A search joins the fragments of the frames in
    // order: when one is active the base SQL is read as a derived table with them as its WHERE
    // clause (so they name the result's fields, aliases included); with none active the base SQL
    // runs unchanged. "按所选过滤" is offered while the panel holds a frame.
    void AddFilterFrame(TFrameListView_BaseFilter *frame);
    int FilterFrameCount() const { return static_cast<int>(m_filters.size()); }
    const std::vector<TFrameListView_BaseFilter *> &FilterFrames() const { return m_filters; }
    TFrameListView_BaseFilter *FilterFrameOf(const std::string &fieldName) const; // null when none
    // The joined fragments of the last search (" " per inactive frame).
    const std::string &FilterConditionText() const { return m_filterText; }
    bool FilterPanelVisible() const;
    // "按所选过滤" on a cell: sets the frame of the cell's field from the cell and reloads the page.
    void FilterBySelected(int row, int column);

    // ---- data ----
    // Counts the rows of the base SQL under the filter frames' conditions and shows the first page.
    // A refused frame input is told and the rows shown stay: false.
    bool Query();
    // Counts again and shows the current page (the last one when fewer remain); false as Query.
    bool ReloadPage();
    void GotoPage(int page);
    void ShowAll();                                       // "全部": no limit
    int RecordCount() const { return m_recordCount; }
    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    bool ShowingAll() const { return m_showAll; }
    // The SQL of the current page (order and limit included).
    std::string PageSql() const;
    // The order clause of the last column click ("" when none), e.g. " order by Name DESC".
    const std::string &OrderText() const { return m_orderText; }
    // Orders by a shown column's field, toggling ASC/DESC, and queries again.
    void OrderByColumn(int column);

    // Re-reads one row by its key through the base SQL; a row no longer found is removed.
    void RefreshRow(const std::string &keyValue);

    // ---- reading ----
    int RowCount() const;
    std::string CellText(int row, const std::string &fieldName) const;
    std::string KeyOf(int row) const;
    int SelectedRow() const;                               // -1 when none
    std::string SelectedKey() const;
    std::vector<std::string> CheckedKeys() const;
    // The checked keys for SQL: " in (" + quoted keys + ")".
    std::string CheckedKeysInSql() const;
    int CheckedCount() const;
    void CheckAll();
    void InvertCheck();

    // Writes the layout (shown columns with their current widths and order).
    void SaveLayout();

    QTreeView *DataListView() const { return m_listView.data(); }
    QMenu *PopupMenu() const { return m_menu; }
    QStandardItemModel *Model() const { return m_model; }

public slots:
    void Btn_PageFirstClick();
    void Btn_PagePriorClick();
    void Btn_PageNextClick();
    void Btn_PageLastClick();
    void Btn_PageFullClick();
    void btnFilterToggleClick();
    void CopyCurrentClick();
    void FilterBySelectedClick();
    void ExportClick();
    void GridDesignClick();
    void SaveLayoutClick();
    void PageRowCountClick();
    void CheckAllClick();
    void InvertCheckClick();

protected:
    QTreeView &RequireListView() const;
    // Runs a handler of the frame's own controls: errors are shown, not raised out of the slot.
    void Guarded(const std::function<void()> &action);

private:
    void DrawHeaders(Dataset &rows);
    void LoadPage(Dataset &rows);
    void FillRow(int row, Dataset &rows);
    std::string DisplayText(Dataset &rows, int field) const;
    int ColumnOfField(const std::string &fieldName) const;   // model column; -1 when not shown
    int FirstDataColumn() const { return m_showRowNo ? 1 : 0; }
    int RowOfKey(const std::string &keyValue) const;
    std::vector<TGridLayoutColumn> ShownColumns() const;
    void RefuseAfterHeaders(const char *message) const;
    void UpdatePager();
    void UpdateStatus();
    void ShowMenu(const QPoint &position);
    void LoadStoredPageSize();
    std::vector<TGridLayoutColumn> ReadLayout() const;
    void BuildFilterFrames(Dataset &rows);
    bool CollectFilterConditions();
    std::string FilteredSql() const;

    QPointer<QTreeView> m_listView;
    QStandardItemModel *m_model = nullptr;
    QWidget *m_filterPanel = nullptr;
    QVBoxLayout *m_filterLayout = nullptr;
    QToolButton *m_filterToggle = nullptr;
    QPushButton *m_btnFirst = nullptr;
    QPushButton *m_btnPrior = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnLast = nullptr;
    QPushButton *m_btnFull = nullptr;
    QLabel *m_recordLabel = nullptr;
    QLabel *m_pageLabel = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusCurrent = nullptr;
    QLabel *m_statusInfo = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_actCopy = nullptr;
    QAction *m_actFilter = nullptr;
    QAction *m_actExport = nullptr;
    QAction *m_actDesign = nullptr;
    QAction *m_actSaveLayout = nullptr;
    QAction *m_actPageRows = nullptr;
    QAction *m_actCheckAll = nullptr;
    QAction *m_actInvert = nullptr;
    int m_clickedColumn = -1;

    std::string m_keyField;
    std::string m_gridType;
    std::string m_tableName;
    TExportItemInfo m_exportInfo;
    std::vector<TGridLayoutColumn> m_columns;   // layout or the form's columns (all, shown or not)
    std::vector<TGridLayoutColumn> m_drawn;     // the shown columns as drawn
    bool m_showRowNo = false;
    bool m_checkBoxes = false;
    bool m_headersDrawn = false;
    bool m_columnSort = true;
    std::string m_baseSql;
    int m_pageSize = 100;
    std::vector<TFrameListView_BaseFilter *> m_filters; // children of the filter panel
    bool m_filtersBuilt = false;
    std::string m_filterText;                           // the fragments of the last search

    int m_recordCount = 0;
    int m_pageCount = 0;
    int m_currentPage = 0;
    bool m_showAll = false;
    std::string m_orderText;
    std::string m_orderField;
    bool m_orderDescending = false;
};

} // namespace orva
