#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// Registers the server functions every shop database answers:
//  SaveCfgSys(key, value[, kind])      upserts the system rule into G_Cfg_Sys; value "1".
//  CreateIDByName(tableName, keyField) the next key of that table's numeric key column, unique
//                                      across calls (kept in G_Sys_IDGenerator); value the key.
void RegisterStandardFunctions(ServerFunctionRegistry &registry);

FunctionResult SaveCfgSys(DataService &service, const ServerFunctionRegistry::Arguments &arguments);
FunctionResult CreateIDByName(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

} // namespace orva::host
