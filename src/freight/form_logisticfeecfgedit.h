#pragma once

#include "freight/feerulestore.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLineEdit;

namespace orva {

// What the rule editor does.
enum class FeeEditMode { New, Edit, BatchModify, BatchDelete };

// "物流资费": a new fee or supplementary rule for the selected areas, the change of one stored
// rule, or the batch modes "修改物流资费", "删除物流资费", "修改补充策略", "删除补充策略" over
// the rules of the selected areas chosen by company, weight range and period.
class TForm_LogisticFeeCfgEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_LogisticFeeCfgEdit(QWidget *owner, FeeEditMode mode, FeeRuleKind kind, std::vector<long long> areaIds,
                             long long recId = 0);

private:
    void BuildRuleFields(QFormLayout *form);
    void BuildChoiceFields(QFormLayout *form);
    void LoadStoredRule();
    void cbbLogisticChange();
    void btnSaveClick();
    std::optional<FreightProblem> SaveRule();
    std::optional<FreightProblem> SaveBatch();
    QLineEdit *Field(const char *name) const;

    FeeEditMode m_mode;
    FeeRuleKind m_kind;
    std::vector<long long> m_areaIds;
    long long m_recId = 0;
    QComboBox *m_logistic = nullptr;
    QComboBox *m_range = nullptr;
    QCheckBox *m_anyPeriod = nullptr;
};

} // namespace orva
