#pragma once

#include "goods/packageliststore.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeView;

namespace orva {

class TCommonListView;

// "包装材料" (an MDI child of the host): the packaging materials, page by page, searched by name,
// by tied goods, fuzzily or all; "新建" (right 154), "修改" (155, also double-click), "删除" (156)
// through the server, "显示停用" and the rows per page kept in local settings.
class TForm_PackageList final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_PackageList(QWidget *owner);
    ~TForm_PackageList() override;

    // Restores the settings and loads the first page (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }
    std::int32_t PageNo() const { return m_pageNo; }
    std::int32_t PageCount() const;

private:
    void LoadPage(std::int32_t pageNo, const std::string &keepKey = std::string());
    long long CurrentID() const;
    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void RunEditor(long long packageId);
    template <typename Action> void Guarded(Action action);

    QComboBox *m_searchType = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_showBlockUp = nullptr;
    QSpinBox *m_rowCount = nullptr;
    QLabel *m_recordCount = nullptr;
    QLabel *m_pageInfo = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    packagelist::SearchMode m_mode = packagelist::SearchMode::All;
    std::string m_keyword;
    long long m_total = 0;
    std::int32_t m_pageNo = 1;
};

} // namespace orva
