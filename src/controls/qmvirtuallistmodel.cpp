/*
 * Serves a table model over a vector of TVItemInfo records without storing any cell text: data()
 * asks the ItemStringFn for each cell, and the only per-record state the model reads itself is the
 * column-0 check mark. The vector is not watched, so direct edits through Items() must run inside
 * Reset or be followed by RowsChanged; AppendItem and RemoveItem send their own row signals.
 * SortItems reorders the records in place and remaps persistent indexes, so selections and the
 * current row stay with their records.
 */
#include "controls/qmvirtuallistmodel.h"

#include <algorithm>
#include <numeric>

namespace orva {

TQmVirtualListModel::TQmVirtualListModel(QObject *parent) : QAbstractTableModel(parent) {}

void TQmVirtualListModel::SetColumns(const QStringList &captions)
{
    beginResetModel();
    m_columns = captions;
    // Surviving columns keep the types already set, new columns start as unknown and removed ones
    // are dropped.
    m_types.resize(static_cast<std::size_t>(captions.size()), VLVCT_COLUMNTYPE_UNKNOWN);
    endResetModel();
}

void TQmVirtualListModel::SetColumnType(int column, TVLVColumnType type)
{
    if (column < 0)
        return;
    // A type may be set before the columns exist; the vector grows to fit, e.g. column 3 on an
    // empty vector gives four entries.
    if (static_cast<std::size_t>(column) >= m_types.size())
        m_types.resize(static_cast<std::size_t>(column) + 1, VLVCT_COLUMNTYPE_UNKNOWN);
    m_types[static_cast<std::size_t>(column)] = type;
}

TVLVColumnType TQmVirtualListModel::ColumnType(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= m_types.size())
        return VLVCT_COLUMNTYPE_UNKNOWN;
    return m_types[static_cast<std::size_t>(column)];
}

void TQmVirtualListModel::Reset(const std::function<void()> &change)
{
    beginResetModel();
    // The change runs between the two reset signals, so attached views never read half-changed
    // records.
    change();
    endResetModel();
}

void TQmVirtualListModel::RowsChanged(int first, int last)
{
    // With no rows or no columns there is no valid index to report.
    if (m_items.empty() || m_columns.isEmpty())
        return;
    first = std::max(first, 0);
    // Clamps to existing rows, e.g. RowsChanged(0, 10) on four rows reports rows 0 to 3; if first
    // ends up past last, nothing is emitted.
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void TQmVirtualListModel::AppendItem(TVItemInfo item)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_items.push_back(std::move(item));
    endInsertRows();
}

void TQmVirtualListModel::RemoveItem(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

QString TQmVirtualListModel::CellText(int row, int column) const
{
    if (!m_itemString)
        return QString();
    // The row is not range-checked here; each caller passes a row already within the vector.
    return m_itemString(m_items[static_cast<std::size_t>(row)], column);
}

void TQmVirtualListModel::SortItems(int column, TVLVColumnSort direction)
{
    if (column < 0 || column >= columnCount())
        return;
    const TVLVColumnType type = ColumnType(column);
    std::vector<TVSortKey> keys;
    keys.reserve(m_items.size());
    for (int row = 0; row < rowCount(); ++row) {
        const QString text = CellText(row, column);
        // Each record remembers the text it was sorted by.
        m_items[static_cast<std::size_t>(row)].SortText = text;
        // Keys are built once per row, so the callback runs n times rather than on every
        // comparison.
        keys.push_back(TVSortKey::Make(type, text));
    }
    std::vector<std::size_t> order(m_items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps equal keys in their previous order; descending swaps the arguments instead
    // of negating, so ties stay stable both ways.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return direction == VLVCS_COLUMNSORT_ASC ? TVSortKey::Less(keys[a], keys[b])
                                                 : TVSortKey::Less(keys[b], keys[a]);
    });
    // Views must be told before the rows move and before the persistent list is read.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newRowOf(m_items.size());
    std::vector<TVItemInfo> sorted;
    sorted.reserve(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // newRowOf maps each old row to its new one: order {2, 0, 1} means old row 2 is now row 0,
        // giving newRowOf {1, 2, 0}.
        newRowOf[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(m_items[order[i]]));
    }
    m_items = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TQmVirtualListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int TQmVirtualListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TQmVirtualListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and indexes with a parent, since the model is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::CheckStateRole && m_checkable && index.column() == 0)
        return m_items[static_cast<std::size_t>(index.row())].Checked ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool TQmVirtualListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Only Qt::Checked counts as checked; Qt::PartiallyChecked is treated as unchecked.
    const bool checked = value.toInt() == Qt::Checked;
    TVItemInfo &item = m_items[static_cast<std::size_t>(index.row())];
    // Writing the current state still succeeds but emits nothing, so itemCheckToggled fires only
    // on an actual change.
    if (item.Checked == checked)
        return true;
    item.Checked = checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Emitted only from setData, which views call on user input; code that writes Checked directly
    // does not emit it.
    emit itemCheckToggled(index.row(), checked);
    return true;
}

QVariant TQmVirtualListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the captions; vertical and other roles use the
    // base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_columns.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TQmVirtualListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only column 0 can be checked by the user, and only while the model is checkable.
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace orva
