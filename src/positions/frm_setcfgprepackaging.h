#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

namespace orva {

// "预包装策略": a strategy's number, its position (of an active prepacking area of the
// warehouse), the review dates, the shops (none checked = all), the packaging it hands the
// orders, a remark and "停用". OK checks in order and saves.
class TFrm_SetCfgPrepackaging final : public QDialog
{
    Q_OBJECT
public:
    TFrm_SetCfgPrepackaging(QWidget *owner, long long warehouseId, long long strategyId);

    long long SavedID() const { return m_savedId; }

public slots:
    void btnOKClick();

private:
    long long m_strategyId = 0;
    long long m_savedId = 0;
    QLineEdit *edtPrePackagingNO = nullptr;
    QComboBox *cbbPosition = nullptr;
    QDateEdit *dtpBegin = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QListWidget *lstShop = nullptr;
    QComboBox *cbbPackage = nullptr;
    QLineEdit *edtRemark = nullptr;
    QCheckBox *chkBlockUp = nullptr;
};

} // namespace orva
