#pragma once

#include "filters/filteritemdef.h"

#include <memory>
#include <string>
#include <vector>

namespace orva {

class TFilterInfo;
class TFilterItemBase;

// The item of a kind name ("文本", "数量", … the 20 kinds); an unknown kind raises
// "filtertype is unknown, filter info loading error".
std::unique_ptr<TFilterItemBase> CreateFilterItem(const TFilterItemDef &def, TFilterInfo &info);
// The kind names in their id order (1 … 20).
const std::vector<std::string> &FilterKindNames();

} // namespace orva
