#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace orva {

// "物流资费-模板编辑": name, the warehouses using the template (none for the default template),
// display order and remark of one template (0 = a new one).
class TForm_LogisticFeeWareHouseEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_LogisticFeeWareHouseEdit(QWidget *owner, long long templateId);

    long long SavedID() const { return m_savedId; }

private:
    void btnSaveClick();

    long long m_templateId = 0;
    long long m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QListWidget *m_warehouses = nullptr;
    QLineEdit *m_orderPos = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace orva
