#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace orva {

// Draws the text of the rows a predicate names (disabled units, departed staff) in the colour of
// the list's legend.
class TBlockedRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TBlockedRowDelegate(std::function<bool(int row)> blocked, QColor colour, QObject *parent = nullptr);

    QColor Colour() const { return m_colour; }
    // The text colour a row is drawn in (invalid for ordinary rows).
    QColor RowColour(int row) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::function<bool(int row)> m_blocked;
    QColor m_colour;
};

} // namespace orva
