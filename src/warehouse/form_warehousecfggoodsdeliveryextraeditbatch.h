#pragma once

#include "warehouse/form_warehousecfggoodsdeliveryextraedit.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;

namespace orva {

// Gives several goods exception deliveries of one warehouse the same destinations.
class TForm_WarehouseCfgGoodsDeliveryExtraEditBatch final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_WarehouseCfgGoodsDeliveryExtraEditBatch(QWidget *owner);

    long long templateId = 0;
    long long warehouseId = 0;
    std::vector<long long> gdids;
    std::string goodsText; // the goods of the rows, for the log

    void btnAddressClick();
    void btnSaveClick();

private:
    std::vector<GoodsDeliveryAddress> m_addresses;
    QLineEdit *edtAddrDesc = nullptr;
};

} // namespace orva
