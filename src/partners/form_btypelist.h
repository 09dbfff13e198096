#pragma once

#include "partners/btypeliststore.h"

#include <QWidget>

#include <memory>
#include <set>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class TCommonListView;
class TListPager;
class TKeyDragLink;

// "其它往来单位": the classes under "全部" (with "未分类") on the left, the paged units of the chosen
// class on the right with four search modes, disabled units on request (in the "停用" colour),
// export, add/edit/delete, class add/edit/delete, and moving units by dragging them onto a class.
class TForm_bTypeList final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_bTypeList(QWidget *owner);
    ~TForm_bTypeList() override;

    void FormShow();

    static constexpr int kRightClassAdd = 145;
    static constexpr int kRightClassEdit = 146;
    static constexpr int kRightClassDelete = 147;
    static constexpr int kRightAdd = 149;
    static constexpr int kRightEdit = 150;
    static constexpr int kRightDelete = 151;
    static constexpr int kRightExport = 152;
    static constexpr const char *kGridType = "往来单位";
    static constexpr const char *kDragMime = "application/x-orva-btype-ids";

    TCommonListView &List() { return *m_list; }
    std::string ChosenKeys() const;
    // What a drop of units on a class node does.
    void MoveToClass(QTreeWidgetItem *node, const std::string &keys);

private:
    void LoadClasses();
    BTypeClassNode CurrentNode() const;
    std::string Condition() const;
    void Reload(bool fromFirstPage);
    void LoadPage();
    bool IsBlocked(int row) const;
    void Notice(const std::string &text);

    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnClassNewClick();
    void btnClassEditClick();
    void btnClassDeleteClick();
    void btnExportClick();
    void PageRowCountClick();
    template <typename Action> void Guarded(Action action);

    QTreeWidget *m_classes = nullptr;
    QTreeView *m_view = nullptr;
    QComboBox *m_searchMode = nullptr;
    QLineEdit *m_keyword = nullptr;
    QCheckBox *m_showBlocked = nullptr;
    TListPager *m_pager = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    TKeyDragLink *m_drag = nullptr;
    std::string m_searchClause;
    std::set<std::string> m_blocked;
};

} // namespace orva
