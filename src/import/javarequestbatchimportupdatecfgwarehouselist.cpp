#include "import/javarequestbatchimportupdatecfgwarehouselist.h"

namespace orva {

// Wraps the rows under "list" in the request's data object.
Json::Value TJavaRequestbatchImportUpdateCfgWarehouseList::Data() const
{
    Json::Value data(Json::objectValue);
    data["list"] = m_rows;
    return data;
}

} // namespace orva
