#pragma once

#include <string>

namespace orva {

// True for a library file name that stays inside its folder: not empty, no '/' or '\\', not "."
// or "..". Names come from database rows, which are not trusted to choose what gets loaded.
bool IsBareLibraryName(const std::string &name);

// <installDir>/<folder>/<name>: where the host installs a plug-in library. The name is used as
// given; callers check it with IsBareLibraryName before loading anything from the path.
std::string PluginLibraryPath(const std::string &installDir, const std::string &folder, const std::string &name);

} // namespace orva
