#pragma once

#include "logistics/insurevaluerule.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace orva {

class TQmAdvancedDBComboBoxEx;

// "策略编辑": one insured-value rule. " 策略信息 " (name, priority, remark, when it applies, stop
// flag), " 策略条件 " (goods total and receivable ranges, companies, goods flags, the province and
// city tree of the local address list, brands) and " 声明价值 " (a percentage of the goods total or
// of the receivable, or a fixed value). "保存" runs the checks in order and writes the rule with
// its address rows and log in one batch.
class Tfrm_InsureValueEdit final : public QDialog
{
    Q_OBJECT
public:
    // id 0 edits a new rule, its priority proposed; raises when the data cannot be read.
    Tfrm_InsureValueEdit(QWidget *owner, long long id);

    long long SavedID() const { return m_savedId; }
    InsureValueRule Collect() const;
    // Ticks the destinations ("广东省" ticks the province whole, "浙江省/杭州市" one city).
    void SetAddresses(const std::vector<std::string> &addresses);

private:
    void LoadChoices();
    void LoadAddressTree();
    void Fill(const InsureValueRule &rule);
    void TypeChanged();
    void btnSaveClick();

    std::optional<InsureValueRule> m_before;
    long long m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_pri = nullptr;
    QLineEdit *m_remark = nullptr;
    QCheckBox *m_stepNew = nullptr;
    QCheckBox *m_stepReview = nullptr;
    QCheckBox *m_blockUp = nullptr;
    QLineEdit *m_lowGoods = nullptr;
    QLineEdit *m_upGoods = nullptr;
    QLineEdit *m_lowAll = nullptr;
    QLineEdit *m_upAll = nullptr;
    TQmAdvancedDBComboBoxEx *m_logistic = nullptr;
    TQmAdvancedDBComboBoxEx *m_flags = nullptr;
    TQmAdvancedDBComboBoxEx *m_brands = nullptr;
    QTreeWidget *m_address = nullptr;
    QRadioButton *m_byGoods = nullptr;
    QRadioButton *m_byAll = nullptr;
    QRadioButton *m_fixed = nullptr;
    QLineEdit *m_value = nullptr;
    QLabel *m_percent = nullptr;
};

} // namespace orva
