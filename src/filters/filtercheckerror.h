#pragma once

#include "orva/error.h"

#include <string>

namespace orva {

// An input of a search item that cannot be searched with: the message is shown and the search
// stops, so the list keeps the rows it shows.
class TFilterCheckError : public OrvaError
{
public:
    explicit TFilterCheckError(const std::string &message) : OrvaError(message) {}
};

} // namespace orva
