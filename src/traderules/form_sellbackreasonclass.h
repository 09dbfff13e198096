#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// "退换原因分类": the tree of return reason classes (at most four levels). A branch is read
// when it is opened. "搜索" (or Enter in the search box) reloads the tree and opens the branch
// of every class whose name contains the text. "新建", "新建子类", "修改" and "删除" need rights
// 2516, 2517 and 2518. As a picker, double-clicking a class shows its path in the status line,
// keeps it as the choice and closes the window.
class TForm_SellBackReasonClass final : public QDialog
{
    Q_OBJECT
public:
    TForm_SellBackReasonClass(QWidget *owner, bool picker);

    // Loads the top classes (raises when the data service fails).
    void FormShow();

    // The class chosen by a double click in picker use.
    const std::string &ChosenClassID() const { return m_chosenId; }
    const std::string &ChosenClassName() const { return m_chosenName; }

    static constexpr int kRightAdd = 2516;
    static constexpr int kRightEdit = 2517;
    static constexpr int kRightDelete = 2518;

private:
    void LoadTop();
    void LoadChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const std::string &classId, const std::string &name);
    // Opens the branches down to the class and returns its item, null when it is not in the tree.
    QTreeWidgetItem *Reveal(const std::string &classId);
    std::string SelectedID() const;
    void ReloadKeeping(const std::string &classId);

    void btnSearchClick();
    void btnNewClick(bool child);
    void btnEditClick();
    void btnDeleteClick();
    void tvDoubleClicked(QTreeWidgetItem *item);
    // Runs an action, showing what it raises.
    template <typename Action> void Guarded(Action action);

    bool m_picker = false;
    std::string m_chosenId;
    std::string m_chosenName;
    QLineEdit *m_search = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
};

// Runs the tree modally as a picker under the owner.
void ShowSellBackReasonClassModal(QWidget *owner);

} // namespace orva
