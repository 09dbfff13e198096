#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// "InsertOrUpdateDept": department name, DeptID (0 = a new department). Adds or renames a
// department of G_Cfg_Dept and returns its id. An empty name, a name another department already
// bears, a bad id or an id that no longer exists is refused with an OrvaError.
FunctionResult InsertOrUpdateDept(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

// "InsertOrUpdatebTypeClass": class name, ClassID (0 = a new class), order position. Adds or
// updates a class of other business units (G_Cfg_bTypeClass) and returns its id. An empty name,
// a name holding a comma, a bad number or an id that no longer exists is refused.
FunctionResult InsertOrUpdatebTypeClass(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

void RegisterMasterDataFunctions(ServerFunctionRegistry &registry);

} // namespace orva::host
