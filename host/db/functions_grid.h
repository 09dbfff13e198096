#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// "PostGridColSize": list name, column index, width. Stores the width of one column of a plain
// list view in G_Cfg_Grid (one row per list and column: inserted the first time, then updated).
// The list name must be given and fit the table (100 characters); index and width must be whole
// numbers, the index from 0 and the width from 0 to 10000. Anything else is refused with an
// OrvaError that names the bad argument.
FunctionResult PostGridColSize(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

void RegisterGridFunctions(ServerFunctionRegistry &registry);

} // namespace orva::host
