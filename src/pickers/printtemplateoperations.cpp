// The module interface operations of the print templates: the picker (two slots of the host
// interface open it) and the three template routines over the local store.
#include "pickers/form_selexpresstemplate.h"
#include "pickers/printtemplatestore.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

QWidget *Owner(Application *app)
{
    return app ? app->OwnerWidget() : nullptr;
}

std::string PickTemplate(Application *app, const std::string &kind, const std::string &company,
                         const std::string &current)
{
    return SelectExpressTemplateModal(Owner(app), kind, company, current);
}

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.selectExpressTemplate = PickTemplate;
    ops.selectExpressTemplate2 = PickTemplate;
    ops.printTemplateCall1 = [](Application *, const std::string &name) { return PrintTemplateContentByName(name); };
    ops.printTemplateCall2 = [](Application *, const std::string &kind) { return PrintTemplateNameLines(kind); };
    ops.printTemplateCall3 = [](Application *, const std::string &json) { return SavePrintTemplateFromJson(json); };
});

} // namespace
} // namespace orva
