// The module interface operation of the other business units: the unit picker (28).
#include "partners/form_selbtypelist.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.selectBTypeList = [](Application *app) { return SelectBTypeListModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
