/*
 * Installs prebuilt fake plugin libraries into a host's installation folder and inspects them from
 * the running process with dlopen. The Install helpers copy a chosen build to the DLL or
 * Plugin/DLL path that the code under test loads from. The readers never load anything themselves,
 * so they only see what the code under test has loaded.
 */
#include "logisticintfakes.h"

#include <dlfcn.h>

#include <filesystem>

namespace orva::test {

namespace fs = std::filesystem;

namespace {

std::string Install(const std::string &from, const fs::path &to)
{
    fs::create_directories(to.parent_path());
    // Overwriting lets a later install in the same folder replace an earlier copy.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
}

std::string Recorded(const std::string &path, const char *symbol)
{
    // RTLD_NOLOAD gives a handle only for a library already loaded, so a library not yet loaded
    // yields an empty record.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return {};
    std::string calls;
    // A library without the symbol also leaves the record empty.
    if (auto read = reinterpret_cast<const char *(*)()>(dlsym(handle, symbol)))
        calls = read();
    dlclose(handle); // drops only the reference taken here
    return calls;
}

} // namespace

std::string InstallInterfaceLibrary(const std::string &installDir, const std::string &dllName, bool withoutEntry)
{
    // withoutEntry picks the LGCFAKE_INTERFACE_OLD build. The copy lands at
    // installDir/DLL/dllName.
    return Install(withoutEntry ? LGCFAKE_INTERFACE_OLD : LGCFAKE_INTERFACE, fs::path(installDir) / "DLL" / dllName);
}

std::string InstallLogisticPost(const std::string &installDir, bool withoutFreeInstance)
{
    return Install(withoutFreeInstance ? LGCFAKE_POST_OLD : LGCFAKE_POST,
                   fs::path(installDir) / "Plugin" / "DLL" / "libLogisticPost.so");
}

bool LibraryLoaded(const std::string &path)
{
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::string InterfaceCalls(const std::string &path)
{
    return Recorded(path, "FakeLogisticCalls");
}

std::string PostCalls(const std::string &path)
{
    return Recorded(path, "FakePostCalls");
}

} // namespace orva::test
