/*
 * Binds the shared rule list form to the logistics-service rule kind. CreateEditor gives the base
 * list an editor of the same kind, and the show function calls FormShow before it runs the list
 * modally, so the rows are loaded first.
 */
#include "logistics/form_logisticservicesrule.h"

#include "logistics/form_logisticservicesruleedit.h"
#include "ui/interaction.h"

namespace orva {

Tfrm_LogisticServicesRule::Tfrm_LogisticServicesRule(QWidget *owner) : TLogisticRuleListForm(owner, kLogisticServicesRuleKind)
{
    setObjectName("Tfrm_LogisticServicesRule");
}

std::unique_ptr<TLogisticRuleEditForm> Tfrm_LogisticServicesRule::CreateEditor(long long id)
{
    return std::make_unique<Tfrm_LogisticServicesRuleEdit>(this, id);
}

void ShowLogisticServicesRuleModal(QWidget *owner)
{
    Tfrm_LogisticServicesRule form(owner);
    form.FormShow();
    ActiveInteraction().RunModal(form);
}

} // namespace orva
