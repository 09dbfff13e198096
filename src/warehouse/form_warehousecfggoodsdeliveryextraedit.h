#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace orva {

// One destination of a goods exception delivery (names; empty = any).
struct GoodsDeliveryAddress
{
    std::string country; // g_cfg_countrylist.Code1
    std::string countryName;
    std::string province, city, area;
};

// The goods exception delivery form: a goods item (number and specification) that this warehouse
// ships only to the listed destinations.
class TForm_WarehouseCfgGoodsDeliveryExtraEdit final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_WarehouseCfgGoodsDeliveryExtraEdit(QWidget *owner);

    long long templateId = 0;
    long long warehouseId = 0;
    long long gdid = 0; // the row being modified; 0 for a new one

    void FormShow();
    void btnSaveClick();
    void btnAddressClick();
    long long SavedGDID() const { return m_saved; }

    // "中国-浙江省-杭州市" per destination, joined by ",".
    static std::string AddressText(const std::vector<GoodsDeliveryAddress> &addresses);

private:
    void ShowAddresses();

    long long m_saved = 0;
    std::vector<GoodsDeliveryAddress> m_addresses;
    std::string m_oldGoodsText;
    QLineEdit *edtGoodsNo = nullptr;
    QLineEdit *edtGoodsName = nullptr;
    QLineEdit *edtSpecName = nullptr;
    QLineEdit *edtAddrDesc = nullptr;
};

} // namespace orva
