// The module interface operation served by the right-click menu designer.
#include "listview/form_rightmenudesign.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.designRightMenu = [](Application *app, const std::string &formName, const std::string &popupMenu) {
        ShowRightMenuDesign(app ? app->OwnerWidget() : nullptr, formName, popupMenu);
    };
});

} // namespace
} // namespace orva
