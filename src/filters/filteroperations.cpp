// The module interface operation this folder serves: the filter-item designer of a form.
#include "filters/form_fielddesign.h"

#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.designFilterFields = [](Application *app, const std::string &formName) {
        return DesignFilterFieldsModal(app ? app->OwnerWidget() : nullptr, formName);
    };
});

} // namespace
} // namespace orva
