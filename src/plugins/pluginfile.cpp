/*
 * Checks that a library name taken from data stays in its folder, and builds the install path
 * where a plug-in library is looked up.
 */
#include "plugins/pluginfile.h"

#include <filesystem>

namespace orva {

bool IsBareLibraryName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // An embedded NUL is refused too: std::string can hold one, but a C string of the same name
    // would stop there.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string PluginLibraryPath(const std::string &installDir, const std::string &folder, const std::string &name)
{
    std::filesystem::path path(installDir);
    path /= folder;
    // The name is appended as text, not with /=, so it is never read as a path of its own.
    return path.string() + "/" + name;
}

} // namespace orva
