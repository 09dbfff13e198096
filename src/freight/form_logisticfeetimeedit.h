#pragma once

#include "freight/feerulestore.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;

namespace orva {

// "修改物流资费生效时间": the new effective period of the fee (or supplementary) rules of the
// selected areas chosen by company, weight range and current period.
class TForm_LogisticFeeTimeEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_LogisticFeeTimeEdit(QWidget *owner, FeeRuleKind kind, std::vector<long long> areaIds);

private:
    void cbbLogisticChange();
    void btnSaveClick();

    FeeRuleKind m_kind;
    std::vector<long long> m_areaIds;
    QComboBox *m_logistic = nullptr;
    QComboBox *m_range = nullptr;
    QCheckBox *m_anyPeriod = nullptr;
};

} // namespace orva
