#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orva {

// "编辑库区": an area of a warehouse, new (areaId 0) or stored. On OK the checks run in order;
// after a save the host's area cache is read again ("缓存异常！" when that fails; the area is
// saved all the same) and the dialog closes accepted.
class TFrm_WarehouseAreaEdit final : public QDialog
{
    Q_OBJECT
public:
    TFrm_WarehouseAreaEdit(QWidget *owner, long long warehouseId, long long areaId);

    long long SavedID() const { return m_savedId; }

public slots:
    void btnOKClick();

private:
    long long m_warehouseId = 0;
    long long m_areaId = 0;
    long long m_savedId = 0;
    QLineEdit *edtWareHouse = nullptr;
    QLineEdit *edtWAreaNO = nullptr;
    QLineEdit *edtWAreaName = nullptr;
    QComboBox *cbbWAreaType = nullptr;
    QSpinBox *spnOrderPos = nullptr;
    QLineEdit *edtRemark = nullptr;
    QCheckBox *chkBlockup = nullptr;
};

} // namespace orva
