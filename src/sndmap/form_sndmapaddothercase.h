#pragma once

#include "sndmap/sndrulestore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orva {

// "物流补充策略" / "物流国际补充策略": one send rule. The international form picks the country from
// the country list ("…" beside the field) or takes a code or name typed in. The save runs the
// checks in their order and writes the rule and its log row in one batch.
class TForm_SndMapaddothercase final : public QDialog
{
    Q_OBJECT
public:
    TForm_SndMapaddothercase(QWidget *owner, const SndRule &rule);

    long long SavedID() const { return m_rule.recId; }

private:
    void btnCountryClick();
    void btnSaveClick();

    SndRule m_rule;
    QLineEdit *m_adr = nullptr;
    QComboBox *m_company = nullptr;
    QLineEdit *m_area = nullptr;
    QLineEdit *m_remark = nullptr;
    QLineEdit *m_pri = nullptr;
};

// The country chooser: the countries with a two-letter code in the columns "中文名", "英文名",
// "2位代码", "3位代码", "数字码"; the chosen row's code, or "" when cancelled.
std::string SelectCountry(QWidget *owner);

} // namespace orva
