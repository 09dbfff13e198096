#pragma once

#include <string>
#include <vector>

namespace orva {

// What an item holds for saving and restoring: its inputs as a small JSON object (FilterData)
// and its value list (keys, goods rows, tree nodes), which a saved filter keeps in
// g_cfg_businessidinfo when it is long.
struct TFilterState
{
    std::string data;
    std::vector<std::string> values;
};

} // namespace orva
