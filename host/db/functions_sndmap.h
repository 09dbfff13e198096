#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// "UpdateSndMapRuleTemplate": template id (0 = new), name, remark, order position, warehouse ids,
// shop ids, operator. Creates or updates a shipping-map matching template with its row-wise
// warehouse and shop lists, in one transaction; a new template gets its own copy of the default
// template's (1000) area tree, names and aliases only. Answers the template's id.
// The name (1 to 50 characters), the remark (200), the id lists (5,000 characters; "-1" or ids
// separated by ",") and the operator (20) are refused when they do not fit, never cut: a cut id
// list would lose an id in the middle of its digits.
FunctionResult UpdateSndMapRuleTemplate(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

void RegisterSndMapFunctions(ServerFunctionRegistry &registry);

} // namespace orva::host
