#pragma once

#include "connectionparams.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace orva::host {

// A MariaDB server of our own under a data folder: unix socket only, no networking. The first
// start initialises the folder (mariadb-install-db); later starts reuse it. The server process
// is ours: Stop() or the destructor ends it by its pid; when started from the main thread it
// also ends with the program, so an aborted program leaves no server behind.
//
// Only the owning OS user reaches it: the data folder (and the socket folder outside it, when
// the data folder's path is too long for a socket) is mode 0700; the administrator account is
// named after the OS user and logs in through unix_socket authentication alone, so no password
// exists to steal; no account is left without a password; the server reads and writes files
// (LOAD_FILE, INTO OUTFILE) only in the private "files" folder of the data folder. Before a
// server on the socket is used, its @@datadir must be this data folder.
class PrivateServer
{
public:
    // extraOptions are passed to mariadbd after the standard ones (e.g. tuning for tests).
    explicit PrivateServer(std::string dataFolder, std::vector<std::string> extraOptions = {});
    ~PrivateServer();

    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // Initialises the data folder when new, starts mariadbd and waits until its socket answers
    // (at most timeoutSeconds). When a server of ours already answers on the folder's socket
    // (another copy of the program), that one is used and left running on Stop(). Raises
    // OrvaError naming the data folder and the server's own error text when it cannot start,
    // and refuses a socket folder or a server that is not ours.
    void Start(int timeoutSeconds = 30);
    // SIGTERM, wait for the shutdown, SIGKILL when it does not come. Never fails.
    void Stop();

    bool IsRunning() const;
    bool OwnsProcess() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    const std::string &DataFolder() const { return m_dataFolder; }
    const std::string &SocketPath() const { return m_socketPath; }
    std::string ErrorLogPath() const;

    // Where LOAD_FILE and INTO OUTFILE may read and write.
    std::string FilesFolder() const;
    // The server's own temporary files and tables: inside the private folder, not the shared /tmp,
    // where servers started at the same moment have been seen to take each other's temporary
    // table names and abort (and where other users could read them).
    std::string TempFolder() const;

    // The administrator over the socket (the OS user's own account, unix_socket
    // authentication, no password), optionally on a database.
    ConnectionParams RootConnection(const std::string &database = std::string()) const;

private:
    void PrepareFolders();
    void InitialiseDataDirectory();
    bool SocketAnswers() const;
    void CheckAndSecureServer();
    std::string StartFailure(const std::string &what) const;

    std::string m_dataFolder;
    std::vector<std::string> m_extraOptions;
    std::string m_socketPath;
    std::string m_shortSocketFolder; // our own /tmp folder when the data folder's path is too long
    pid_t m_pid = -1;
    bool m_attached = false;         // using a server another process started
};

} // namespace orva::host
