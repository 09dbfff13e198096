/*
 * Adds an incremental find bar to a tree list. Typing in the key edit restarts a single-shot
 * timer. When the timer fires, or when Enter is pressed in the edit, Search scans the attached
 * list's top-level entries in the column picked in the combo and makes the first match current.
 * Until Attach gets a non-null list, Search does nothing and returns -1.
 */
#include "listview/frm_griddesignsearch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace orva {

namespace {
constexpr int kSearchPauseMs = 400; // the pause after the last key before searching
}

Tfrm_GridDesignSearch::Tfrm_GridDesignSearch(QWidget *parent) : QWidget(parent)
{
    auto *label = new QLabel(QStringLiteral("关键词搜索："), this);
    label->setObjectName("lblSearch");
    m_field = new QComboBox(this);
    m_field->setObjectName("cbbField");
    m_key = new QLineEdit(this);
    m_key->setObjectName("edtKey");
    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrSearch");
    // Single-shot, so one pause causes one search; calling start() on a running timer restarts the
    // count.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSearchPauseMs);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(m_key, 1);

    // textEdited fires only for user edits, not for setText, so changing the text from code
    // schedules no search.
    connect(m_key, &QLineEdit::textEdited, this, &Tfrm_GridDesignSearch::edtKeyChange);
    // Enter searches here and goes no further: in a dialog it would press the default button.
    m_key->installEventFilter(this);
    connect(m_timer, &QTimer::timeout, this, [this] { Search(); });
}

void Tfrm_GridDesignSearch::Attach(QTreeWidget *list)
{
    m_list = list;
    // Cleared before the null check, so attaching nullptr leaves an empty combo.
    m_field->clear();
    if (!list)
        return;
    QTreeWidgetItem *header = list->headerItem();
    for (int column = 0; column < list->columnCount(); ++column)
        m_field->addItem(header->text(column), column);
}

bool Tfrm_GridDesignSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_key && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Stopping the pending timer keeps the same search from running again when the pause
            // ends.
            m_timer->stop();
            Search();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfrm_GridDesignSearch::edtKeyChange()
{
    m_timer->start(); // restarts the pause
}

int Tfrm_GridDesignSearch::Search()
{
    if (!m_list)
        return -1;
    const QString key = m_key->text().trimmed();
    if (key.isEmpty())
        return -1;
    // With an empty combo, column 0 is searched.
    const int column = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : 0;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        if (item->text(column).contains(key, Qt::CaseInsensitive)) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            return row;
        }
    }
    return -1;
}

} // namespace orva
