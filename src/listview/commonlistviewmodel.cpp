/*
 * A Qt table model that shows list columns over a packed row store and puts a totals row directly
 * after the data rows. Rows go into the store during a load, and their sums build up as each one
 * arrives. They reach the view in one insert when the load ends. Sorting builds a typed key per
 * row and permutes the store, and persistent indexes follow the new order. Thumbnail cells whose
 * picture is still being fetched are remembered by goods id, so that ThumbnailArrived can repaint
 * exactly those cells.
 */
#include "listview/commonlistviewmodel.h"

#include <QCollator>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace orva {

namespace {

// Compares ASCII letters case-insensitively; the lengths are checked first, so std::equal never
// reads past b.
bool SameField(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Reads `count` decimal digits starting at `at`, so "0042" gives 42; any non-digit gives -1. The
// caller must make sure the range lies inside the text.
int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss" as the number yyyyMMddhhmmss (exact in a double).
std::optional<double> DateKey(std::string_view text)
{
    // The length check comes before any indexing, so text[4] and text[7] always exist. Month, day
    // and time fields are checked only for being digits, not for range.
    if ((text.size() != 10 && text.size() != 19) || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    // Packs year, month and day as yyyyMMdd. The return line then shifts it by six more digits, so
    // a date-only text gets zero hours, minutes and seconds and sorts before any time on the same
    // day.
    double key = (year * 100.0 + month) * 100.0 + day;
    int hour = 0, minute = 0, second = 0;
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return std::nullopt;
        hour = Digits(text, 11, 2);
        minute = Digits(text, 14, 2);
        second = Digits(text, 17, 2);
        if (hour < 0 || minute < 0 || second < 0)
            return std::nullopt;
    }
    return ((key * 100.0 + hour) * 100.0 + minute) * 100.0 + second;
}

// A function-local static built on first use and shared by every model; it collates text for the
// Chinese locale.
QCollator &TextCollator()
{
    static QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    return collator;
}

// The shortest text of a sum (ten decimals at most, so that 0.1 + 0.2 reads 0.3).
std::string SumText(double value)
{
    // Fixed ten decimals, then trailing zeros and a bare point are cut: 0.1 + 0.2 gives
    // "0.3000000000" and then "0.3", and 5 gives "5.0000000000" and then "5". A tiny negative
    // result that rounds to "-0.0000000000" becomes "-0" and is shown as "0".
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.toStdString();
}

// The enumerator values are the ascending sort order of kinds: empty cells, then numbers, then
// dates, then text.
enum CellClass : std::uint8_t { EmptyCell = 0, NumberCell = 1, DateCell = 2, TextCell = 3 };

} // namespace

TCommonListViewModel::TCommonListViewModel(QObject *parent) : QAbstractTableModel(parent) {}

// Rejects indexes of other models, child indexes and stale rows or columns. The row bound is
// rowCount, so the totals row passes.
bool TCommonListViewModel::IsCell(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && !index.parent().isValid() && index.row() < rowCount() &&
           index.column() < columnCount();
}

TCommonListViewModel::~TCommonListViewModel() = default;

TAutoColumn *TCommonListViewModel::ColumnAt(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return nullptr;
    return m_columns[static_cast<std::size_t>(column)].get();
}

// The first column whose field matches case-insensitively wins.
int TCommonListViewModel::ColumnOf(const std::string &fieldName) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (SameField(m_columns[i]->FieldName(), fieldName))
            return static_cast<int>(i);
    return -1;
}

// The reset drops every row, because AssignSlots resets the store to the new slot count. Waiting
// thumbnail cells are cleared since their indexes refer to the old layout.
void TCommonListViewModel::SetColumns(std::vector<std::unique_ptr<TAutoColumn>> columns)
{
    beginResetModel();
    m_thumbWaiting.clear();
    m_columns = std::move(columns);
    AssignSlots();
    endResetModel();
}

void TCommonListViewModel::SetKeyField(const std::string &fieldName)
{
    // Returns early only on an exact match, so even a change of letter case re-lays the slots and
    // clears the rows.
    if (SameField(fieldName, m_keyField) && fieldName == m_keyField)
        return;
    beginResetModel();
    m_thumbWaiting.clear();
    m_keyField = fieldName;
    AssignSlots();
    endResetModel();
}

// Slots go to non-automatic columns in column order, then to the key and goods id when they need
// their own. For example, with columns RecNo, Name, GoodsID (plain) and ThumbPic and the key
// GoodsID, Name gets slot 0 and GoodsID slot 1. The key and goods id both reuse slot 1, for two
// slots in all.
void TCommonListViewModel::AssignSlots()
{
    m_slotFields.clear();
    m_keySlot = -1;
    m_goodsSlot = -1;
    bool pictures = false;
    for (auto &column : m_columns) {
        if (column->IsAutomatic()) {
            column->storeIndex = -1;
            pictures = pictures || column->Kind() == TColumnKind::Pic || column->Kind() == TColumnKind::ThumbPic;
            continue;
        }
        column->storeIndex = static_cast<int>(m_slotFields.size());
        m_slotFields.push_back(column->FieldName());
    }
    // a key or goods id shown as it is stored shares the column's slot
    auto rawSlotOf = [this](const std::string &field) {
        for (const auto &column : m_columns)
            if (!column->IsAutomatic() && SameField(column->FieldName(), field) && column->format == TCellFormat::Plain &&
                !column->layout.needCacheTrans && column->access == TFieldAccess::Allowed)
                return column->storeIndex;
        return -1;
    };
    if (!m_keyField.empty()) {
        m_keySlot = rawSlotOf(m_keyField);
        if (m_keySlot < 0) {
            m_keySlot = static_cast<int>(m_slotFields.size());
            m_slotFields.push_back(m_keyField);
        }
    }
    // The goods id is stored only when some Pic or ThumbPic column needs it.
    if (pictures) {
        m_goodsSlot = SameField(m_keyField, "GoodsID") ? m_keySlot : rawSlotOf("GoodsID");
        if (m_goodsSlot < 0) {
            m_goodsSlot = static_cast<int>(m_slotFields.size());
            m_slotFields.push_back("GoodsID");
        }
    }
    // A new slot count means a new store, so the published rows, totals, sums and sort keys all
    // start over.
    m_store.Reset(static_cast<int>(m_slotFields.size()));
    m_published = 0;
    m_totalsShown = false;
    m_sums.assign(m_columns.size(), 0.0);
    m_badCells.assign(m_columns.size(), std::nullopt);
    m_totals.assign(m_columns.size(), std::string());
    DropSortKeys();
}

int TCommonListViewModel::KeySlot() const { return m_keySlot; }

void TCommonListViewModel::RefreshSumColumns()
{
    RecomputeSums();
    RebuildTotals();
}

// An append keeps the rows and the published count. New rows stay invisible to the view until
// EndLoad publishes them, and rowCount does not include them before that.
void TCommonListViewModel::BeginLoad(bool append)
{
    m_loading = true;
    DropSortKeys();
    if (append)
        return;
    beginResetModel();
    m_thumbWaiting.clear();
    m_store.Clear();
    m_published = 0;
    m_totalsShown = false;
    m_sums.assign(m_columns.size(), 0.0);
    m_badCells.assign(m_columns.size(), std::nullopt);
    endResetModel();
}

// Must follow each row put into the store; it adds that last stored row to the running sums.
void TCommonListViewModel::RowAdded() { AccumulateRow(m_store.RowCount() - 1); }

// The totals row sits at index m_published, so it is removed before the new rows are inserted at
// that position. For example, with 10 published rows, the totals row at index 10 and 15 stored
// rows, row 10 is removed and rows 10 to 14 are inserted. RebuildTotals then puts the totals row
// back at index 15.
void TCommonListViewModel::EndLoad()
{
    m_loading = false;
    m_store.Trim();
    const int stored = m_store.RowCount();
    if (stored > m_published) {
        if (m_totalsShown) {
            beginRemoveRows(QModelIndex(), m_published, m_published);
            m_totalsShown = false;
            endRemoveRows();
        }
        beginInsertRows(QModelIndex(), m_published, stored - 1);
        m_published = stored;
        endInsertRows();
    }
    RebuildTotals();
}

void TCommonListViewModel::ClearRows()
{
    beginResetModel();
    m_thumbWaiting.clear();
    m_store.Clear();
    m_published = 0;
    m_totalsShown = false;
    m_sums.assign(m_columns.size(), 0.0);
    m_badCells.assign(m_columns.size(), std::nullopt);
    DropSortKeys();
    endResetModel();
}

// The row's contents change, so the sort keys are dropped and the sums are recomputed over all
// stored rows.
void TCommonListViewModel::ReplaceRow(int row, const std::vector<std::string> &cells)
{
    if (row < 0 || row >= m_published)
        return;
    DropSortKeys();
    m_store.Replace(row, cells);
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    RecomputeSums();
    RebuildTotals();
}

// The store replaces whole rows, so the row is copied and one cell is changed. Unchanged text
// returns false without a signal. This path leaves the sums and the totals row as they are.
bool TCommonListViewModel::SetCellText(int row, int column, const std::string &text)
{
    const TAutoColumn *col = ColumnAt(column);
    if (!col || col->storeIndex < 0 || row < 0 || row >= m_published)
        return false;
    if (m_store.Cell(row, col->storeIndex) == text)
        return false;
    std::vector<std::string> cells = m_store.Cells(row);
    cells[static_cast<std::size_t>(col->storeIndex)] = text;
    DropSortKeys();
    m_store.Replace(row, cells);
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

void TCommonListViewModel::RemoveRow(int row)
{
    if (row < 0 || row >= m_published)
        return;
    DropSortKeys();
    // When the only data row goes, the totals row at index 1 is removed first. The later removal
    // of row 0 then matches the rows the view holds.
    if (m_totalsShown && m_published == 1) {
        beginRemoveRows(QModelIndex(), 1, 1);
        m_totalsShown = false;
        endRemoveRows();
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_store.Remove(row);
    --m_published;
    endRemoveRows();
    RecomputeSums();
    RebuildTotals();
}

// The totals row answers for every column kind. RecNo numbers the current display position from 1,
// so it follows sorting. ThumbPic has no text, because its picture comes through DecorationRole in
// data().
std::string TCommonListViewModel::CellText(int row, int column) const
{
    const TAutoColumn *col = ColumnAt(column);
    if (!col)
        return {};
    if (row == m_published && m_totalsShown)
        return m_totals[static_cast<std::size_t>(column)];
    if (row < 0 || row >= m_published)
        return {};
    switch (col->Kind()) {
    case TColumnKind::RecNo:
        return std::to_string(row + 1);
    case TColumnKind::Mark:
        return m_store.Checked(row) ? "√" : "";
    case TColumnKind::Pic:
        return hasPicture && hasPicture(GoodsIdOf(row)) ? kPictureMark : "";
    case TColumnKind::ThumbPic:
        return {};
    case TColumnKind::Data:
        break;
    }
    return std::string(m_store.Cell(row, col->storeIndex));
}

std::string TCommonListViewModel::KeyOf(int row) const
{
    if (m_keySlot < 0 || row < 0 || row >= m_published)
        return {};
    return std::string(m_store.Cell(row, m_keySlot));
}

// Bounded by the stored row count, not the published one, so it also serves rows that are still
// loading.
std::string TCommonListViewModel::GoodsIdOf(int row) const
{
    if (m_goodsSlot < 0 || row < 0 || row >= m_store.RowCount())
        return {};
    return std::string(m_store.Cell(row, m_goodsSlot));
}

// Does nothing when the state is unchanged, so no signal fires. Otherwise checkedChanged is
// emitted even when no Mark column exists, and only the first Mark column is repainted.
void TCommonListViewModel::SetChecked(int row, bool checked)
{
    if (row < 0 || row >= m_published || m_store.Checked(row) == checked)
        return;
    m_store.SetChecked(row, checked);
    const int mark = [this] {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i]->Kind() == TColumnKind::Mark)
                return static_cast<int>(i);
        return -1;
    }();
    if (mark >= 0)
        emit dataChanged(index(row, mark), index(row, mark), {Qt::CheckStateRole, Qt::DisplayRole});
    emit checkedChanged(row, checked);
}

void TCommonListViewModel::SetAllChecked(bool checked)
{
    for (int row = 0; row < m_published; ++row)
        SetChecked(row, checked);
}

// Empty cells are skipped. The first cell that is not a finite number is recorded, and the column
// stops summing from then on. For example, cells "3", "", "x" and "4" leave the sum at 3 and the
// bad cell as "x".
void TCommonListViewModel::AccumulateRow(int row)
{
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const TAutoColumn &column = *m_columns[c];
        if (!column.isSum || column.storeIndex < 0 || m_badCells[c])
            continue;
        const std::string_view cell = m_store.Cell(row, column.storeIndex);
        if (cell.empty())
            continue;
        if (const std::optional<double> value = ListCellNumber(cell); value && std::isfinite(*value))
            m_sums[c] += *value;
        else
            m_badCells[c] = std::string(cell);
    }
}

// Runs over every stored row, including rows not yet published.
void TCommonListViewModel::RecomputeSums()
{
    m_sums.assign(m_columns.size(), 0.0);
    m_badCells.assign(m_columns.size(), std::nullopt);
    for (int row = 0; row < m_store.RowCount(); ++row)
        AccumulateRow(row);
}

void TCommonListViewModel::SetSummary(bool on)
{
    m_summary = on;
    RebuildTotals();
}

std::string TCommonListViewModel::TotalsText(int column) const
{
    if (!m_totalsShown || column < 0 || column >= static_cast<int>(m_totals.size()))
        return {};
    return m_totals[static_cast<std::size_t>(column)];
}

// Does nothing while a load runs, because EndLoad calls it afterwards. A column's text comes from
// the first rule that applies: fixed text, then for sum columns withheld access, then bad data,
// then the format. Non-sum columns stay empty.
void TCommonListViewModel::RebuildTotals()
{
    if (m_loading)
        return;
    const bool wanted = HasTotalsRow() && !m_columns.empty();
    if (!wanted) {
        if (m_totalsShown) {
            beginRemoveRows(QModelIndex(), m_published, m_published);
            m_totalsShown = false;
            endRemoveRows();
        }
        return;
    }
    m_totals.assign(m_columns.size(), std::string());
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const TAutoColumn &column = *m_columns[c];
        std::string &text = m_totals[c];
        if (column.showFixedText)
            text = column.fixedText;
        else if (column.isSum && column.storeIndex >= 0) {
            if (column.access == TFieldAccess::Withheld)
                text = kWithheldCellText;
            else if (m_badCells[c])
                text = " 异常数据[" + *m_badCells[c] + "]";
            else if (column.format == TCellFormat::Rate)
                text = SumText(m_sums[c]) + "%";
            else if (column.format == TCellFormat::Plain || column.format == TCellFormat::DateTime ||
                     column.format == TCellFormat::Duration)
                text = SumText(m_sums[c]);
            else
                text = FormatCell(column.format, SumText(m_sums[c]));
        }
    }
    // The suffix goes onto the first column whatever its text, fixed text included.
    m_totals[0] += kTotalsSuffixText;
    if (!m_totalsShown) {
        beginInsertRows(QModelIndex(), m_published, m_published);
        m_totalsShown = true;
        endInsertRows();
    } else {
        emit dataChanged(index(m_published, 0), index(m_published, columnCount() - 1));
    }
}

void TCommonListViewModel::DropSortKeys()
{
    m_keyColumn = -1;
    m_textKeys.clear();
    // clear() keeps the capacity; shrink_to_fit releases the memory of the collation keys.
    m_textKeys.shrink_to_fit();
}

void TCommonListViewModel::PrepareSortKeys(int column)
{
    const TAutoColumn *col = ColumnAt(column);
    // Keys for the same column are reused. Every change to the rows drops them through
    // DropSortKeys, so reused keys always match the current rows.
    if (!col || col->storeIndex < 0 || m_keyColumn == column)
        return;
    DropSortKeys();
    const QCollator &collator = TextCollator();
    m_textKeys.reserve(static_cast<std::size_t>(m_published));
    for (int row = 0; row < m_published; ++row)
        m_textKeys.push_back(collator.sortKey(ToQString(m_store.Cell(row, col->storeIndex))));
    m_keyColumn = column;
}

void TCommonListViewModel::sort(int column, Qt::SortOrder order) { Sort(column, order == Qt::AscendingOrder); }

void TCommonListViewModel::Sort(int column, bool ascending)
{
    const TAutoColumn *col = ColumnAt(column);
    const int n = m_published;
    // Nothing is sorted here, but the totals row is still rebuilt, as after a real sort.
    if (!col || col->storeIndex < 0 || n < 2) {
        RebuildTotals();
        return;
    }
    const int slot = col->storeIndex;
    struct Key
    {
        double value;
        std::uint32_t row;
        std::uint8_t kind;
    };
    std::vector<Key> keys(static_cast<std::size_t>(n));
    bool anyText = false;
    // Each row is classified by the first parse that succeeds: empty, number, date, then text.
    // Ascending cells "", "10", "2" and "abc" order as "", "2", "10", "abc".
    for (int row = 0; row < n; ++row) {
        const std::string_view cell = m_store.Cell(row, slot);
        Key &key = keys[static_cast<std::size_t>(row)];
        key.row = static_cast<std::uint32_t>(row);
        if (cell.empty()) {
            key.kind = EmptyCell;
            key.value = 0;
        } else if (const std::optional<double> number = ListCellNumber(cell)) {
            key.kind = NumberCell;
            key.value = *number;
        } else if (const std::optional<double> date = DateKey(cell)) {
            key.kind = DateCell;
            key.value = *date;
        } else {
            key.kind = TextCell;
            key.value = 0;
            anyText = true;
        }
    }
    // Collation keys are only built when at least one text cell exists; numbers and dates compare
    // by their double values.
    if (anyText)
        PrepareSortKeys(column);
    auto less = [this, anyText](const Key &a, const Key &b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        // m_textKeys is in current row order, so a.row, the row before sorting, indexes it
        // directly.
        if (a.kind == TextCell && anyText)
            return m_textKeys[a.row].compare(m_textKeys[b.row]) < 0;
        return a.value < b.value;
    };
    if (ascending)
        std::stable_sort(keys.begin(), keys.end(), less);
    else
        std::stable_sort(keys.begin(), keys.end(), [&less](const Key &a, const Key &b) { return less(b, a); });
    std::vector<std::uint32_t> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i)].row;
    // The key vector is freed before the store is permuted, so both do not occupy memory at once.
    keys = {};
    ApplyOrder(order);
}

// order[i] is the old row that moves to position i.
void TCommonListViewModel::ApplyOrder(const std::vector<std::uint32_t> &order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_store.Permute(order);
    // The kept collation keys are permuted the same way, so they stay in row order and a later
    // sort of that column can reuse them. The size check skips keys that were built for a
    // different row count.
    if (m_keyColumn >= 0 && m_textKeys.size() == order.size()) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(order.size());
        for (std::uint32_t old : order)
            keys.push_back(m_textKeys[old]);
        m_textKeys.swap(keys);
    }
    const QModelIndexList from = persistentIndexList();
    if (!from.isEmpty()) {
        // Inverts the order for persistent indexes: order [2,0,1] gives newRow[2]=0, newRow[0]=1
        // and newRow[1]=2. Indexes at or past the data rows, which is the totals row, keep their
        // place. The waiting thumbnail cells follow through this path.
        std::vector<int> newRow(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            newRow[order[i]] = static_cast<int>(i);
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &index : from) {
            if (index.row() < static_cast<int>(order.size()))
                to.push_back(createIndex(newRow[static_cast<std::size_t>(index.row())], index.column()));
            else
                to.push_back(createIndex(index.row(), index.column()));
        }
        changePersistentIndexList(from, to);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    RebuildTotals();
}

int TCommonListViewModel::rowCount(const QModelIndex &parent) const
{
    // Data rows plus the totals row when it is shown.
    return parent.isValid() ? 0 : m_published + (m_totalsShown ? 1 : 0);
}

int TCommonListViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TCommonListViewModel::data(const QModelIndex &index, int role) const
{
    if (!IsCell(index))
        return {};
    const int row = index.row();
    const TAutoColumn *column = ColumnAt(index.column());
    const bool totals = row >= m_published;
    if (role == Qt::CheckStateRole) {
        if (column->Kind() == TColumnKind::Mark && !totals)
            return m_store.Checked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DecorationRole && column->Kind() == TColumnKind::ThumbPic && !totals && thumbnailFile) {
        const std::string goodsId = GoodsIdOf(row);
        bool pending = false;
        QString file;
        // The thumbnail callback must not raise while painting; any exception just leaves the cell
        // without a picture.
        try {
            file = thumbnailFile(goodsId, pending);
        } catch (...) { // painting goes on without the picture
            return {};
        }
        if (file.isEmpty()) {
            // A cell is recorded at most once per goods, so repeated paints before the picture
            // arrives do not pile up entries.
            if (pending) {
                std::vector<QPersistentModelIndex> &waiting = m_thumbWaiting[goodsId];
                if (std::find(waiting.begin(), waiting.end(), index) == waiting.end())
                    waiting.emplace_back(index);
            }
            return {};
        }
        // Painting asks for the same thumbnails again and again: decode each file once.
        QPixmap pixmap;
        // The pixmap cache is keyed by file path, so each thumbnail file is decoded once while it
        // stays cached.
        if (!QPixmapCache::find(file, &pixmap)) {
            pixmap.load(file);
            QPixmapCache::insert(file, pixmap);
        }
        return pixmap;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (totals)
        return QString::fromStdString(m_totals[static_cast<std::size_t>(index.column())]);
    // Data cells are converted straight from the store, which skips the string copy that CellText
    // makes.
    if (column->Kind() == TColumnKind::Data)
        return ToQString(m_store.Cell(row, column->storeIndex));
    if (column->Kind() == TColumnKind::Mark || column->Kind() == TColumnKind::ThumbPic)
        return {};
    return QString::fromStdString(CellText(row, index.column()));
}

void TCommonListViewModel::ThumbnailArrived(const std::string &goodsId)
{
    // Extracting the entry removes it, so each waiting cell is repainted once. Cells whose rows
    // have since been removed are invalid and skipped.
    auto node = m_thumbWaiting.extract(goodsId);
    if (node.empty())
        return;
    for (const QPersistentModelIndex &cell : node.mapped())
        if (cell.isValid())
            emit dataChanged(cell, cell, {Qt::DecorationRole});
}

bool TCommonListViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !IsCell(index))
        return false;
    const TAutoColumn *column = ColumnAt(index.column());
    // Only Mark cells of data rows take a check state. Any value other than Qt::Checked unchecks
    // the row.
    if (column->Kind() != TColumnKind::Mark || index.row() >= m_published)
        return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant TCommonListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const TAutoColumn *column = ColumnAt(section);
        if (column && role == Qt::DisplayRole)
            return QString::fromStdString(column->Caption());
        return {};
    }
    // Vertical headers fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TCommonListViewModel::flags(const QModelIndex &index) const
{
    if (!IsCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The totals row is never checkable.
    if (ColumnAt(index.column())->Kind() == TColumnKind::Mark && index.row() < m_published)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool TCommonListViewModel::canFetchMore(const QModelIndex &parent) const
{
    // Both fetch callbacks are optional; without canFetchMoreRows the model never asks for more
    // rows.
    return !parent.isValid() && canFetchMoreRows && canFetchMoreRows();
}

void TCommonListViewModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && fetchMoreRows && canFetchMore(parent))
        fetchMoreRows();
}

} // namespace orva
