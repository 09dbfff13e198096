#pragma once

#include <string>

namespace orva {

// What a filter frame hands its list: the SQL fragment (" " when it adds nothing), or the message
// that stops the search (the list keeps its rows).
struct TFilterCondition
{
    std::string fragment = " ";
    std::string message;
    bool Refused() const { return !message.empty(); }
};

} // namespace orva
