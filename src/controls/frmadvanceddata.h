#pragma once

#include "controls/qmitemlist.h"
#include "controls/qmtypes.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orva {

class TQmVirtualListView;

// The drop-down form of the advanced combo: a search edit filtering the items, a checkable list,
// "全选", "反选", the restore button (the state at opening), the count "已勾选:%d条", OK and cancel.
// Works on its own copy of the checked set; the combo takes CheckedIndexes() after OK.
class TfrmAdvancedData : public QDialog
{
    Q_OBJECT
public:
    TfrmAdvancedData(const TQmItemList &items, QWidget *parent = nullptr);

    void SetButtonsVisible(bool selectAll, bool reverse, bool recover);
    std::vector<int> CheckedIndexes() const;
    int CheckedCount() const;
    std::vector<int> VisibleIndexes() const; // item indexes shown after the search

    void btnCheckAllClick();
    void btnReverseClick();
    void btnRecoverClick();
    void edtSearchChange();

private:
    void Refill();
    void UpdateCount();
    void SyncMarks();
    void ItemSelect(int row, bool checked);
    // Applies a whole new state unless it breaks MaxAllowCheck (then shows the limit message).
    bool TryApply(const std::vector<bool> &state, TQmOperateType operation);

    TQmItemList m_items;
    std::vector<bool> m_checked;
    std::vector<bool> m_atOpening;
    QLineEdit *m_edtSearch = nullptr;
    TQmVirtualListView *m_lvData = nullptr;
    QLabel *m_lblChecked = nullptr;
    QPushButton *m_btnCheckAll = nullptr;
    QPushButton *m_btnReverse = nullptr;
    QPushButton *m_btnRecover = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

} // namespace orva
