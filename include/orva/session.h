#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orva {

struct RightDescription
{
    std::int32_t rightId = 0;
    std::string name;   // display name, e.g. "列配置"
    std::int32_t group = 0; // group number: 1 设置, 2 货品, … (see the rights module)
    std::string path;   // the rest of the menu path under the group, e.g. "基础设置"; may be empty
};

// The session record the host hands over: who works, with which rights and switches.
struct Session
{
    std::string installDir;      // folder of the host program; files beside it are found here
    std::string operatorName;    // written into every operation log line
    std::int32_t rightsLimited = 0; // 0: unrestricted operator; otherwise the rights list applies
    std::vector<std::pair<std::int32_t, std::int32_t>> rights; // (right id, value) in order
    std::vector<RightDescription> rightCatalogue;
    std::int32_t operatorId = 0;
    std::int32_t maxRowsPerPage = 15000; // row limits for lists
    std::int32_t maxExportRows = 500000;
    std::map<std::string, std::string> switches; // session switches by name ("1" on)
    std::vector<std::string> registeredLocalKeys; // local-setting keys that get the panel-size floor
};

} // namespace orva
