/*
 * Declares the warehouse edit dialog, which fills MasterDataEditDialog's CheckInput and SaveRecord
 * hooks from one WarehouseRecord built out of its fields.
 */
#pragma once

#include "host/app/masterdataeditdialog.h"
#include "host/app/masterdatastore.h"

// Forward declarations are enough because the class only holds pointers to these widgets.
class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace orva::host {

// Adds (warehouseId 0) or edits a warehouse of G_Cfg_WareHouseList: number, name, order,
// remark, disabled.
class WarehouseEditDialog final : public MasterDataEditDialog
{
    Q_OBJECT
public:
    WarehouseEditDialog(DataService &service, QWidget *owner, long long warehouseId);

protected:
    std::string CheckInput(QWidget *&focus) override;
    long long SaveRecord() override;

private:
    WarehouseRecord Record() const;

    long long m_warehouseId = 0;
    QLineEdit *edtWarehouseNo = nullptr;
    QLineEdit *edtWarehouseName = nullptr;
    QSpinBox *spnOrderPos = nullptr;
    QLineEdit *edtRemark = nullptr;
    QCheckBox *chkBlockUp = nullptr;
};

} // namespace orva::host
