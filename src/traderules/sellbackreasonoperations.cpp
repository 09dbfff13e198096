// The module interface operation of the return reason classes: the tree as a modal picker.
#include "session/operationregistry.h"
#include "traderules/form_sellbackreasonclass.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showSellBackReasonClass = [](Application *app) {
        ShowSellBackReasonClassModal(app ? app->OwnerWidget() : nullptr);
    };
});

} // namespace
} // namespace orva
