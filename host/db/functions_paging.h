#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// "GetPageData": table, key field, field list, page size, page number, condition, group by,
// order by, row offset (and an optional tenth, the note, which is ignored). Runs the page with
// the rules of plain page SQL: page numbers below 1 read as 1, start row = offset + size × (page − 1).
Dataset GetPageData(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

// The page SQL GetPageData runs for its arguments; raises OrvaError for bad numbers.
std::string PageDataSql(const ServerFunctionRegistry::Arguments &arguments);

void RegisterPagingFunctions(ServerFunctionRegistry &registry);

} // namespace orva::host
