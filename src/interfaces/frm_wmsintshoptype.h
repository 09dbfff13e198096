#pragma once

#include <QDialog>

#include <string>

namespace orva {

class TQmAdvancedDBComboBox;

// "关联店铺类别": the shop types whose orders a warehouse-system library serves when one warehouse
// uses several libraries.
class Tfrm_WmsIntShopType : public QDialog
{
    Q_OBJECT
public:
    Tfrm_WmsIntShopType(QWidget *owner, const std::string &dllName, const std::string &dllDesc);

    void btnOkClick();

private:
    TQmAdvancedDBComboBox *cbbShopType = nullptr;
    std::string m_dllName;
    std::string m_dllDesc;
};

} // namespace orva
