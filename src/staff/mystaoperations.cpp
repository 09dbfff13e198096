// The module interface operations this folder serves: the custom statistics viewer, picked by the
// item's caption, modally or as a window the host adopts.
#include "session/operationregistry.h"
#include "staff/form_mystacfg_sta.h"

#include "orva/application.h"

namespace orva {
namespace {

QWidget *Owner(Application *app) { return app ? app->OwnerWidget() : nullptr; }

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showMyStaModal = [](Application *app, const std::string &caption) { ShowMyStaViewer(Owner(app), caption, true); };
    ops.showMySta = [](Application *app, const std::string &caption) { ShowMyStaViewer(Owner(app), caption, false); };
});

} // namespace
} // namespace orva
