/*
 * Raises OrvaError with the given message in place of a server "Duplicate entry" error naming the
 * key; it must be called inside a catch handler, since the bare throw re-raises the handled
 * exception.
 */
#include "logistics/uniquekeyerror.h"

#include "orva/error.h"

namespace orva {

void RethrowDuplicateAs(const std::exception &error, const char *keyName, const std::string &message)
{
    const std::string text = error.what();
    if (text.find("Duplicate entry") != std::string::npos && text.find(keyName) != std::string::npos)
        throw OrvaError(message);
    throw;
}

} // namespace orva
