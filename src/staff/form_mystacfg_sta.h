#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace orva {

class TCommonListView;
class TCommonListViewSensitiveBase;
class TMyStaFilterPanel;
class TMyStaResultModel;

// The viewer of one saved statistic: its filter inputs, the result grid in the saved column layout,
// the pager and the export.
class TForm_MyStaCfg_Sta final : public QDialog
{
    Q_OBJECT
public:
    TForm_MyStaCfg_Sta(QWidget *owner, const std::string &caption);

    // Reads the item, applies the run checks (a refusal is shown and false returned), the right
    // the item is bound to (a refusal raises) and builds the filter inputs; an item without filter
    // inputs runs at once. A disabled item raises.
    bool OpenItem(long long itemId);

    // The item named by a caption (the database collation compares), 0 when there is none.
    static long long FindItemByName(const std::string &itemName);

    void btnQueryClick();
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void btnExportClick();

    int CurrentPage() const { return m_page; }
    // The list that shows the result and the masking of its buyer columns (null when the result
    // has no row key or no buyer column).
    TCommonListView *ResultList() const { return m_list; }
    TCommonListViewSensitiveBase *Masking() const { return m_masking; }
    int PageCountValue() const { return m_pageCount; }

private:
    void RunPage(int page);
    void ApplyColumnLayout();
    void UpdatePager();
    void ShowResult();
    void AttachMasking(const std::string &keyField);

    TMyStaFilterPanel *pnlFilter = nullptr;
    QPushButton *btnQuery = nullptr;
    QTableView *dbgResult = nullptr;
    QLabel *lblRecordCount = nullptr;
    QLabel *lblPageInfo = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnExportFuzzy = nullptr;
    QLabel *lblDecrypt = nullptr;
    TMyStaResultModel *m_model = nullptr; // the result's rows as read
    TCommonListView *m_list = nullptr;    // shows them (owned by the form)
    TCommonListViewSensitiveBase *m_masking = nullptr; // owned by m_list
    std::vector<std::string> m_shownFields;

    long long m_itemId = 0;
    std::string m_sql;
    bool m_paging = false;
    int m_pageRows = 0;
    int m_page = 1;
    int m_pageCount = 1;
    long long m_total = 0;
    std::string m_statement; // the statement with the filter values in place, for the pager
    int m_columnCount = -1;  // result columns of m_statement for the pager's tie-break; -1: not known yet
    struct SavedColumn
    {
        std::string fieldName;
        int width = 80;
    };
    std::vector<SavedColumn> m_layout;
};

// Operations 21 and 39: the viewer of the item named by `caption`, modal or not. The caption the
// host passes is the item's name (its statistics menu lists the items by name) and becomes the
// viewer's title; the item is found by that name under the database collation. Raises when there
// is no such item, when it is disabled or when the operator lacks the right it is bound to.
void ShowMyStaViewer(QWidget *owner, const std::string &caption, bool modal);

} // namespace orva
