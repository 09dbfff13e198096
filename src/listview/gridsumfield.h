#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QTimer;

namespace orva {

// A column to sum: found by its model column when given, else by the header caption.
struct TGridField
{
    std::string fieldName;
    std::string caption;
    int column = -1;
};

// The sum of one column's cells. Empty cells count 0; the first cell that is not a number ends
// the sum and is reported instead (" 异常数据[" + cell + "]").
struct TGridFieldSum
{
    bool valid = true;
    double sum = 0;
    std::string badCell;
    std::string Text() const;
};
TGridFieldSum SumCells(const std::vector<std::string> &cells);
// The shortest text of a sum (no trailing zeros, no exponent for ordinary amounts).
std::string SumText(double value);

// The totals bar under a grid or list: "合计：" and one read-only edit per field with the sum of
// that column over all rows of the view's model, recomputed on a timer and on demand.
class TGridSumField : public QWidget
{
    Q_OBJECT
public:
    explicit TGridSumField(QWidget *parent = nullptr);

    void Attach(QAbstractItemView *view, const std::vector<TGridField> &fields);
    // Recomputes every sum now.
    void Recalculate();
    QLineEdit *SumEdit(const std::string &fieldName) const;
    QTimer *Timer() const { return m_timer; }

private:
    int ColumnOf(const TGridField &field) const;

    QAbstractItemView *m_view = nullptr;
    std::vector<TGridField> m_fields;
    std::vector<QLineEdit *> m_edits;
    QTimer *m_timer = nullptr;
};

} // namespace orva
