#pragma once

#include "warehouse/form_warehousecheckselect.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace orva {

class TWarehouseMatchConditionBase;

// The editor of one condition row: shows the condition's values and writes what the user changed
// back into it. Controls are named after the row: edtValue<n>, btnSelect<n>, chkOnly<n>,
// cbbClassKind<n>, cbbCompare1_<n>/edtValue1_<n>/cbbCompare2_<n>/edtValue2_<n>.
class TWarehouseMatchConditionEditor : public QWidget
{
    Q_OBJECT
public:
    TWarehouseMatchConditionEditor(TWarehouseMatchConditionBase &condition, int row, QWidget *parent);
    virtual void ShowValues() = 0;
    virtual void StoreValues() = 0;

    // The editor of the condition's kind.
    static TWarehouseMatchConditionEditor *Create(TWarehouseMatchConditionBase &condition, int row, QWidget *parent);

protected:
    QString Name(const char *prefix) const;
    QLineEdit *ValueEdit(bool readOnly);
    QToolButton *SelectButton();
    QCheckBox *OnlyBox();

    TWarehouseMatchConditionBase &m_condition;
    int m_row;
};

// The countries of the area tree and the loader of the levels below (1 province … 4 street);
// the nodes of the last level have no children.
std::vector<CheckNode> CountryNodes();
TForm_WarehouseCheckSelect::ChildLoader AddressLoader(int levels);

} // namespace orva
