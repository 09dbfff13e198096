#pragma once

#include "logistics/logisticruleeditform.h"

namespace orva {

// "推荐快递匹配策略": the editor of the recommended-courier rules.
class Tfrm_LogisticAdviseruleEdit final : public TLogisticRuleEditForm
{
    Q_OBJECT
public:
    Tfrm_LogisticAdviseruleEdit(QWidget *owner, long long id) : TLogisticRuleEditForm(owner, kLogisticAdviseRuleKind, id)
    {
        setObjectName("Tfrm_LogisticAdviseruleEdit");
    }
};

} // namespace orva
