#pragma once

class QWidget;

namespace orva {

class Application;

// A host object that creates one of the host's own forms for the module's menu.
class FormProvider
{
public:
    virtual ~FormProvider() = default;
    virtual QWidget *CreateForm(Application *application) = 0;
};

} // namespace orva
