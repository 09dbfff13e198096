/*
 * Small builders shared by the warehouse editors: one fetches the selected list row or tells the
 * operator there is none, the other builds the confirm and cancel button row.
 */
#include "warehouse/formhelpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

namespace orva {

QTreeWidgetItem *CurrentItemOrTell(QTreeWidget *list, const std::string &action, QWidget *owner)
{
    QTreeWidgetItem *current = list->currentItem();
    // The message is shown and nullptr is still returned, so callers only need to test the result.
    if (!current)
        ShowMessage("请选择要" + action + "的条目！", "提示", MessageIcon::Information, owner);
    return current;
}

EditorButtons MakeEditorButtons(QWidget *owner, const char *confirmCaption, const char *confirmName)
{
    EditorButtons buttons;
    buttons.confirm = new QPushButton(QString::fromUtf8(confirmCaption), owner);
    buttons.confirm->setObjectName(confirmName);
    buttons.cancel = new QPushButton(QString::fromUtf8("取消[&C]"), owner);
    buttons.cancel->setObjectName("btnCancel");
    buttons.row = new QHBoxLayout;
    // The stretch goes in first so both buttons sit at the right edge.
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.confirm);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}

} // namespace orva
