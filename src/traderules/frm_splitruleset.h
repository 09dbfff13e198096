#pragma once

#include "traderules/splitrulestore.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace orva {

class TRulePage;

// "新增拆单策略" / "修改拆单策略": a name and one split plan chosen and edited on the rule page of
// 'sys_rule_split_tradechk', with the plan's hint under it. "保存[&S]" checks in order and
// writes the rule with its goods groups in one batch.
class TFrm_SplitRuleSet final : public QDialog
{
    Q_OBJECT
public:
    // recId 0: a new rule.
    TFrm_SplitRuleSet(QWidget *owner, long long recId);

    TRulePage &Page() const { return *m_page; }
    long long SavedID() const { return m_savedId; }

    void btnSaveClick();

private:
    void ShowHint(const std::string &key);

    long long m_recId;
    long long m_savedId = 0;
    QLineEdit *edtRuleName = nullptr;
    TRulePage *m_page = nullptr;
    QLabel *lblHint = nullptr;
};

} // namespace orva
