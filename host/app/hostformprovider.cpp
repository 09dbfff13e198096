#include "host/app/hostformprovider.h"

#include "host/app/shoplistform.h"
#include "orva/application.h"

namespace orva::host {

QWidget *HostFormProvider::CreateForm(orva::Application *application)
{
    return new ShopListForm(m_dataService, application ? application->OwnerWidget() : nullptr);
}

} // namespace orva::host
