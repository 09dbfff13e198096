#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

namespace orva {

// "请选择您的当前位置信息": the operator's own province, city and district from the national
// address list and a free address text, kept in the local settings file (section Position).
class TFrmSndMapMyPosition final : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSndMapMyPosition(QWidget *owner);

    // The settings file: "SndMap.ini" in the host's folder.
    static std::string SettingsFile();

private:
    void FillProvinces();
    void FillCities();
    void FillAreas();
    void btnOKClick();

    QComboBox *m_province = nullptr;
    QComboBox *m_city = nullptr;
    QComboBox *m_area = nullptr;
    QLineEdit *m_address = nullptr;
};

} // namespace orva
