/*
 * Edits one row of the partner logistics company table inside the shared master-data editor frame.
 * The constructor builds five fields and, when an existing key is given, fills them from
 * LoadLogisticCompany. The frame's save button then calls CheckInput and SaveRecord. Both read the
 * widgets through Record, so the check sees exactly what will be written, and SaveRecord keeps the
 * key the store returns.
 */
#include "host/app/logisticcompanyeditdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace orva::host {

// A positive logisticId selects the edit title and the load below. 0 or a negative value opens an
// empty editor whose Record carries that id, and the store inserts a new row for any id not above
// 0.
LogisticCompanyEditDialog::LogisticCompanyEditDialog(DataService &service, QWidget *owner, long long logisticId)
    : MasterDataEditDialog(service, owner, "Form_HostLogisticEdit",
                           logisticId > 0 ? QStringLiteral("修改物流公司") : QStringLiteral("新增物流公司")),
      m_logisticId(logisticId)
{
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    edtName->setMaxLength(100);
    edtLogisticCode = new QLineEdit(this);
    edtLogisticCode->setObjectName("edtLogisticCode");
    edtLogisticCode->setMaxLength(50);
    cbxLogisticType = new QComboBox(this);
    cbxLogisticType->setObjectName("cbxLogisticType");
    // Editable so that a type outside the three preset entries can be typed in; Record reads
    // currentText, not the index, so the typed text is what gets saved.
    cbxLogisticType->setEditable(true);
    cbxLogisticType->addItems({QStringLiteral("快递"), QStringLiteral("物流"), QStringLiteral("同城配送")});
    spnOrderPos = new QSpinBox(this);
    spnOrderPos->setObjectName("spnOrderPos");
    spnOrderPos->setRange(0, 999999);
    chkBlockUp = new QCheckBox(QStringLiteral("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");
    fields()->addRow(QStringLiteral("物流公司名称："), edtName);
    fields()->addRow(QStringLiteral("物流公司代码："), edtLogisticCode);
    fields()->addRow(QStringLiteral("类型："), cbxLogisticType);
    fields()->addRow(QStringLiteral("排序："), spnOrderPos);
    // An empty label puts the check box in the field column under the labelled rows.
    fields()->addRow(QString(), chkBlockUp);

    if (logisticId > 0) {
        // The store raises OrvaError when the row is gone, so the constructor does not complete
        // for a deleted company.
        const LogisticCompanyRecord company = LoadLogisticCompany(service, logisticId);
        edtName->setText(QString::fromStdString(company.name));
        edtLogisticCode->setText(QString::fromStdString(company.code));
        // On an editable combo box this shows a stored type even when it is none of the presets.
        cbxLogisticType->setCurrentText(QString::fromStdString(company.type));
        spnOrderPos->setValue(company.orderPos);
        chkBlockUp->setChecked(company.blockUp);
    }
}

LogisticCompanyRecord LogisticCompanyEditDialog::Record() const
{
    return {m_logisticId,
            edtName->text().toStdString(),
            edtLogisticCode->text().toStdString(),
            cbxLogisticType->currentText().toStdString(),
            spnOrderPos->value(),
            chkBlockUp->isChecked()};
}

std::string LogisticCompanyEditDialog::CheckInput(QWidget *&focus)
{
    // The store checks only the name, so the name field is the one focused for any problem it
    // reports.
    focus = edtName;
    return CheckLogisticCompany(service(), Record());
}

long long LogisticCompanyEditDialog::SaveRecord()
{
    // Keeping the returned key means a second save in the same dialog updates the inserted row
    // instead of inserting another.
    m_logisticId = SaveLogisticCompany(service(), Record());
    return m_logisticId;
}

} // namespace orva::host
