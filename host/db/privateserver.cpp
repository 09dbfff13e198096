#include "privateserver.h"

#include "mariadbdataservice.h"
#include "privatefolder.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <mysql.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace orva::host {

namespace {

// sockaddr_un::sun_path holds 108 bytes including the terminating NUL.
constexpr std::size_t MaxSocketPath = 100;

std::string CurrentUserName()
{
    if (const passwd *pw = getpwuid(geteuid()))
        return pw->pw_name;
    return std::to_string(geteuid());
}

// Looks for a server program in PATH and in the sbin folders that a normal user's PATH lacks.
std::string FindProgram(std::initializer_list<const char *> names)
{
    std::vector<std::string> folders;
    if (const char *path = std::getenv("PATH")) {
        std::stringstream in(path);
        for (std::string folder; std::getline(in, folder, ':');)
            if (!folder.empty())
                folders.push_back(folder);
    }
    for (const char *extra : {"/usr/sbin", "/usr/local/sbin", "/usr/bin", "/usr/local/bin", "/usr/local/mysql/bin"})
        folders.emplace_back(extra);
    for (const char *name : names)
        for (const auto &folder : folders) {
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
    return names.size() ? *names.begin() : "";
}

// Starts argv[0] with stdout and stderr appended to logFile. The child gets SIGTERM when the
// starting thread ends, so no server outlives a crashed program.
pid_t Spawn(const std::vector<std::string> &args, const std::string &logFile, bool dieWithParent)
{
    std::vector<char *> argv;
    for (const auto &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid != 0)
        return pid; // parent (or -1)

    // Child: only async-signal-safe calls until exec.
    if (dieWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
    }
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0)
        dup2(devNull, STDIN_FILENO);
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log >= 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    const char message[] = "cannot execute the program\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
}

std::uintmax_t FileSize(const std::string &path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// The last lines a program wrote to its log since offset; only its error lines when it wrote any.
std::string LogTail(const std::string &path, std::uintmax_t offset, std::size_t maxLines = 12)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    in.seekg(static_cast<std::streamoff>(offset));
    std::deque<std::string> lines;
    std::deque<std::string> errors;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (line.find("[ERROR]") != std::string::npos)
            errors.push_back(line);
        lines.push_back(line);
        if (lines.size() > maxLines)
            lines.pop_front();
        if (errors.size() > maxLines)
            errors.pop_front();
    }
    if (!errors.empty())
        lines.swap(errors);
    std::string text;
    for (const auto &line : lines)
        text += line + "\n";
    return text;
}

// A global_priv row that logs in without a password: no plugin or a password plugin with an
// empty hash, not locked (mariadb.sys is locked) and no role.
constexpr const char *kPasswordlessAccount =
    "ifnull(json_value(Priv, '$.plugin'), 'mysql_native_password') in ('mysql_native_password', 'mysql_old_password') "
    "and ifnull(json_value(Priv, '$.authentication_string'), '') = '' "
    "and ifnull(json_extract(Priv, '$.account_locked'), 'false') <> 'true' "
    "and ifnull(json_extract(Priv, '$.is_role'), 'false') <> 'true'";

// FNV-1a: a stable short name for a folder's socket directory.
std::string ShortHash(const std::string &text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

PrivateServer::PrivateServer(std::string dataFolder, std::vector<std::string> extraOptions)
    : m_dataFolder(std::move(dataFolder)), m_extraOptions(std::move(extraOptions))
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(m_dataFolder, ec);
    if (!ec)
        m_dataFolder = absolute.lexically_normal().string();
    while (m_dataFolder.size() > 1 && m_dataFolder.back() == '/')
        m_dataFolder.pop_back();

    m_socketPath = m_dataFolder + "/mysql.sock";
    if (m_socketPath.size() > MaxSocketPath) {
        // A unix socket path must fit in 107 bytes: a deep data folder gets its socket in a short
        // folder of its own under /tmp, named after the data folder so that every copy of the
        // program finds the same socket.
        m_shortSocketFolder = "/tmp/orva-" + std::to_string(geteuid()) + "-" + ShortHash(m_dataFolder);
        m_socketPath = m_shortSocketFolder + "/mysql.sock";
    }
}

PrivateServer::~PrivateServer()
{
    Stop();
}

std::string PrivateServer::ErrorLogPath() const
{
    return m_dataFolder + "/mysqld.err";
}

std::string PrivateServer::FilesFolder() const
{
    return m_dataFolder + "/files";
}

std::string PrivateServer::TempFolder() const
{
    return m_dataFolder + "/tmp";
}

ConnectionParams PrivateServer::RootConnection(const std::string &database) const
{
    ConnectionParams params;
    params.host = "localhost";
    params.user = CurrentUserName();
    params.database = database;
    params.socket = m_socketPath;
    return params;
}

bool PrivateServer::SocketAnswers() const
{
    if (!fs::exists(m_socketPath))
        return false;
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        return false;
    unsigned int timeout = 2;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const std::string user = CurrentUserName();
    const bool connected = mysql_real_connect(mysql, "localhost", user.c_str(), "", nullptr, 0, m_socketPath.c_str(), 0) != nullptr;
    // A refused login still proves that a server listens there.
    const bool answers = connected || (mysql_errno(mysql) > 0 && mysql_errno(mysql) < 2000);
    mysql_close(mysql);
    return answers;
}

std::string PrivateServer::StartFailure(const std::string &what) const
{
    return "无法启动数据目录“" + m_dataFolder + "”的数据库服务：" + what;
}

void PrivateServer::InitialiseDataDirectory()
{
    const std::string installLog = m_dataFolder + "/install.log";
    const std::uintmax_t offset = FileSize(installLog);
    std::vector<std::string> args = {
        FindProgram({"mariadb-install-db", "mysql_install_db"}),
        "--no-defaults",
        // root and an administrator named after the OS user, both reachable only by that OS
        // user through unix_socket (root: by the system's root): no password to guess or steal.
        "--auth-root-authentication-method=socket",
        "--auth-root-socket-user=" + CurrentUserName(),
        "--datadir=" + m_dataFolder + "/mysql",
        "--tmpdir=" + TempFolder(),
        "--skip-test-db",
        "--lower-case-table-names=1",
        "--character-set-server=utf8mb4",
        "--collation-server=utf8mb4_general_ci",
    };
    if (geteuid() == 0)
        args.push_back("--user=" + CurrentUserName());

    const pid_t pid = Spawn(args, installLog, true);
    if (pid < 0)
        throw OrvaError(StartFailure(std::string("无法启动 ") + args[0] + "：" + std::strerror(errno)));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // A half-initialised folder would be taken for a ready one next time.
        std::error_code ec;
        fs::remove_all(m_dataFolder + "/mysql", ec);
        throw OrvaError(StartFailure("初始化失败（" + args[0] + "）：\n" + LogTail(installLog, offset)));
    }
}

void PrivateServer::PrepareFolders()
{
    try {
        MakePrivateFolder(m_dataFolder);
        MakePrivateFolder(FilesFolder());
        MakePrivateFolder(TempFolder());
    } catch (const OrvaError &e) {
        throw OrvaError(StartFailure(e.what()));
    }
    if (access(m_dataFolder.c_str(), W_OK) != 0)
        throw OrvaError(StartFailure(std::string("数据目录不可写：") + std::strerror(errno)));
    if (!m_shortSocketFolder.empty()) {
        // Any user can make a folder in /tmp: one that another user made first (to put a server
        // of theirs behind our socket name) or left open is refused, never used.
        if (mkdir(m_shortSocketFolder.c_str(), 0700) != 0 && errno != EEXIST)
            throw OrvaError(StartFailure("无法创建 socket 目录“" + m_shortSocketFolder + "”：" + std::strerror(errno)));
        if (const std::string problem = UntrustedFolderProblem(m_shortSocketFolder); !problem.empty())
            throw OrvaError(StartFailure("socket 目录“" + m_shortSocketFolder + "”不可信任，拒绝使用：" + problem));
    }
}

void PrivateServer::CheckAndSecureServer()
{
    // Log in as our administrator; a folder initialised by an earlier version of the program
    // still has root without a password, which the steps below replace.
    std::unique_ptr<MariaDbDataService> admin;
    std::string refusal;
    for (const std::string &user : {CurrentUserName(), std::string("root")}) {
        ConnectionParams params = RootConnection();
        params.user = user;
        try {
            admin = std::make_unique<MariaDbDataService>(params);
            break;
        } catch (const OrvaError &e) {
            if (refusal.empty())
                refusal = e.what();
        }
    }
    if (!admin)
        throw OrvaError(StartFailure("socket“" + m_socketPath + "”上的数据库服务不让本用户登录，无法确认它属于本数据目录：" + refusal));

    // Whoever listens on our socket must serve our data folder, or it is someone else's server.
    const std::string datadir = admin->Query("select @@datadir as d").FieldAt(0).AsString();
    std::error_code ec;
    if (!fs::equivalent(datadir, m_dataFolder + "/mysql", ec))
        throw OrvaError(StartFailure("socket“" + m_socketPath + "”上的数据库服务使用另一个数据目录“" + datadir
                                     + "”，不是本程序的服务，拒绝使用"));

    const std::string administrator = QuotedStr(CurrentUserName()) + "@'localhost'";
    if (CurrentUserName() != "root")
        admin->ExecSQL("CREATE USER IF NOT EXISTS " + administrator + " IDENTIFIED VIA unix_socket;"
                       "GRANT ALL PRIVILEGES ON *.* TO " + administrator + " WITH GRANT OPTION",
                       0, 0);
    // No account may log in without a password: root keeps only unix_socket (the system's
    // root), the others (root@127.0.0.1, root@<host name>, anonymous users) go.
    Dataset open = admin->Query(std::string("select User, Host from mysql.global_priv where ") + kPasswordlessAccount);
    std::string statements;
    for (open.First(); !open.Eof(); open.Next()) {
        const std::string user = open.FieldAt(0).AsString();
        const std::string host = open.FieldAt(1).AsString();
        const std::string account = QuotedStr(user) + "@" + QuotedStr(host);
        if (!statements.empty())
            statements += ";";
        if (user == "root" && host == "localhost")
            statements += "ALTER USER " + account + " IDENTIFIED VIA unix_socket";
        else
            statements += "DROP USER " + account;
    }
    if (!statements.empty())
        admin->ExecSQL(statements, 0, 0);
}

void PrivateServer::Start(int timeoutSeconds)
{
    if (IsRunning())
        return;

    PrepareFolders();

    if (SocketAnswers()) {
        CheckAndSecureServer();
        m_attached = true;
        return;
    }

    if (!fs::exists(m_dataFolder + "/mysql/mysql"))
        InitialiseDataDirectory();

    const std::string errorLog = ErrorLogPath();
    const std::uintmax_t offset = FileSize(errorLog);
    std::vector<std::string> args = {
        FindProgram({"mariadbd", "mysqld"}),
        "--no-defaults",
        "--datadir=" + m_dataFolder + "/mysql",
        "--socket=" + m_socketPath,
        "--pid-file=" + m_dataFolder + "/mysqld.pid",
        "--skip-networking",
        "--secure-file-priv=" + FilesFolder(),
        "--tmpdir=" + TempFolder(),
        "--lower-case-table-names=1",
        "--character-set-server=utf8mb4",
        "--collation-server=utf8mb4_general_ci",
        "--log-error=" + errorLog,
    };
    if (geteuid() == 0)
        args.push_back("--user=" + CurrentUserName()); // mariadbd refuses root without it
    args.insert(args.end(), m_extraOptions.begin(), m_extraOptions.end());

    // The server follows its parent only when started from the main thread: the kernel signals
    // the child when the starting *thread* ends, which for a worker thread would be far too soon.
    m_pid = Spawn(args, m_dataFolder + "/mysqld.out", gettid() == getpid());
    if (m_pid < 0)
        throw OrvaError(StartFailure(std::string("无法启动 ") + args[0] + "：" + std::strerror(errno)));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            std::string tail = LogTail(errorLog, offset);
            if (tail.empty())
                tail = LogTail(m_dataFolder + "/mysqld.out", 0);
            throw OrvaError(StartFailure("服务进程已退出：\n" + tail));
        }
        if (SocketAnswers()) {
            try {
                CheckAndSecureServer();
            } catch (...) {
                Stop();
                throw;
            }
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Stop();
            throw OrvaError(StartFailure("等待 " + std::to_string(timeoutSeconds) + " 秒后仍无响应：\n" + LogTail(errorLog, offset)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void PrivateServer::Stop()
{
    m_attached = false;
    if (m_pid <= 0)
        return;
    if (kill(m_pid, SIGTERM) == 0 && !WaitForExit(m_pid, std::chrono::seconds(60))) {
        kill(m_pid, SIGKILL);
        WaitForExit(m_pid, std::chrono::seconds(10));
    }
    m_pid = -1;
}

bool PrivateServer::IsRunning() const
{
    if (m_attached)
        return true;
    if (m_pid <= 0)
        return false;
    // Looks without reaping, so that Stop() still waits for the process properly.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid != m_pid;
}

} // namespace orva::host
