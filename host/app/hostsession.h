#pragma once

#include "orva/session.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orva::host {

using RightsList = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Parses "5183=1,2507=0" (blanks allowed around items; an empty text is an empty list).
// Raises OrvaError naming the bad item.
RightsList ParseRightsList(const std::string &text);

// The rights the host knows by name: the ones its menu and the module's pre-checks use.
const std::vector<RightDescription> &HostRightCatalogue();

struct SessionOptions
{
    std::string installDir;
    std::string operatorName = "管理员";
    bool rightsLimited = false;   // false: unrestricted operator (administrator)
    RightsList rights;
    std::map<std::string, std::string> switches; // session switches by name ("1" = on)
    std::int32_t operatorId = 1;
};

orva::Session BuildSession(const SessionOptions &options);

} // namespace orva::host
