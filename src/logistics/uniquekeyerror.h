#pragma once

#include <exception>
#include <string>

namespace orva {

// Raises the message in place of a server error saying that the unique key refused a duplicate
// (the server's text names the key); any other error is raised again as it was. The checks
// before a save say the same message; this covers a row another workstation wrote meanwhile.
[[noreturn]] void RethrowDuplicateAs(const std::exception &error, const char *keyName, const std::string &message);

} // namespace orva
