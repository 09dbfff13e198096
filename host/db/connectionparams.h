#pragma once

#include <string>

namespace orva::host {

// How to reach a MariaDB server: either host/port or a unix socket (socket wins when set).
struct ConnectionParams
{
    std::string host;      // empty with a socket: "localhost"
    unsigned int port = 0; // 0: the client's default
    std::string user;
    std::string password;
    std::string database;
    std::string socket;
};

// Parses "mysql://user:pass@host:port/db" and "mysql://user@/db?socket=/path" (also
// "mariadb://"). The password may be missing or empty; user, password, database and socket are
// percent-decoded. Raises OrvaError naming the text when it is not such a URL.
ConnectionParams ParseDbUrl(const std::string &url);

// The URL of the parameters, percent-encoding what needs it; the password is left out unless
// asked for, so the text can go into logs.
std::string FormatDbUrl(const ConnectionParams &params, bool withPassword = false);

} // namespace orva::host
