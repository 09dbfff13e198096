// The module interface operation of the interface assignments: "物流接口设置" as a modal window.
#include "logistics/frmlogisticintmapper.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showLogisticIntMapper = [](Application *app) { ShowLogisticIntMapperModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
