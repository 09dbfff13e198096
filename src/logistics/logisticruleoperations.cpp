// The module interface operations of the company-matching rules: each list modally.
#include "logistics/form_logisticadviserule.h"
#include "logistics/form_logisticservicesrule.h"
#include "session/operationregistry.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showLogisticAdviseRule = [](Application *app) {
        ShowLogisticAdviseruleModal(app ? app->OwnerWidget() : nullptr);
    };
    ops.showLogisticServicesRule = [](Application *app) {
        ShowLogisticServicesRuleModal(app ? app->OwnerWidget() : nullptr);
    };
});

} // namespace
} // namespace orva
