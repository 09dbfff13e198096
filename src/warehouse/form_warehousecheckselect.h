#pragma once

#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// One entry of a check list or check tree.
struct CheckNode
{
    std::string key;
    std::string text;
    bool hasChildren = false;
    // An entry shown only to lead to the entries below it (outside the operator's rights) has no
    // check box and is never part of the result.
    bool selectable = true;
};

// The check drop-down of the condition editors: a tree of checkable entries whose children are
// loaded when a node is expanded (or all at once for a flat list). The result is the path from
// the root of every checked entry whose parent is not checked itself.
class TForm_WarehouseCheckSelect final : public QDialog
{
    Q_OBJECT
public:
    using ChildLoader = std::function<std::vector<CheckNode>(const std::vector<CheckNode> &path)>;

    TForm_WarehouseCheckSelect(QWidget *owner, const QString &caption, const std::vector<CheckNode> &roots,
                               ChildLoader loader = {});

    // Checks the entry at this path of keys, loading the branches on the way.
    void CheckPath(const std::vector<std::string> &keys);
    std::vector<std::vector<CheckNode>> CheckedPaths() const;
    QTreeWidget *Tree() const { return m_tree; }
    // Finds an entry by its path of keys, loading branches on the way; null when absent.
    QTreeWidgetItem *ItemAt(const std::vector<std::string> &keys);

private:
    void tvItemsExpanded(QTreeWidgetItem *item);
    void LoadChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *MakeItem(const CheckNode &node);
    std::vector<CheckNode> PathOf(const QTreeWidgetItem *item) const;
    void Collect(QTreeWidgetItem *item, std::vector<std::vector<CheckNode>> &out) const;

    QTreeWidget *m_tree = nullptr;
    ChildLoader m_loader;
};

} // namespace orva
