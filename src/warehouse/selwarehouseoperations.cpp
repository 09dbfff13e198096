// The module interface operation of the warehouse picker.
#include "session/operationregistry.h"
#include "warehouse/form_selwarehouse.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.selectWareHouse = [](Application *app, std::int32_t mode, bool multiSelect) {
        return SelectWareHouseModal(app ? app->OwnerWidget() : nullptr, mode, multiSelect);
    };
});

} // namespace
} // namespace orva
