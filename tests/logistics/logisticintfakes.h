#pragma once

#include <string>

namespace orva::test {

// Copies the built fake libraries into a host's installation folder, as a setup program would.
// Returns the full path of the copy.
std::string InstallInterfaceLibrary(const std::string &installDir, const std::string &dllName, bool withoutEntry = false);
std::string InstallLogisticPost(const std::string &installDir, bool withoutFreeInstance = false);

// True when the library at this path is loaded in the process.
bool LibraryLoaded(const std::string &path);
// What a loaded fake recorded ("" when it is not loaded), calls joined by ';'.
std::string InterfaceCalls(const std::string &path);
std::string PostCalls(const std::string &path);

} // namespace orva::test
