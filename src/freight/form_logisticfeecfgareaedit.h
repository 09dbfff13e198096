#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orva {

// "编辑[物流资费-州省]" (a province and its cities) or "编辑[物流资费-国家]" (a country): one area
// of a template (areaId 0 = a new one).
class TForm_LogisticFeeCfgAreaEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_LogisticFeeCfgAreaEdit(QWidget *owner, long long templateId, long long areaId, bool foreign);

    long long SavedID() const { return m_savedId; }

private:
    void btnSaveClick();

    long long m_templateId = 0;
    long long m_areaId = 0;
    bool m_foreign = false;
    long long m_savedId = 0;
    QComboBox *m_province = nullptr;
    QLineEdit *m_cities = nullptr;
    QLineEdit *m_country = nullptr;
};

} // namespace orva
