#include "data/cfgsys.h"

#include "module/hostrecord.h"
#include "orva/tablecache.h"

namespace orva {

std::string ReadCfgSys(const std::string &key)
{
    std::string value = HostCache().LookupValue("G_Cfg_Sys", "CfgKey", key, "CfgValue");
    return value.empty() ? std::string("-1") : value;
}

} // namespace orva
