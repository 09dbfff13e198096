#pragma once

#include <string>

namespace orva::host {

// Makes the folder (and its missing parents) and leaves it readable by its owner alone (0700).
// An existing folder of ours with group or other access is narrowed to 0700. Raises OrvaError
// naming the folder when it cannot be made, is no folder, or belongs to another user.
void MakePrivateFolder(const std::string &path);

// Why a folder that a socket or file will be put in cannot be trusted: it is a symbolic link,
// no folder, owned by another user, or open to group or others. Empty when it is a folder of
// ours that no one else can enter or write.
std::string UntrustedFolderProblem(const std::string &path);

} // namespace orva::host
