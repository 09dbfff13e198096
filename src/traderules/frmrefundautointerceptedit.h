#pragma once

#include "traderules/refundinterceptrule.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace orva {

class TQmAdvancedDBComboBox;

// "策略编辑": one refund auto-intercept strategy. A new strategy (id 0) proposes the priority
// above the highest; a stored one shows its values and lists. "保存" runs the checks in their
// order (the first problem is shown and its control focused) and writes the strategy, its id lists
// and its log rows in one batch.
class TfrmRefundAutoInterceptEdit final : public QDialog
{
    Q_OBJECT
public:
    TfrmRefundAutoInterceptEdit(QWidget *owner, long long recId);

    // Fills the choices and the strategy (raises when the data service fails or the strategy is gone).
    void FormShow();

    // The RecID written by the last successful save, 0 before.
    long long SavedRecID() const { return m_savedId; }

    // The strategy as the controls hold it.
    RefundInterceptRule Collect() const;

    static int LogisticCheckLimit(); // "RefundAutoInterceptMax", within what the box allows

private:
    void Show(const RefundInterceptRule &rule);
    void UpdateEnabled();
    void btnSaveClick();
    void FocusControl(const std::string &name);

    long long m_recId = 0;
    long long m_savedId = 0;
    std::optional<RefundInterceptRule> m_before;

    QLineEdit *edtRuleName = nullptr;
    QLineEdit *edtPri = nullptr;
    QLineEdit *edtRemark = nullptr;
    QCheckBox *chkBlockUp = nullptr;
    TQmAdvancedDBComboBox *cbbLogistic = nullptr;
    TQmAdvancedDBComboBox *cbbRefundStatus = nullptr;
    TQmAdvancedDBComboBox *cbbWarehouse = nullptr;
    TQmAdvancedDBComboBox *cbbShop = nullptr;
    QCheckBox *chkRefundMoney = nullptr;
    QRadioButton *rbMoneyRange = nullptr;
    QRadioButton *rbMoneyFormula = nullptr;
    QLineEdit *edtLowMoney = nullptr;
    QLineEdit *edtUpperMoney = nullptr;
    QComboBox *cbbRuleSymbol = nullptr;
    QComboBox *cbbOperateSymbol = nullptr;
    QLineEdit *edtRuleMoney = nullptr;
    QCheckBox *chkAutoIntercept = nullptr;
    QComboBox *cbbInterceptType = nullptr;
    QComboBox *cbbInterceptReason = nullptr;
    QCheckBox *chkAddFlag = nullptr;
    TQmAdvancedDBComboBox *cbbFlag = nullptr;
    QCheckBox *chkMergeAllRefund = nullptr;
};

// Runs the editor modally; the saved RecID, or nullopt when nothing was saved.
std::optional<long long> EditRefundAutoIntercept(QWidget *owner, long long recId);

} // namespace orva
