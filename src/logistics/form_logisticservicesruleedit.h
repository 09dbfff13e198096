#pragma once

#include "logistics/logisticruleeditform.h"

namespace orva {

// The editor of the logistics-service rules (captioned "新建" / "修改").
class Tfrm_LogisticServicesRuleEdit final : public TLogisticRuleEditForm
{
    Q_OBJECT
public:
    Tfrm_LogisticServicesRuleEdit(QWidget *owner, long long id) : TLogisticRuleEditForm(owner, kLogisticServicesRuleKind, id)
    {
        setObjectName("Tfrm_LogisticServicesRuleEdit");
    }
};

} // namespace orva
