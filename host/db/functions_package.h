#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// "DelPackageList": package id. Deletes a packaging material unless orders still name it, in one
// transaction (the check and the delete see the same orders). Answers "1" when the row is gone,
// else the reason the material is kept.
FunctionResult DelPackageList(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

void RegisterPackageFunctions(ServerFunctionRegistry &registry);

} // namespace orva::host
