#pragma once

#include "host/app/masterdataeditdialog.h"
#include "host/app/masterdatastore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace orva::host {

// Adds (goodsId 0) or edits a goods item of G_Goods_GoodsList with its specifications
// (G_Goods_GoodsSpec): one row per specification — name, code, bar code, disabled. Goods with
// at least one specification are multi-specification goods. Specifications are disabled, never
// removed: orders and rules keep their ids.
class GoodsEditDialog final : public MasterDataEditDialog
{
    Q_OBJECT
public:
    GoodsEditDialog(DataService &service, QWidget *owner, long long goodsId);

    void btnAddSpecClick();

protected:
    std::string CheckInput(QWidget *&focus) override;
    long long SaveRecord() override;

private:
    GoodsRecord Record() const;
    void AddSpecRow(const SpecRecord &spec);

    long long m_goodsId = 0;
    QLineEdit *edtGoodsNo = nullptr;
    QLineEdit *edtGoodsName = nullptr;
    QComboBox *cbbClass = nullptr;
    QLineEdit *edtGoodsSpec = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtBarCode = nullptr;
    QCheckBox *chkBlockUp = nullptr;
    QTableWidget *tbSpecs = nullptr;
};

} // namespace orva::host
