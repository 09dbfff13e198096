#pragma once

#include <string>

namespace orva {

// One row of a form's effective filter items: the item's name, condition template, kind (id and
// name) and its effective settings text (the kind's followed by the item's own).
struct TFilterItemDef
{
    std::string filterName;
    std::string filterSQL;
    int kindId = 0;
    std::string kindName;
    std::string description;
};

} // namespace orva
