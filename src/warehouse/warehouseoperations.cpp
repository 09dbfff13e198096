// The module interface operation this folder serves: the warehouse matching form, modally.
#include "session/operationregistry.h"
#include "warehouse/form_warehousecfg.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showWareHouseCfg = [](Application *app) { ShowWareHouseCfgModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
