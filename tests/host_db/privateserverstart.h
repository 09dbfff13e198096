#pragma once

#include "host/db/privateserver.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <string>

namespace orva::test {

// The message a server start that must fail raises; a start that succeeds fails the test.
inline std::string StartError(orva::host::PrivateServer &server)
{
    try {
        server.Start(20);
    } catch (const OrvaError &e) {
        return e.what();
    }
    ADD_FAILURE() << "the server started";
    return std::string();
}

} // namespace orva::test
