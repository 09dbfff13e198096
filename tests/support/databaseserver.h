#pragma once

#include "host/db/connectionparams.h"
#include "host/db/privateserver.h"

#include <memory>
#include <string>

namespace orva::test {

// One private mariadbd per test executable, started on first use in a temporary folder and
// stopped (its folder removed) when the process exits. Works as root (CI) and as a normal user.
class DatabaseServer
{
public:
    // Starts the server on the first call; raises OrvaError with the server's error otherwise.
    static DatabaseServer &Instance();

    // root over the server's socket, optionally on a database.
    orva::host::ConnectionParams Admin(const std::string &database = std::string()) const;
    // A database name not used before in this process: "t_<pid>_<n>".
    std::string NewDatabaseName();
    const std::string &DataFolder() const { return m_folder; }
    orva::host::PrivateServer &Server() { return *m_server; }

    ~DatabaseServer();
    DatabaseServer(const DatabaseServer &) = delete;
    DatabaseServer &operator=(const DatabaseServer &) = delete;

private:
    DatabaseServer();

    std::string m_folder;
    std::unique_ptr<orva::host::PrivateServer> m_server;
    int m_counter = 0;
};

} // namespace orva::test
