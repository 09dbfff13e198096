#pragma once

#include "logistics/selfsndaddresstemplate.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBoxEx;

// "新建自寄地址模板" / "编辑自寄地址模板": the transfer company (fixed once the template exists)
// and its transfer warehouse address. Province, city, district and street are chosen from the
// local address list, each filtered by the one above it. "保存[&S]" runs the checks in order and
// writes the template.
class TfrmSelfSndAddressTemplateEdit final : public QDialog
{
    Q_OBJECT
public:
    // billId 0 edits a new template; raises when the data cannot be read.
    TfrmSelfSndAddressTemplateEdit(QWidget *owner, long long billId);

    long long SavedID() const { return m_savedId; }
    SelfSndAddressTemplate Collect() const;

private:
    void Fill(const SelfSndAddressTemplate &item);
    // Refills a level's list for the chosen parent (0 for the provinces), keeping an empty choice.
    void LoadLevel(QComboBox *combo, const std::string &sql);
    void ProvinceChanged();
    void CityChanged();
    void TownChanged();
    void btnSaveClick();

    long long m_billId = 0;
    long long m_savedId = 0;
    TQmAdvancedDBComboBoxEx *m_logistic = nullptr;
    QLineEdit *m_linkman = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_tel = nullptr;
    QComboBox *m_province = nullptr;
    QComboBox *m_city = nullptr;
    QComboBox *m_town = nullptr;
    QComboBox *m_street = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_adr = nullptr;
};

} // namespace orva
