#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <string>

namespace orva {

class Dataset;

// The rows of a statistic's result as a read-only table: one column per result field, headers
// are the field names, null cells show empty.
class TMyStaResultModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TMyStaResultModel(QObject *parent = nullptr);
    ~TMyStaResultModel() override;

    void SetRows(Dataset rows);
    void Clear();
    const Dataset &Rows() const { return *m_rows; }
    // The column of a field (letter case ignored), -1 when the result has none.
    int ColumnOf(const std::string &fieldName) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<Dataset> m_rows; // never null
};

} // namespace orva
