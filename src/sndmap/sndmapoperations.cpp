// The module interface operation of the shipping map: the form, modally.
#include "session/operationregistry.h"
#include "sndmap/form_sndmap.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showSndMap = [](Application *app) { ShowSndMapModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
