#pragma once

#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSplitter;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class TCommonListView;
class TListPager;
class TBlockedRowDelegate;
class TKeyDragLink;

// "员工目录": departments on the left (the cached G_Cfg_Dept under "全部"), the paged staff of the
// chosen department on the right with search, export, new/edit/delete, a log panel of the current
// member, and moving the chosen members by dragging them onto a department.
class TForm_StaffList final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_StaffList(QWidget *owner);
    ~TForm_StaffList() override;

    void FormShow();

    static constexpr int kRightDeptAdd = 125;
    static constexpr int kRightDeptEdit = 126;
    static constexpr int kRightDeptDelete = 127;
    static constexpr int kRightStaffAdd = 129;
    static constexpr int kRightStaffEdit = 130;
    static constexpr int kRightStaffDelete = 131;
    static constexpr const char *kGridType = "员工目录";
    static constexpr const char *kDragMime = "application/x-orva-staff-ids";

    TCommonListView &List() { return *m_list; }
    // The chosen members' ids ("1,2"): the selected rows, else the current one.
    std::string ChosenKeys() const;
    // Moves the members to the department of the node (what a drop does).
    void MoveToDept(QTreeWidgetItem *node, const std::string &keys);

private:
    void LoadDepts();
    long long CurrentDeptId() const; // -1 for "全部" or none
    void Reload(bool fromFirstPage);
    void LoadPage();
    void LoadLog();
    bool IsDeparted(int row) const;
    void Notice(const std::string &text);

    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnDeptNewClick();
    void btnDeptEditClick();
    void btnDeptDeleteClick();
    void btnExportClick();
    void InvertSelection();
    template <typename Action> void Guarded(Action action);

    QTreeWidget *m_depts = nullptr;
    QTreeView *m_view = nullptr;
    QTreeWidget *m_log = nullptr;
    QSplitter *m_split = nullptr;
    QComboBox *m_searchField = nullptr;
    QLineEdit *m_keyword = nullptr;
    QCheckBox *m_showDeparted = nullptr;
    TListPager *m_pager = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    TBlockedRowDelegate *m_delegate = nullptr;
    TKeyDragLink *m_drag = nullptr;
    std::string m_condition;
    std::set<std::string> m_departed; // keys of departed members among the rows shown
};

} // namespace orva
