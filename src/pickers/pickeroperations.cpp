// The module interface operations served by the date-time, picture and printer pickers.
#include "pickers/form_seldatetime.h"
#include "pickers/form_selprinter.h"
#include "pickers/frmcustomaddpic.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

QWidget *Owner(Application *app) { return app ? app->OwnerWidget() : nullptr; }

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.selectDateTime = [](Application *app, DateTime &value) { return SelectDateTime(Owner(app), value); };
    ops.selectPicture = [](Application *app) { return SelectPicture(Owner(app)); };
    ops.selectPrinter = [](Application *app) { return SelectPrinter(Owner(app)); };
});

} // namespace
} // namespace orva
