#pragma once

#include "orva/dataservice.h"

#include <string>
#include <string_view>

namespace orva::host {

// Opens the text, copies its dataset and releases the handle (also when copying fails).
Dataset QueryRows(DataService &service, const std::string &sql);
// The first column of the first row as text; "" when there is no row or the cell is null.
std::string QueryScalar(DataService &service, const std::string &sql);

// A table or column name that may go into SQL unquoted: letters, digits and '_' only.
bool IsPlainIdentifier(std::string_view name);

} // namespace orva::host
