#pragma once

#include "listview/commonlistviewcolumns.h"
#include "listview/commonlistviewrowstore.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QPersistentModelIndex>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The table model of a TCommonListView: its columns over the packed row store, with the totals row
// kept after the data rows. Sorting happens here, on typed keys computed per column (numbers and
// dates as doubles, text through collation sort keys), by permuting the store's row offsets.
// Sums of the sum columns are kept while rows load, so the totals row is rebuilt without a scan.
class TCommonListViewModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TCommonListViewModel(QObject *parent = nullptr);
    ~TCommonListViewModel() override;

    // ---- columns (setting them clears the rows) ----
    void SetColumns(std::vector<std::unique_ptr<TAutoColumn>> columns);
    const std::vector<std::unique_ptr<TAutoColumn>> &Columns() const { return m_columns; }
    TAutoColumn *ColumnAt(int column) const;
    int ColumnOf(const std::string &fieldName) const; // -1 when not shown
    // The key field; stored in a slot of its own unless a plain shown column carries it unchanged.
    void SetKeyField(const std::string &fieldName);
    const std::string &KeyField() const { return m_keyField; }
    // The store slot holding the key (-1 without a key field).
    int KeySlot() const;
    // The fields whose raw values fill the store's cells, in slot order (shown columns, then the
    // key and goods id when they need cells of their own).
    const std::vector<std::string> &SlotFields() const { return m_slotFields; }
    // Recomputes the column flags that depend on sums (call after changing isSum/fixed texts).
    void RefreshSumColumns();

    // ---- rows ----
    TListRowStore &Store() { return m_store; }
    const TListRowStore &Store() const { return m_store; }
    int DataRowCount() const { return m_published; }
    // Loading: BeginLoad, rows into Store() each followed by RowAdded(), EndLoad. A load that is not
    // an append drops the rows first.
    void BeginLoad(bool append);
    void RowAdded();
    void EndLoad();
    void ClearRows();
    void ReplaceRow(int row, const std::vector<std::string> &cells);
    // Replaces one stored cell of a data row (a column with a store slot); false when there is none.
    bool SetCellText(int row, int column, const std::string &text);
    void RemoveRow(int row);
    std::string CellText(int row, int column) const;
    std::string KeyOf(int row) const;
    std::string GoodsIdOf(int row) const;
    bool IsChecked(int row) const { return m_store.Checked(row); }
    void SetChecked(int row, bool checked);
    void SetAllChecked(bool checked);

    // ---- sorting ----
    void Sort(int column, bool ascending);
    // Computes and keeps the collation keys of a text column (dropped when rows change).
    void PrepareSortKeys(int column);
    void sort(int column, Qt::SortOrder order) override;

    // ---- totals ----
    void SetSummary(bool on);
    bool Summary() const { return m_summary; }
    bool HasTotalsRow() const { return m_summary && m_published > 0; }
    std::string TotalsText(int column) const;
    // Rebuilds the totals row from the kept sums (done after every load and sort).
    void RebuildTotals();
    // Sums every sum column over all rows again (after a row was replaced or removed).
    void RecomputeSums();

    // Pictures of the goods of a row (set by the list when the picture cache is there).
    std::function<bool(const std::string &goodsId)> hasPicture;
    // The goods' thumbnail file, "" when there is none yet; `pending` is set when one is on its
    // way (ThumbnailArrived follows). Must neither block nor raise: it is asked while painting.
    std::function<QString(const std::string &goodsId, bool &pending)> thumbnailFile;
    // Repaints the thumbnail cells that asked for this goods' picture while it was on its way.
    void ThumbnailArrived(const std::string &goodsId);
    // Rows served on demand (set by a list in virtual mode): whether the source may hold more rows,
    // and fetching the next part of them.
    std::function<bool()> canFetchMoreRows;
    std::function<void()> fetchMoreRows;

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void checkedChanged(int row, bool checked);

private:
    bool IsCell(const QModelIndex &index) const;
    void AssignSlots();
    void AccumulateRow(int row);
    void DropSortKeys();
    void ApplyOrder(const std::vector<std::uint32_t> &order);

    std::vector<std::unique_ptr<TAutoColumn>> m_columns;
    std::vector<std::string> m_slotFields;
    std::string m_keyField;
    int m_keySlot = -1;
    int m_goodsSlot = -1;
    TListRowStore m_store;
    int m_published = 0;
    bool m_loading = false;
    bool m_summary = false;
    bool m_totalsShown = false;
    std::vector<double> m_sums;                            // per column
    std::vector<std::optional<std::string>> m_badCells;    // per column: the first cell that is no number
    std::vector<std::string> m_totals;                     // per column
    int m_keyColumn = -1;                                  // column of the kept collation keys
    std::vector<QCollatorSortKey> m_textKeys;              // in row order
    // Thumbnail cells painted while their picture was on its way, by goods (they follow sorting).
    mutable std::map<std::string, std::vector<QPersistentModelIndex>> m_thumbWaiting;
};

} // namespace orva
