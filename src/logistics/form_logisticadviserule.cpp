/*
 * Binds the shared rule list form to the recommended-courier rule kind. CreateEditor gives the
 * base list an editor of the same kind, and the show function calls FormShow before it runs the
 * list modally.
 */
#include "logistics/form_logisticadviserule.h"

#include "logistics/form_logisticadviseruleedit.h"
#include "ui/interaction.h"

namespace orva {

Tfrm_LogisticAdviserule::Tfrm_LogisticAdviserule(QWidget *owner) : TLogisticRuleListForm(owner, kLogisticAdviseRuleKind)
{
    setObjectName("Tfrm_LogisticAdviserule");
}

std::unique_ptr<TLogisticRuleEditForm> Tfrm_LogisticAdviserule::CreateEditor(long long id)
{
    return std::make_unique<Tfrm_LogisticAdviseruleEdit>(this, id);
}

void ShowLogisticAdviseruleModal(QWidget *owner)
{
    Tfrm_LogisticAdviserule form(owner);
    form.FormShow();
    ActiveInteraction().RunModal(form);
}

} // namespace orva
