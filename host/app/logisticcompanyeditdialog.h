/*
 * Declares the logistics company editor, a MasterDataEditDialog that owns five field widgets and
 * the company key and answers the frame's check and save hooks from a LogisticCompanyRecord built
 * from those widgets.
 */
#pragma once

#include "host/app/logisticcompanystore.h"
#include "host/app/masterdataeditdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orva::host {

// Adds (logisticId 0) or edits a partner logistics company: name, code, type, order, disabled.
class LogisticCompanyEditDialog final : public MasterDataEditDialog
{
    Q_OBJECT
public:
    LogisticCompanyEditDialog(DataService &service, QWidget *owner, long long logisticId);

protected:
    std::string CheckInput(QWidget *&focus) override;
    long long SaveRecord() override;

private:
    LogisticCompanyRecord Record() const;

    // 0 until a new company is saved, then the key SaveLogisticCompany returned.
    long long m_logisticId = 0;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtLogisticCode = nullptr;
    QComboBox *cbxLogisticType = nullptr;
    QSpinBox *spnOrderPos = nullptr;
    QCheckBox *chkBlockUp = nullptr;
};

} // namespace orva::host
