#pragma once

#include "goods/bomliststore.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTreeView;
class QTreeWidget;

namespace orva {

class TBomDetailTabs;
class TCommonListView;
class TListPager;

// "BOM表" (an MDI child of the host): the processing items page by page, searched by number, item,
// summary, product or material, narrowed by the "产品类别" tree and the "筛选" tab (registering
// operator and time); the selected item's details in the lower tabs. "计算可生产量" fills the
// column "可生产量" for the listed items; "批量修改" adds or removes a material or product on every
// checked item; "复制并新建" starts a new item from the selected one with all its details.
class TForm_BomList final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_BomList(QWidget *owner);
    ~TForm_BomList() override;

    // Restores the settings and loads the first page (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }
    TBomDetailTabs &Details() const { return *m_details; }
    TListPager &Pager() const { return *m_pager; }
    // The figures of the last "计算可生产量" by BOMID.
    const std::map<long long, long long> &Producible() const { return m_producible; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildFilterTab(QWidget *page);
    void LoadClasses();
    void Reload(bool firstPage);
    void LoadPage();
    long long CurrentID() const;
    std::vector<long long> ListedIDs() const;
    std::vector<long long> CheckedIDs() const;
    void SaveSettings();
    void btnSearchClick();
    void btnFilterClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCopyNewClick();
    void btnProducibleClick();
    void ExportDetails();
    void BatchAdd(bool material);
    void BatchDelete(bool material);
    void RunItemEditor(long long bomId, long long copyFrom);
    template <typename Action> void Guarded(Action action);

    QComboBox *m_searchType = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_showBlockUp = nullptr;
    QTreeWidget *m_classes = nullptr;
    QListWidget *m_operators = nullptr;
    QCheckBox *m_useRegTime = nullptr;
    QCheckBox *m_exactTime = nullptr;
    QDateTimeEdit *m_regFrom = nullptr;
    QDateTimeEdit *m_regTo = nullptr;
    QSplitter *m_sides = nullptr;
    QSplitter *m_upDown = nullptr;
    QTreeView *m_view = nullptr;
    TListPager *m_pager = nullptr;
    TBomDetailTabs *m_details = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    std::vector<bom::GoodsClass> m_classRows;
    bom::ListFilter m_filter;
    std::map<long long, long long> m_producible;
};

} // namespace orva
