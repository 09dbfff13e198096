/*
 * Edits or adds one G_Cfg_WareHouseList warehouse on top of MasterDataEditDialog. The fields are
 * laid out, filled from LoadWarehouse when warehouseId is positive, and gathered by Record into
 * the WarehouseRecord that both CheckWarehouse and SaveWarehouse take.
 */
#include "host/app/warehouseeditdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace orva::host {

WarehouseEditDialog::WarehouseEditDialog(DataService &service, QWidget *owner, long long warehouseId)
    : MasterDataEditDialog(service, owner, "Form_HostWarehouseEdit",
                           warehouseId > 0 ? QStringLiteral("修改仓库") : QStringLiteral("新增仓库")),
      m_warehouseId(warehouseId)
{
    edtWarehouseNo = new QLineEdit(this);
    edtWarehouseNo->setObjectName("edtWarehouseNo");
    edtWarehouseNo->setMaxLength(50);
    edtWarehouseName = new QLineEdit(this);
    edtWarehouseName->setObjectName("edtWarehouseName");
    edtWarehouseName->setMaxLength(100);
    spnOrderPos = new QSpinBox(this);
    spnOrderPos->setObjectName("spnOrderPos");
    spnOrderPos->setRange(0, 999999);
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName("edtRemark");
    edtRemark->setMaxLength(200);
    chkBlockUp = new QCheckBox(QStringLiteral("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");
    fields()->addRow(QStringLiteral("仓库编号："), edtWarehouseNo);
    fields()->addRow(QStringLiteral("仓库名称："), edtWarehouseName);
    fields()->addRow(QStringLiteral("排序："), spnOrderPos);
    fields()->addRow(QStringLiteral("备注："), edtRemark);
    fields()->addRow(QString(), chkBlockUp);

    // A zero or negative ID leaves the fields empty, the order at 0 and the box unchecked, as for
    // a new warehouse.
    if (warehouseId > 0) {
        const WarehouseRecord warehouse = LoadWarehouse(service, warehouseId);
        edtWarehouseNo->setText(QString::fromStdString(warehouse.number));
        edtWarehouseName->setText(QString::fromStdString(warehouse.name));
        spnOrderPos->setValue(warehouse.orderPos);
        edtRemark->setText(QString::fromStdString(warehouse.remark));
        chkBlockUp->setChecked(warehouse.blockUp);
    }
}

WarehouseRecord WarehouseEditDialog::Record() const
{
    // The field order follows WarehouseRecord's members: id, number, name, remark, order,
    // disabled.
    return {m_warehouseId,
            edtWarehouseNo->text().toStdString(),
            edtWarehouseName->text().toStdString(),
            edtRemark->text().toStdString(),
            spnOrderPos->value(),
            chkBlockUp->isChecked()};
}

std::string WarehouseEditDialog::CheckInput(QWidget *&focus)
{
    const std::string problem = CheckWarehouse(service(), Record());
    // Only the duplicate-number message sends focus to the number field; every other message, or
    // none, focuses the name.
    focus = problem == "仓库编号已经存在！" ? edtWarehouseNo : edtWarehouseName;
    return problem;
}

long long WarehouseEditDialog::SaveRecord()
{
    // The saved ID replaces m_warehouseId, so any later Record call carries it.
    m_warehouseId = SaveWarehouse(service(), Record());
    return m_warehouseId;
}

} // namespace orva::host
