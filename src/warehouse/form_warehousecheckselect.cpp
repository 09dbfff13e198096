/*
 * Builds a check tree from root CheckNodes and fills branches on demand through the ChildLoader.
 * Each item carries its key and a flag telling whether its children have been fetched. Expanding
 * an item, or walking a key path with ItemAt or CheckPath, goes through LoadChildren. LoadChildren
 * hands the loader the path from the root and adds what it returns. CheckedPaths walks the tree
 * but stops descending at the first checked entry of each branch.
 */
#include "warehouse/form_warehousecheckselect.h"

#include "warehouse/formhelpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

namespace {
// Item data roles: the node's key, and whether the item's children were already asked of the
// loader.
constexpr int KeyRole = Qt::UserRole;
constexpr int LoadedRole = Qt::UserRole + 1;
} // namespace

TForm_WarehouseCheckSelect::TForm_WarehouseCheckSelect(QWidget *owner, const QString &caption,
                                                       const std::vector<CheckNode> &roots, ChildLoader loader)
    : QDialog(owner), m_loader(std::move(loader))
{
    setObjectName("TForm_WarehouseCheckSelect");
    setWindowTitle(caption);
    resize(360, 420);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("tvItems");
    m_tree->setHeaderHidden(true);
    for (const CheckNode &node : roots)
        m_tree->addTopLevelItem(MakeItem(node));
    connect(m_tree, &QTreeWidget::itemExpanded, this, &TForm_WarehouseCheckSelect::tvItemsExpanded);

    const EditorButtons buttons = MakeEditorButtons(this, "确定[&O]", "btnOK");
    connect(buttons.confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(buttons.row);
}

QTreeWidgetItem *TForm_WarehouseCheckSelect::MakeItem(const CheckNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList{QString::fromStdString(node.text)});
    item->setData(0, KeyRole, QString::fromStdString(node.key));
    if (node.selectable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    } else {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    // With no loader, the item counts as loaded at once, so expanding it never calls an empty
    // function. With a loader, the arrow shows before any child exists, so the user can open the
    // branch.
    if (node.hasChildren && m_loader) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        item->setData(0, LoadedRole, false);
    } else {
        item->setData(0, LoadedRole, true);
    }
    return item;
}

void TForm_WarehouseCheckSelect::tvItemsExpanded(QTreeWidgetItem *item)
{
    LoadChildren(item);
}

void TForm_WarehouseCheckSelect::LoadChildren(QTreeWidgetItem *item)
{
    if (item->data(0, LoadedRole).toBool())
        return;
    // The flag is set before the loader runs, so this item's children are never asked for a second
    // time, even if the loader throws.
    item->setData(0, LoadedRole, true);
    const std::vector<CheckNode> children = m_loader(PathOf(item));
    for (const CheckNode &node : children)
        item->addChild(MakeItem(node));
    // An item the loader returns nothing for loses its expand arrow.
    if (children.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

std::vector<CheckNode> TForm_WarehouseCheckSelect::PathOf(const QTreeWidgetItem *item) const
{
    std::vector<CheckNode> path;
    // Walks up to the root and inserts at the front, so the path runs root first. Each node
    // carries only key and text, with hasChildren false and selectable left at its default.
    for (const QTreeWidgetItem *at = item; at; at = at->parent())
        path.insert(path.begin(), CheckNode{at->data(0, KeyRole).toString().toStdString(), at->text(0).toStdString(), false});
    return path;
}

QTreeWidgetItem *TForm_WarehouseCheckSelect::ItemAt(const std::vector<std::string> &keys)
{
    QTreeWidgetItem *found = nullptr;
    for (std::size_t depth = 0; depth < keys.size(); ++depth) {
        const QString key = QString::fromStdString(keys[depth]);
        QTreeWidgetItem *next = nullptr;
        // Depth 0 searches the top-level items. Each deeper step searches the children of the
        // entry matched one level up.
        const int count = found ? found->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = found ? found->child(i) : m_tree->topLevelItem(i);
            // Stored area values keep names below the country: a key or a text finds the entry.
            if (candidate->data(0, KeyRole).toString() == key || candidate->text(0) == key)
                next = candidate;
        }
        // A key matching nothing at any depth ends the search with null.
        if (!next)
            return nullptr;
        // Only entries passed through are expanded for data, not the last one. For example, keys
        // {A, B} load A's children to find B, but B's own children stay unloaded.
        if (depth + 1 < keys.size())
            LoadChildren(next);
        found = next;
    }
    return found;
}

void TForm_WarehouseCheckSelect::CheckPath(const std::vector<std::string> &keys)
{
    QTreeWidgetItem *item = ItemAt(keys);
    // A path that is not found, or an entry without a check box, is left alone without an error.
    if (item && (item->flags() & Qt::ItemIsUserCheckable))
        item->setCheckState(0, Qt::Checked);
}

void TForm_WarehouseCheckSelect::Collect(QTreeWidgetItem *item, std::vector<std::vector<CheckNode>> &out) const
{
    // A checked entry adds its own path and returns, so its descendants are not reported even when
    // they are checked too.
    if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked) {
        out.push_back(PathOf(item));
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        Collect(item->child(i), out);
}

std::vector<std::vector<CheckNode>> TForm_WarehouseCheckSelect::CheckedPaths() const
{
    std::vector<std::vector<CheckNode>> out;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        Collect(m_tree->topLevelItem(i), out);
    return out;
}

} // namespace orva
