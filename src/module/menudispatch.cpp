/*
 * Turns a host menu id into a form. The menu table row is found and its pre-check is run. Rows
 * without a form class get the host's form provider; the others get a creator registered under
 * that class, after an optional workbook pick. Every refusal after the id lookup is reported to
 * the application through Decline with a reason. The custom statistics form is remembered in a
 * guarded pointer that CustomStatisticsForm reads.
 */
#include "module/menudispatch.h"

#include "data/cfgsys.h"
#include "module/areadatacheck.h"
#include "session/hostrecord.h"
#include "session/formregistry.h"
#include "module/menutable.h"
#include "session/rights.h"
#include "orva/application.h"
#include "orva/formprovider.h"
#include "ui/interaction.h"

#include <QPointer>
#include <QWidget>

#include <limits>

namespace orva {

namespace {

// A QPointer becomes null by itself when the form is destroyed, so a closed form is never handed
// back.
QPointer<QWidget> g_customStatisticsForm;

QWidget *OwnerOf(Application *application)
{
    return application ? application->OwnerWidget() : nullptr;
}

// Runs the row's pre-check; false when the entry must not open. May switch the row (2011).
bool PassPreCheck(const MenuEntry *&entry, Application *application)
{
    switch (entry->preCheck) {
    case MenuPreCheck::None:
        return true;
    case MenuPreCheck::SoftRight:
        // Only the exact right value "1" passes; anything else shows the message, and the caller
        // declines with RightRefused.
        if (GetRight(entry->rightId) != "1") {
            ActiveInteraction().MessageBox(OwnerOf(application), MessageIcon::Error, MessageButtons::Ok, "提示",
                                           "您无此权限，操作被取消！");
            return false;
        }
        return true;
    case MenuPreCheck::RaisingRight:
        // Returns true regardless; any refusal is left to CheckRight itself.
        CheckRight(entry->rightId, true, false);
        return true;
    case MenuPreCheck::LogisticIntMapper: {
        const std::string rule = ReadCfgSys("bLogisticIntMapper");
        // For example, a setting of "0" switches to row 2012; if that row is missing, the original
        // row is kept.
        if (rule != "1" && rule != "-1") {
            // Any other value falls through to the warehouse interface settings of menu 2012.
            if (const MenuEntry *fallback = FindMenuEntry(2012))
                entry = fallback;
        }
        return true;
    }
    case MenuPreCheck::AreaData:
        // The result is ignored: the form opens whether or not the area data were just
        // initialised.
        EnsureAreaData(application);
        return true;
    }
    return true;
}

// Returns null after telling the application why no form comes.
QWidget *Decline(Application *application, std::intptr_t menuId, MenuFormDecline reason)
{
    if (application)
        application->MenuFormDeclined(static_cast<int>(menuId), reason);
    return nullptr;
}

} // namespace

QWidget *QueryMenuForm(std::intptr_t menuId, Application *application)
{
    SetCurrentApplication(application);

    // An id outside the int range returns null without telling the application.
    if (menuId < std::numeric_limits<int>::min() || menuId > std::numeric_limits<int>::max())
        return nullptr;
    const MenuEntry *entry = FindMenuEntry(static_cast<int>(menuId));
    if (!entry)
        return Decline(application, menuId, MenuFormDecline::NotProvided);
    if (!PassPreCheck(entry, application))
        return Decline(application, menuId, MenuFormDecline::RightRefused);

    // The host's own form (menu 2028).
    if (entry->formClass[0] == '\0') {
        FormProvider *provider = Host().formProvider;
        QWidget *form = provider ? provider->CreateForm(application) : nullptr;
        return form ? form : Decline(application, menuId, MenuFormDecline::NotProvided);
    }

    const MenuFormCreator *creator = FindMenuFormCreator(entry->formClass);
    if (!creator)
        return Decline(application, menuId, MenuFormDecline::NotProvided);

    MenuFormRequest request{*entry, application, OwnerOf(application), std::nullopt};
    if (entry->import != MenuImport::None) {
        const WorkbookPicker *picker = FindWorkbookPicker(entry->import);
        if (!picker)
            return Decline(application, menuId, MenuFormDecline::NotProvided);
        request.workbook = (*picker)(*entry, application);
        if (!request.workbook)
            return Decline(application, menuId, MenuFormDecline::Cancelled);
    }

    QWidget *form = (*creator)(request);
    if (!form)
        return Decline(application, menuId, MenuFormDecline::NotProvided);

    // These checks read the row left by the pre-check, which after the fallback is row 2012, not
    // the requested one.
    if (entry->mdiChild && application)
        application->AdoptMdiChild(form);
    if (entry->menuId == 2013)
        form->setVisible(true);
    if (entry->menuId == 2035)
        g_customStatisticsForm = form;
    return form;
}

QWidget *CustomStatisticsForm()
{
    return g_customStatisticsForm.data();
}

} // namespace orva
