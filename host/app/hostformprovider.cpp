/*
 * Creates the shop list form on the held data service, passing the application's owner widget, or
 * null when no application is given.
 */
#include "host/app/hostformprovider.h"

#include "host/app/masterdataforms.h"
#include "host/app/masterdatalistform.h"
#include "orva/application.h"

namespace orva::host {

QWidget *HostFormProvider::CreateForm(orva::Application *application)
{
    return CreateShopListForm(m_dataService, application ? application->OwnerWidget() : nullptr);
}

} // namespace orva::host
