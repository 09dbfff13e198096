/*
 * Runs one private MariaDB server per process in a fresh temporary folder. Instance builds it
 * through a function-local static, and it is stopped when the process exits. Admin hands out root
 * connection parameters, and NewDatabaseName hands out names unique within the process. The folder
 * is removed both when start fails and on destruction.
 */
#include "databaseserver.h"

#include "orva/error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace orva::test {

namespace {

std::string MakeTempFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and non-empty. mkdtemp rewrites the six trailing X's in
    // place, so the pattern is copied into a writable, NUL-terminated buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orva-testdb-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw orva::OrvaError("无法创建测试数据库的临时目录 " + pattern + "：" + std::strerror(errno));
    return buffer.data();
}

} // namespace

DatabaseServer &DatabaseServer::Instance()
{
    // Destroyed at process exit, which stops the server.
    static DatabaseServer instance;
    return instance;
}

DatabaseServer::DatabaseServer() : m_folder(MakeTempFolder())
{
    // Throwaway data: no durability, little memory, quick shutdown.
    m_server = std::make_unique<orva::host::PrivateServer>(
        m_folder, std::vector<std::string>{
                      "--innodb-buffer-pool-size=64M",
                      "--innodb-log-file-size=32M",
                      "--innodb-flush-log-at-trx-commit=0",
                      "--innodb-doublewrite=0",
                      "--innodb-fast-shutdown=2",
                      "--performance-schema=OFF",
                      "--skip-name-resolve",
                      "--max-connections=1000",
                  });
    try {
        m_server->Start();
    } catch (...) {
        // The server object is released before its folder is deleted. The error is rethrown, so
        // the static in Instance stays unbuilt and the next call tries again.
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        throw;
    }
}

DatabaseServer::~DatabaseServer()
{
    if (m_server)
        m_server->Stop();
    m_server.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

orva::host::ConnectionParams DatabaseServer::Admin(const std::string &database) const
{
    return m_server->RootConnection(database);
}

std::string DatabaseServer::NewDatabaseName()
{
    // The counter starts at 0 and is pre-incremented, so the first name is n = 1: with pid 4242,
    // the third call gives "t_4242_3".
    return "t_" + std::to_string(getpid()) + "_" + std::to_string(++m_counter);
}

} // namespace orva::test
