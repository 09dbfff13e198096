#pragma once

#include <stdexcept>
#include <string>

namespace orva {

// The one exception type that crosses the host/module boundary: host and server failures,
// refused rights and the module's own raised messages. what() is the text shown to the user.
class OrvaError : public std::runtime_error
{
public:
    explicit OrvaError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace orva
