/*
 * Wraps a TQmVirtualListModel in a QTreeView and offers index-based operations on its records.
 * Cell text flows from OnItemString through the model's callback. A user toggle travels through
 * the model's setData, its itemCheckToggled signal and CheckToggled to OnItemSelect, tagged with
 * the cause the event filter recorded last. BeginUpdate and EndUpdate nest through a counter:
 * while it is above zero, Add, SetChecked and Invalidate change records without row signals, and
 * the outermost EndUpdate resets the model once. Header clicks sort through SortByColumn, which
 * records the column and direction that decide the next toggle.
 */
#include "controls/qmvirtuallistview.h"

#include "orva/error.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace orva {

TQmVirtualListView::TQmVirtualListView(QWidget *parent) : QWidget(parent)
{
    m_model = new TQmVirtualListModel(this);
    m_model->setObjectName(QStringLiteral("mdlItems"));
    // OnItemString is read on every call, so it may be assigned after construction.
    m_model->SetItemString([this](const TVItemInfo &item, int column) {
        return OnItemString ? OnItemString(item, column) : QString();
    });
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("tvList"));
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setModel(m_model);
    m_view->header()->setSectionsClickable(true);
    m_view->header()->setSortIndicatorShown(true);
    // Key presses reach the view itself, while mouse events go to its viewport, so both are
    // filtered.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view->header(), &QHeaderView::sectionClicked, this, &TQmVirtualListView::HeaderClicked);
    connect(m_model, &TQmVirtualListModel::itemCheckToggled, this, &TQmVirtualListView::CheckToggled);
}

bool TQmVirtualListView::eventFilter(QObject *watched, QEvent *event)
{
    // The delegate toggles the mark after these events reach the view; remember which one it was.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Press, release and double click all record the mouse as the cause of the next toggle.
        m_cause = VLVST_MOUSEDOWN;
        break;
    case QEvent::KeyPress:
        m_cause = VLVST_KEYPRESS;
        break;
    default:
        break;
    }
    // Only records the cause; the event still goes on to the view unchanged.
    return QWidget::eventFilter(watched, event);
}

void TQmVirtualListView::SetColumns(const QStringList &captions)
{
    m_model->SetColumns(captions);
}

QString TQmVirtualListView::GetColumn(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

void TQmVirtualListView::AddColumnType(int column, TVLVColumnType type)
{
    m_model->SetColumnType(column, type);
}

void TQmVirtualListView::SetCheckable(bool on)
{
    // Checkability changes the flags and check data of every row, so the whole model is reset.
    m_model->Reset([&] { m_model->SetCheckable(on); });
}

int TQmVirtualListView::Add(const QVariant &itemObject, bool checked)
{
    TVItemInfo item;
    item.Checked = checked;
    item.ItemObject = itemObject;
    // During an update the record is pushed without a row signal; the outermost EndUpdate's reset
    // announces it.
    if (m_updating > 0)
        m_model->Items().push_back(std::move(item));
    else
        m_model->AppendItem(std::move(item));
    // Either way the new record is the last row.
    return GetCount() - 1;
}

void TQmVirtualListView::BeginUpdate()
{
    // Only the first BeginUpdate resets the model; nested calls just count.
    if (m_updating++ == 0)
        m_model->Reset([] {}); // views drop their rows until EndUpdate announces the new ones
}

void TQmVirtualListView::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored by the counter guard.
    if (m_updating > 0 && --m_updating == 0)
        m_model->Reset([] {});
}

void TQmVirtualListView::Clear()
{
    m_model->Reset([&] {
        // OnItemDestroy sees each record before the vector is cleared, all inside one reset.
        if (OnItemDestroy)
            for (TVItemInfo &item : m_model->Items())
                OnItemDestroy(item);
        m_model->Items().clear();
    });
}

void TQmVirtualListView::Delete(int index)
{
    if (index < 0 || index >= GetCount())
        throw OrvaError("Invalid Item Index");
    // The handler sees the record before the row is removed.
    if (OnItemDestroy)
        OnItemDestroy(m_model->Items()[static_cast<std::size_t>(index)]);
    m_model->RemoveItem(index);
}

int TQmVirtualListView::GetCount() const
{
    return static_cast<int>(m_model->Items().size());
}

int TQmVirtualListView::GetCheckCount() const
{
    int count = 0;
    for (const TVItemInfo &item : m_model->Items())
        count += item.Checked ? 1 : 0;
    return count;
}

const TVItemInfo &TQmVirtualListView::GetItemInfo(int index) const
{
    if (index < 0 || index >= GetCount())
        throw OrvaError("Invalid Item Index");
    return m_model->Items()[static_cast<std::size_t>(index)];
}

bool TQmVirtualListView::GetCheckInfo(int index) const
{
    return GetItemInfo(index).Checked;
}

QVariant TQmVirtualListView::GetItemObject(int index) const
{
    return GetItemInfo(index).ItemObject;
}

void TQmVirtualListView::SetChecked(int index, bool checked)
{
    // Called only for its range check, which throws "Invalid Item Index".
    GetItemInfo(index);
    m_model->Items()[static_cast<std::size_t>(index)].Checked = checked;
    // The record is written directly, not through setData, so OnItemSelect is not raised.
    if (m_updating == 0)
        m_model->RowsChanged(index, index);
}

void TQmVirtualListView::Invalidate()
{
    if (m_updating == 0)
        m_model->RowsChanged(0, GetCount() - 1);
}

void TQmVirtualListView::SetAllChecks(const std::function<bool(bool)> &newState)
{
    // newState receives each record's current mark; ReverseSelect flips it, e.g. {on, off} becomes
    // {off, on}. No OnItemSelect is raised.
    for (TVItemInfo &item : m_model->Items())
        item.Checked = newState(item.Checked);
    Invalidate();
}

void TQmVirtualListView::SelectAll()
{
    SetAllChecks([](bool) { return true; });
}

void TQmVirtualListView::UnSelectAll()
{
    SetAllChecks([](bool) { return false; });
}

void TQmVirtualListView::ReverseSelect()
{
    SetAllChecks([](bool was) { return !was; });
}

void TQmVirtualListView::SetEnable(bool on)
{
    m_view->setEnabled(on);
}

void TQmVirtualListView::SortByColumn(int column, TVLVColumnSort direction)
{
    // SORTING is shown only while the sort runs, then the previous status comes back.
    const TVLVStatus previous = m_status;
    m_status = VLVS_SORTING;
    m_model->SortItems(column, direction);
    m_status = previous;
    m_sortColumn = column;
    m_sortDirection = direction;
    m_view->header()->setSortIndicator(column, direction == VLVCS_COLUMNSORT_ASC ? Qt::AscendingOrder
                                                                                 : Qt::DescendingOrder);
}

void TQmVirtualListView::HeaderClicked(int column)
{
    // Example: after column 2 ascending, a click on 2 sorts it descending, and the next click
    // ascending again; a click on another column always starts ascending.
    const TVLVColumnSort direction = (column == m_sortColumn && m_sortDirection == VLVCS_COLUMNSORT_ASC)
                                         ? VLVCS_COLUMNSORT_DESC
                                         : VLVCS_COLUMNSORT_ASC;
    SortByColumn(column, direction);
}

void TQmVirtualListView::CheckToggled(int row, bool checked)
{
    // m_cause is the last mouse or key event the filter saw before the view changed the mark.
    if (OnItemSelect)
        OnItemSelect(row, checked, m_cause);
}

void TQmVirtualListView::TickBegin()
{
    m_tick.start();
}

void TQmVirtualListView::TickEnd()
{
    // Milliseconds since TickBegin, or 0 if TickBegin was never called.
    m_tickTime = m_tick.isValid() ? m_tick.elapsed() : 0;
}

} // namespace orva
