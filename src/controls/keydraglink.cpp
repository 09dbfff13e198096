/*
 * Turns drag and drop between a list view and a tree into key handoffs, using event filters on
 * both viewports. On the source, a left press followed by a move of at least the platform drag
 * distance starts a drag. That drag carries the string from chosenKeys under the link's MIME type.
 * On the target, drag enter and move are accepted only for that type, and a drop passes the tree
 * item under the cursor and the key string to the dropped callback.
 */
#include "controls/keydraglink.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

namespace orva {

TKeyDragLink::TKeyDragLink(QAbstractItemView *source, QTreeWidget *target, QString mimeType,
                           std::function<std::string()> chosenKeys,
                           std::function<void(QTreeWidgetItem *, const std::string &)> dropped, QObject *parent)
    : QObject(parent), m_source(source), m_target(target), m_mimeType(std::move(mimeType)),
      m_chosenKeys(std::move(chosenKeys)), m_dropped(std::move(dropped))
{
    // The viewports are kept: events still arrive while the views are being destroyed, when the
    // views can no longer be asked for them.
    m_sourceViewport = m_source->viewport();
    m_targetViewport = m_target->viewport();
    m_sourceViewport->installEventFilter(this);
    // Drag events reach the viewport, which is where the filter watches for them, so the viewport
    // must accept drops as well as the tree.
    m_target->setAcceptDrops(true);
    m_targetViewport->setAcceptDrops(true);
    m_targetViewport->installEventFilter(this);
}

bool TKeyDragLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sourceViewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Any other button clears the flag, so only a left press can start a drag.
            m_pressed = mouse->button() == Qt::LeftButton;
            m_pressAt = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseMove && m_pressed) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Manhattan distance: with a drag distance of 10, moving 6 right and 4 down gives 10
            // and starts the drag.
            if ((mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                // The flag is cleared first, so moves after this drag need a new press before
                // another drag can start; returning true keeps the view from also acting on this
                // move.
                m_pressed = false;
                StartDrag();
                return true;
            }
        }
        return false;
    }
    if (watched == m_targetViewport) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData() && drag->mimeData()->hasFormat(m_mimeType))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true keeps the tree's own drag handling from seeing these events.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // Drops of other formats go on to the tree's own handling.
            if (!drop->mimeData() || !drop->mimeData()->hasFormat(m_mimeType))
                return false;
            drop->acceptProposedAction();
            const std::string keys = drop->mimeData()->data(m_mimeType).toStdString();
            // itemAt gives null when the drop lands outside any node, and the callback receives
            // that null.
            m_dropped(m_target->itemAt(drop->position().toPoint()), keys);
            return true;
        }
        default:
            return false;
        }
    }
    return false;
}

void TKeyDragLink::StartDrag()
{
    const std::string keys = m_chosenKeys();
    // With nothing chosen no drag starts, and the gesture ends because the press flag is already
    // cleared.
    if (keys.empty())
        return;
    auto *mime = new QMimeData;
    mime->setData(m_mimeType, QByteArray::fromStdString(keys));
    // exec blocks until the drop or cancel, and only a move action is offered.
    auto *drag = new QDrag(m_source);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

} // namespace orva
