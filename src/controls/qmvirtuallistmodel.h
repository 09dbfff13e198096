#pragma once

#include "controls/vlvsortkey.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace orva {

// One record of the virtual list: its check mark, the caller's object and the text it was last
// sorted by.
struct TVItemInfo
{
    bool Checked = false;
    QVariant ItemObject;
    QString SortText;
};

// Owner data over a vector of item records: cell texts come from the OnItemString callback, the
// check mark lives in the record. Sorting reorders the records themselves (typed keys per column).
class TQmVirtualListModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    using ItemStringFn = std::function<QString(const TVItemInfo &, int column)>;

    explicit TQmVirtualListModel(QObject *parent = nullptr);

    void SetItemString(ItemStringFn fn) { m_itemString = std::move(fn); }
    void SetColumns(const QStringList &captions);
    void SetColumnType(int column, TVLVColumnType type);
    TVLVColumnType ColumnType(int column) const;
    void SetCheckable(bool on) { m_checkable = on; }

    std::vector<TVItemInfo> &Items() { return m_items; }
    const std::vector<TVItemInfo> &Items() const { return m_items; }
    // Item changes made through Items() are announced by Reset (whole list) or RowsChanged.
    void Reset(const std::function<void()> &change);
    void RowsChanged(int first, int last);
    void AppendItem(TVItemInfo item);
    void RemoveItem(int row);

    // Sorts the records by the column's typed keys (stable).
    void SortItems(int column, TVLVColumnSort direction);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user changed a check mark through the view (not emitted for changes made in code).
    void itemCheckToggled(int row, bool checked);

private:
    QString CellText(int row, int column) const;

    std::vector<TVItemInfo> m_items;
    QStringList m_columns;
    std::vector<TVLVColumnType> m_types;
    ItemStringFn m_itemString;
    bool m_checkable = true;
};

} // namespace orva
