/*
 * Paints the text of rows the stored predicate marks in one fixed colour, and RowColour is the
 * single test that both painting and outside callers use.
 */
#include "controls/blockedrowdelegate.h"

#include <QPalette>

namespace orva {

TBlockedRowDelegate::TBlockedRowDelegate(std::function<bool(int row)> blocked, QColor colour, QObject *parent)
    : QStyledItemDelegate(parent), m_blocked(std::move(blocked)), m_colour(colour)
{
}

QColor TBlockedRowDelegate::RowColour(int row) const
{
    return m_blocked && m_blocked(row) ? m_colour : QColor();
}

void TBlockedRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor colour = RowColour(index.row());
    if (colour.isValid()) {
        option->palette.setColor(QPalette::Text, colour);
        // HighlightedText is set too, so a selected marked row keeps its colour.
        option->palette.setColor(QPalette::HighlightedText, colour);
    }
}

} // namespace orva
