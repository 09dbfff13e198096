#pragma once

#include "orva/dataservice.h"

#include <string>
#include <utility>
#include <vector>

namespace orva::host {

// The shop database's DDL files (NNN_<name>.sql), built into the program, in the order they
// apply: (file name, SQL text).
std::vector<std::pair<std::string, std::string>> ShopSchemaFiles();

// Creates or upgrades the shop schema on the service's database: every file not yet recorded
// in G_Sys_SchemaVersion runs once, in name order, and is then recorded. Safe to call on every
// start. When a file ran, the grants of the database's statistics account (if there is one) are
// redone. Returns the names of the files applied by this call. Raises OrvaError naming the file
// and carrying the server's message when a file fails.
std::vector<std::string> ApplyShopSchema(DataService &service);

} // namespace orva::host
