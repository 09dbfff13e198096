// The module interface operation of the order merge rules: the editor, modal and centred.
#include "session/operationregistry.h"
#include "traderules/form_trademergeedit.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.editTradeMerge = [](Application *app) { ShowTradeMergeEditModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
