#pragma once

#include "listview/rightmenuentry.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace orva {

// "右键菜单配置": chooses and orders the entries of a form's right-click menu for the operator.
// " 备用菜单 " (lvAlternateMenu) offers the entries not chosen (a separator "分割线" always: it may
// be added any number of times); " 常用菜单 " (lvActiveMenu) holds the chosen ones in order, each with
// its sub-entries under it. An entry the menu needs (NeedMenu) cannot be removed. "恢复默认配置" puts
// the default entries back; "确定[&O]" saves the choice as one batch and the lists showing the
// menu build it again.
class TForm_RightMenuDesign final : public QDialog
{
    Q_OBJECT

public:
    TForm_RightMenuDesign(QWidget *owner, const std::string &formName, const std::string &popupMenu);

    const std::vector<TRightMenuEntry> &ActiveEntries() const { return m_active; }

public slots:
    void btnAddClick();
    void btnRemoveClick();
    void btnUpClick();
    void btnDownClick();
    void btnDefaultClick();
    void btnOKClick();

private:
    void ShowLists();
    int SelectedIndex(QTreeWidget *list) const; // the top entry of the selection, -1 when none
    void SelectActive(int index);
    bool IsChosen(const TRightMenuEntry &entry) const;

    std::string m_formName;
    std::string m_popupMenu;
    std::vector<TRightMenuEntry> m_offered; // every entry of the form's menu
    std::vector<TRightMenuEntry> m_active;
    std::vector<int> m_alternate;           // indexes into m_offered shown in lvAlternateMenu
    QTreeWidget *lvAlternateMenu = nullptr;
    QTreeWidget *lvActiveMenu = nullptr;
};

// Runs the designer modally; true when the choice was saved.
bool ShowRightMenuDesign(QWidget *owner, const std::string &formName, const std::string &popupMenu);

} // namespace orva
