// The module interface operations of the staff directory: the staff picker (18) and a new member
// in the editor (19).
#include "session/operationregistry.h"
#include "staff/form_selstaff.h"
#include "staff/form_stafflistedit.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.selectStaff = [](Application *app, bool checkBoxes) {
        return SelectStaffModal(app ? app->OwnerWidget() : nullptr, checkBoxes);
    };
    ops.editStaff = [](Application *app) { EditNewStaffModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
