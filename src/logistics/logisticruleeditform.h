#pragma once

#include "logistics/logisticrule.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBoxEx;

// The editor both company-matching rule kinds share: name, the matched text (recommended courier,
// or service tags and items), shops and warehouses (multiple choice), the company to use,
// priority (digits), remark and the stop flag. "保存" runs the checks in order, stops at the first
// failure with its message and the field focused, else writes the rule with its scope rows and log.
class TLogisticRuleEditForm : public QDialog
{
    Q_OBJECT
public:
    // id 0 edits a new rule; raises when the choices or the rule cannot be read.
    TLogisticRuleEditForm(QWidget *owner, const LogisticRuleKind &kind, long long id);

    long long SavedID() const { return m_savedId; }
    LogisticRule Collect() const;

private:
    void LoadChoices();
    void Fill(const LogisticRule &rule);
    void btnSaveClick();

    const LogisticRuleKind &m_kind;
    std::optional<LogisticRule> m_before;
    long long m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_keyWords = nullptr;
    TQmAdvancedDBComboBoxEx *m_service = nullptr;
    TQmAdvancedDBComboBoxEx *m_serviceItems = nullptr;
    TQmAdvancedDBComboBoxEx *m_shops = nullptr;
    TQmAdvancedDBComboBoxEx *m_warehouses = nullptr;
    TQmAdvancedDBComboBoxEx *m_logistic = nullptr;
    QLineEdit *m_pri = nullptr;
    QLineEdit *m_remark = nullptr;
    QCheckBox *m_blockUp = nullptr;
};

} // namespace orva
