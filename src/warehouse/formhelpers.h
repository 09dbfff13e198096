#pragma once

#include "ui/interaction.h"

#include <QDialog>

#include <exception>
#include <string>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace orva {

// The row the operator is on in `list`; with none, tells them "请选择要<action>的条目！"
// (e.g. action "修改" or "删除") over `owner` and returns nullptr.
QTreeWidgetItem *CurrentItemOrTell(QTreeWidget *list, const std::string &action, QWidget *owner);

// The right-aligned button row at the foot of an editor: the confirm button (caption and object
// name given) and "取消[&C]" named btnCancel. The caller connects the handlers.
struct EditorButtons
{
    QPushButton *confirm = nullptr;
    QPushButton *cancel = nullptr;
    QHBoxLayout *row = nullptr;
};
EditorButtons MakeEditorButtons(QWidget *owner, const char *confirmCaption, const char *confirmName);

// Prepares an editor already given its fields (FormShow) and runs it modally.
// A failure while preparing is shown over `owner` and the editor is not run.
// True when the operator confirmed the editor, so the caller reloads its list.
template <typename Form>
bool ShowEditor(Form &form, QWidget *owner)
{
    try {
        form.FormShow();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, owner);
        return false;
    }
    return ActiveInteraction().RunModal(form) == QDialog::Accepted;
}

} // namespace orva
