#pragma once

#include "host/app/masterdataeditdialog.h"
#include "host/app/masterdatastore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orva::host {

// Adds (shopId 0) or edits a shop of G_Cfg_ShopList: name, platform, order, remark, disabled.
class ShopEditDialog final : public MasterDataEditDialog
{
    Q_OBJECT
public:
    ShopEditDialog(DataService &service, QWidget *owner, long long shopId);

protected:
    std::string CheckInput(QWidget *&focus) override;
    long long SaveRecord() override;

private:
    ShopRecord Record() const;

    long long m_shopId = 0;
    QLineEdit *edtShopName = nullptr;
    QComboBox *cbbShopType = nullptr;
    QSpinBox *spnOrderPos = nullptr;
    QLineEdit *edtRemark = nullptr;
    QCheckBox *chkBlockUp = nullptr;
};

} // namespace orva::host
