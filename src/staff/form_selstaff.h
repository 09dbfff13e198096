#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;
class QModelIndex;
class QTreeView;

namespace orva {

class TCommonListView;

// "选择员工": the staff still with the company (store accounts left out), searched by name,
// mnemonic code or job number. With check boxes several members may be ticked.
//
// The text handed back to the caller is the chosen members' StaffIDs joined by "," in list order
// ("3" for one member, "1,4,7" for several), "" when the user cancelled.
class TForm_selStaff final : public QDialog
{
    Q_OBJECT
public:
    TForm_selStaff(QWidget *owner, bool checkBoxes);
    ~TForm_selStaff() override;

    void FormShow();
    const std::string &SelectedIDs() const { return m_selected; }
    TCommonListView &List() { return *m_list; }

    static std::string PickerQuery(const std::string &keyword);

private:
    void LoadStaff();
    void btnOKClick();

    bool m_checkBoxes = false;
    std::string m_selected;
    QLineEdit *m_keyword = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

// Operation 18: runs the picker modally; the chosen ids as above.
std::string SelectStaffModal(QWidget *owner, bool checkBoxes);

} // namespace orva
