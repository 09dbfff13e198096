/*
 * Shows a Dataset as a flat, read-only Qt table model that owns its rows through a pointer created
 * in the constructor. SetRows moves a new Dataset in inside a model reset, and Clear is SetRows
 * with an empty Dataset; the four overrides read the Dataset directly.
 */
#include "staff/mystaresultmodel.h"

#include "orva/dataset.h"

namespace orva {

TMyStaResultModel::TMyStaResultModel(QObject *parent)
    : QAbstractTableModel(parent), m_rows(std::make_unique<Dataset>())
{
}

TMyStaResultModel::~TMyStaResultModel() = default;

void TMyStaResultModel::SetRows(Dataset rows)
{
    // The reset must enclose the move so that views drop their indices into the old rows before
    // those rows are replaced.
    beginResetModel();
    *m_rows = std::move(rows);
    endResetModel();
}

void TMyStaResultModel::Clear()
{
    SetRows(Dataset());
}

int TMyStaResultModel::ColumnOf(const std::string &fieldName) const
{
    return m_rows->FieldIndex(fieldName);
}

int TMyStaResultModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for a child level, which a flat table does not have.
    return parent.isValid() ? 0 : m_rows->PhysicalRowCount();
}

int TMyStaResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows->FieldCount();
}

QVariant TMyStaResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows->PhysicalRowCount() || index.column() >= m_rows->FieldCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const Dataset::Row &row = m_rows->PhysicalRow(index.row());
    // A row shorter than the field list, or a null cell, shows as an empty string.
    if (index.column() >= static_cast<int>(row.size()) || !row[index.column()])
        return QString();
    return QString::fromStdString(*row[index.column()]);
}

QVariant TMyStaResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_rows->FieldCount())
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(m_rows->ColumnAt(section).name);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    // Vertical headers number the rows from 1.
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

} // namespace orva
