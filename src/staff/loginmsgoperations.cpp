// The module interface operation of the login reminders: the reminder window (22).
#include "session/operationregistry.h"
#include "staff/frmloginmsg.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showLoginMsg = [](Application *app, const std::string &text) {
        ShowLoginMsgModal(app ? app->OwnerWidget() : nullptr, text);
    };
});

} // namespace
} // namespace orva
