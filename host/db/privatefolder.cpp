/*
 * Creates and checks folders meant for one user alone on a POSIX system. MakePrivateFolder makes
 * the folder with mode 0700, then checks through stat that it is a directory owned by the
 * effective user, and narrows group and other bits when any are set. UntrustedFolderProblem only
 * inspects, through lstat, and reports the first reason a folder cannot be trusted.
 */
#include "privatefolder.h"

#include "orva/error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace orva::host {

void MakePrivateFolder(const std::string &path)
{
    const fs::path folder(path);
    std::error_code ec;
    // Parents get the default mode; only the last folder is made private. A path without a parent
    // leaves ec clear.
    if (folder.has_parent_path())
        fs::create_directories(folder.parent_path(), ec);
    if (ec)
        throw OrvaError("无法创建文件夹“" + folder.parent_path().string() + "”：" + ec.message());
    // Made with 0700 at once, so there is no moment in which others could open it.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw OrvaError("无法创建文件夹“" + path + "”：" + std::strerror(errno));

    // An existing path is accepted at mkdir and judged by the checks that follow.
    struct stat info{};
    if (stat(path.c_str(), &info) != 0)
        throw OrvaError("无法读取文件夹“" + path + "”的属性：" + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw OrvaError("“" + path + "”不是文件夹");
    // Ownership is compared with the effective uid, the identity under which the process creates
    // files.
    if (info.st_uid != geteuid())
        throw OrvaError("文件夹“" + path + "”属于另一个用户（uid " + std::to_string(info.st_uid) + "）");
    // A folder left open by an earlier version is closed now.
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        throw OrvaError("无法把文件夹“" + path + "”设为仅本人可用：" + std::strerror(errno));
}

std::string UntrustedFolderProblem(const std::string &path)
{
    struct stat info{};
    // lstat describes a link itself rather than its target, so a link is reported instead of
    // followed.
    if (lstat(path.c_str(), &info) != 0)
        return std::string("无法读取属性：") + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return "它是符号链接";
    if (!S_ISDIR(info.st_mode))
        return "它不是文件夹";
    if (info.st_uid != geteuid())
        return "它属于另一个用户（uid " + std::to_string(info.st_uid) + "）";
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        // Shows the permission bits as three octal digits; for example, mode 0755 shows "755".
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(info.st_mode & 0777));
        return std::string("其他用户可以进入（权限 ") + mode + "）";
    }
    // An empty result means every check passed.
    return std::string();
}

} // namespace orva::host
