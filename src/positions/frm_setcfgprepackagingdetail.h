#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orva {

// "预包装策略明细": a goods item (by number, with its specification) or a combination ("组合装")
// and its quantity for a new detail (recId 0); for a stored detail only the quantity changes.
// Each save writes the detail and the strategy's content key together.
class TFrm_SetCfgPrepackagingDetail final : public QDialog
{
    Q_OBJECT
public:
    TFrm_SetCfgPrepackagingDetail(QWidget *owner, long long strategyId, long long recId);

public slots:
    void btnOKClick();
    void LoadSpecs();

private:
    long long m_strategyId = 0;
    long long m_recId = 0;
    QLineEdit *edtGoodsNO = nullptr;
    QCheckBox *chkFit = nullptr;
    QComboBox *cbbSpec = nullptr;
    QLineEdit *edtGoodsCount = nullptr;
};

} // namespace orva
