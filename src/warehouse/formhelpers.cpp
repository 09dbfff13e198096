#include "warehouse/formhelpers.h"

#include <QTreeWidget>

namespace orva {

QTreeWidgetItem *CurrentItemOrTell(QTreeWidget *list, const std::string &action, QWidget *owner)
{
    QTreeWidgetItem *current = list->currentItem();
    if (!current)
        ShowMessage("请选择要" + action + "的条目！", "提示", MessageIcon::Information, owner);
    return current;
}

} // namespace orva
