// The module interface operations this folder serves: the column designers of a list and of a
// string grid. The plug-in surface checks the restriction right before it calls them.
#include "listview/form_griddesign.h"
#include "listview/form_stringgriddesign.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

QWidget *Owner(Application *app) { return app ? app->OwnerWidget() : nullptr; }

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.designGrid = [](Application *app, const std::string &gridType, const std::string &tableName) {
        return ShowGridDesign(Owner(app), gridType, tableName);
    };
    ops.designStringGrid = [](Application *app, const std::string &gridType, const std::string &tableName) {
        return ShowStringGridDesign(Owner(app), gridType, tableName);
    };
});

} // namespace
} // namespace orva
