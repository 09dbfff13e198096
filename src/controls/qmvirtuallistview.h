#pragma once

#include "controls/qmvirtuallistmodel.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class QTreeView;

namespace orva {

enum TVLVStatus { VLVS_NONE, VLVS_DOING, VLVS_ADDING, VLVS_DELETING, VLVS_SORTING };
// What changed a check mark: a mouse click or a key press (space) in the list.
enum TVLVSelectType { VLVST_MOUSEDOWN, VLVST_KEYPRESS };

// A report-style list over an in-memory vector of item records (owner data): the caller supplies
// each cell's text through OnItemString; column clicks sort by the column's type and toggle the
// direction; a check mark changed by the user raises OnItemSelect with its cause.
class TQmVirtualListView : public QWidget
{
    Q_OBJECT
public:
    explicit TQmVirtualListView(QWidget *parent = nullptr);

    std::function<QString(const TVItemInfo &, int column)> OnItemString;
    std::function<void(TVItemInfo &)> OnItemDestroy;
    std::function<void(int index, bool checked, TVLVSelectType cause)> OnItemSelect;

    void SetColumns(const QStringList &captions);
    QString GetColumn(int column) const;
    void AddColumnType(int column, TVLVColumnType type);
    void SetCheckable(bool on);

    int Add(const QVariant &itemObject, bool checked = false);
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    void Delete(int index);
    int GetCount() const;
    int GetCheckCount() const;
    bool GetCheckInfo(int index) const;
    void SetChecked(int index, bool checked); // from code: raises no OnItemSelect
    const TVItemInfo &GetItemInfo(int index) const;
    QVariant GetItemObject(int index) const;
    void Invalidate();
    void SelectAll();
    void UnSelectAll();
    void ReverseSelect();
    void SetEnable(bool on);
    void SetStatus(TVLVStatus status) { m_status = status; }
    TVLVStatus Status() const { return m_status; }

    // Sorts by the column (what a header click does); a header click on the same column toggles.
    void SortByColumn(int column, TVLVColumnSort direction);
    int SortColumn() const { return m_sortColumn; }
    TVLVColumnSort SortDirection() const { return m_sortDirection; }

    void TickBegin();
    void TickEnd();
    qint64 GetTickTime() const { return m_tickTime; }

    QTreeView *View() const { return m_view; }
    TQmVirtualListModel *Model() const { return m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HeaderClicked(int column);
    void CheckToggled(int row, bool checked);
    void SetAllChecks(const std::function<bool(bool)> &newState);

    QTreeView *m_view = nullptr;
    TQmVirtualListModel *m_model = nullptr;
    TVLVStatus m_status = VLVS_NONE;
    TVLVSelectType m_cause = VLVST_MOUSEDOWN;
    int m_updating = 0;
    int m_sortColumn = -1;
    TVLVColumnSort m_sortDirection = VLVCS_COLUMNSORT_ASC;
    QElapsedTimer m_tick;
    qint64 m_tickTime = 0;
};

} // namespace orva
