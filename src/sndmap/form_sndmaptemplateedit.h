#pragma once

#include "sndmap/sndmaptemplatestore.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orva {

// "物流匹配-模板编辑": name, remark, order and the warehouses and shops the template serves.
// Offered are the enabled warehouses ("0=空仓库" for orders without one) and shops that no other
// template already covers for every shop, plus those the template holds. The save runs the
// checks in their order, then the server function; the form closes accepted.
class TForm_SndMapTemplateEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_SndMapTemplateEdit(QWidget *owner, const SndMapTemplate &t);

    long long SavedID() const { return m_template.id; }

private:
    void FillWarehouses();
    void FillShops();
    std::string Ticked(QListWidget *list) const;
    void btnSaveClick();

    SndMapTemplate m_template;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_remark = nullptr;
    QLineEdit *m_orderPos = nullptr;
    QListWidget *m_warehouses = nullptr;
    QListWidget *m_shops = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace orva
