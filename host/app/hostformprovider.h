#pragma once

#include "orva/formprovider.h"

namespace orva {
class DataService;
}

namespace orva::host {

// Hands the module the host's own form for menu 2028 (the shop list, where shops are added and
// edited).
class HostFormProvider final : public orva::FormProvider
{
public:
    explicit HostFormProvider(orva::DataService &dataService) : m_dataService(dataService) {}
    QWidget *CreateForm(orva::Application *application) override;

private:
    orva::DataService &m_dataService;
};

} // namespace orva::host
