#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace orva {

// Lets the user drag the chosen rows of a list onto a node of a tree (staff onto a department,
// units onto a class). The drag carries the rows' keys ("k1,k2,…") under a MIME type of the
// link's own; a drop on a tree node hands the node and the keys to the owner.
class TKeyDragLink final : public QObject
{
    Q_OBJECT
public:
    TKeyDragLink(QAbstractItemView *source, QTreeWidget *target, QString mimeType,
                 std::function<std::string()> chosenKeys,
                 std::function<void(QTreeWidgetItem *node, const std::string &keys)> dropped, QObject *parent);

    const QString &MimeType() const { return m_mimeType; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartDrag();

    QAbstractItemView *m_source;
    QTreeWidget *m_target;
    QString m_mimeType;
    std::function<std::string()> m_chosenKeys;
    std::function<void(QTreeWidgetItem *, const std::string &)> m_dropped;
    QWidget *m_sourceViewport = nullptr;
    QWidget *m_targetViewport = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace orva
