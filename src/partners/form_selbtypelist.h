#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;
class QTreeView;

namespace orva {

class TCommonListView;

// "选择其它单位": the units in use (disabled ones left out), searched by name or mnemonic code.
// The text handed back is the chosen unit's bTypeID ("" when the user cancelled).
class TForm_selbTypeList final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_selbTypeList(QWidget *owner);
    ~TForm_selbTypeList() override;

    void FormShow();
    const std::string &SelectedID() const { return m_selected; }
    TCommonListView &List() { return *m_list; }

    static std::string PickerQuery(const std::string &keyword);

private:
    void LoadUnits();
    void btnOKClick();

    std::string m_selected;
    QLineEdit *m_keyword = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

// Operation 28: runs the picker modally; the chosen id as above.
std::string SelectBTypeListModal(QWidget *owner);

} // namespace orva
