#pragma once

#include "data/businessservice.h"
#include "import/workbookimport.h"

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

namespace orva {

// One importable column of a list the business service updates: its heading and its field.
struct TBatchImportColumn
{
    const char *heading;
    const char *field;
};

// An update of a host list by name through the business service: every line needs the name and
// at least one non-empty column; the accepted lines go out as one request, which the service
// applies in one transaction, and the lines it reports back (an unknown name) are refused. Only
// the listed columns are ever sent: whatever else the sheet holds (authorisation keys) is not read.
TImportSpec BatchImportUpdateSpec(const char *nameHeading, const char *nameField, std::vector<TBatchImportColumn> columns,
                                  std::function<BusinessReply(Json::Value rows)> send);

} // namespace orva
