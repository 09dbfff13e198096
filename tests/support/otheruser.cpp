/*
 * Runs a program as the unprivileged nobody account. It forks, and the child drops its
 * supplementary groups, gid and uid, silences its output and execs the program. The parent waits
 * and reports the exit status.
 */
#include "otheruser.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orva::test {

bool CanActAsAnotherUser()
{
    return geteuid() == 0 && getpwnam("nobody") != nullptr;
}

int RunAsAnotherUser(const std::vector<std::string> &args)
{
    const passwd *nobody = getpwnam("nobody");
    if (!nobody || args.empty())
        return -1;
    std::vector<char *> argv;
    for (const auto &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t pid = fork();
    // The groups and gid are dropped before the uid, because once root is given up they can no
    // longer be changed.
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(126);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0)
        return -1;
    while (waitpid(pid, &status, 0) < 0) {
    }
    // Codes 126 and 127 are the child's own failures (dropping ids, exec), so any status of 126 or
    // more, or death by a signal, maps to -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 126)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace orva::test
