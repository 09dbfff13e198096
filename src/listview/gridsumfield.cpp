/*
 * Sums chosen columns of an item view's model and shows each total in a read-only edit after a
 * fixed label. Attach binds the view and the fields, builds one edit per field in field order, and
 * starts the timer. From then on Recalculate runs every second and reads the display text of every
 * row again. SumCells does the arithmetic on the texts and SumText formats the result.
 */
#include "listview/gridsumfield.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace orva {

namespace {
constexpr int kRecalculateMs = 1000;
}

std::string SumText(double value)
{
    if (value == 0)
        return "0"; // also for -0
    // Fifteen significant digits drop the binary noise of decimal sums (0.1 + 0.2 shows 0.3);
    // 'g' leaves no trailing zeros.
    return QString::number(value, 'g', 15).toStdString();
}

std::string TGridFieldSum::Text() const { return valid ? SumText(sum) : " 异常数据[" + badCell + "]"; }

TGridFieldSum SumCells(const std::vector<std::string> &cells)
{
    TGridFieldSum result;
    // {"1.5", " ", "2"} sums to 3.5, because blank cells are skipped after trimming. {"1", "abc",
    // "2"} stops at "abc" and keeps that cell's untrimmed text. Infinite or NaN values also count
    // as bad cells.
    for (const std::string &cell : cells) {
        const QString text = QString::fromStdString(cell).trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            result.valid = false;
            result.badCell = cell;
            return result;
        }
        result.sum += value;
    }
    return result;
}

TGridSumField::TGridSumField(QWidget *parent) : QWidget(parent)
{
    // The timer is created stopped; only Attach starts it.
    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrSum");
    m_timer->setInterval(kRecalculateMs);
    connect(m_timer, &QTimer::timeout, this, &TGridSumField::Recalculate);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("合计："), this);
    label->setObjectName("lblSum");
    layout->addWidget(label);
    layout->addStretch();
}

void TGridSumField::Attach(QAbstractItemView *view, const std::vector<TGridField> &fields)
{
    m_view = view;
    m_fields = fields;
    // Re-attaching deletes the old edits, so after Attach m_edits holds one edit per m_fields
    // entry at the same index. SumEdit and Recalculate rely on that pairing.
    for (QLineEdit *edit : m_edits)
        delete edit;
    m_edits.clear();
    auto *box = static_cast<QHBoxLayout *>(layout());
    for (const TGridField &field : m_fields) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromStdString("edtSum_" + field.fieldName));
        edit->setReadOnly(true);
        edit->setToolTip(QString::fromStdString(field.caption.empty() ? field.fieldName : field.caption));
        // Inserting at count() - 1 places each edit before the trailing stretch, after the label
        // and the earlier edits.
        box->insertWidget(box->count() - 1, edit);
        m_edits.push_back(edit);
    }
    Recalculate();
    m_timer->start();
}

QLineEdit *TGridSumField::SumEdit(const std::string &fieldName) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].fieldName == fieldName)
            return m_edits[i];
    return nullptr;
}

int TGridSumField::ColumnOf(const TGridField &field) const
{
    const QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    if (!model)
        return -1;
    // An explicit column outside the model's range gives -1, with no fallback to the header
    // search.
    if (field.column >= 0)
        return field.column < model->columnCount() ? field.column : -1;
    const QString caption = QString::fromStdString(field.caption);
    const QString name = QString::fromStdString(field.fieldName);
    // The first header equal to the caption or to the field name wins.
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if ((!caption.isEmpty() && header == caption) || (!name.isEmpty() && header == name))
            return column;
    }
    return -1;
}

void TGridSumField::Recalculate()
{
    const QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const int column = ColumnOf(m_fields[i]);
        std::vector<std::string> cells;
        // A field whose column is not found sums no cells and shows "0".
        if (model && column >= 0) {
            const int rows = model->rowCount();
            cells.reserve(static_cast<std::size_t>(rows));
            for (int row = 0; row < rows; ++row)
                cells.push_back(model->index(row, column).data(Qt::DisplayRole).toString().toStdString());
        }
        m_edits[i]->setText(QString::fromStdString(SumCells(cells).Text()));
    }
}

} // namespace orva
