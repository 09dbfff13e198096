/*
 * Maps sibling library file names, folded to lower case, to the libraries the host serves.
 * m_libraries answers every lookup, while m_owned holds only the libraries the registry keeps
 * alive, so both maps change together under the same key.
 */
#include "host/app/moduleregistry.h"

#include <algorithm>
#include <cctype>

namespace orva::host {

std::string HostModuleRegistry::Key(const std::string &fileName)
{
    std::string key = fileName;
    // Each byte goes through unsigned char so tolower never sees a negative value; "Goods.dll" and
    // "GOODS.DLL" share one key.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

orva::HostLibrary *HostModuleRegistry::GetLibrary(const std::string &fileName)
{
    const auto found = m_libraries.find(Key(fileName));
    return found == m_libraries.end() ? nullptr : found->second;
}

void HostModuleRegistry::Register(const std::string &fileName, std::unique_ptr<orva::HostLibrary> library)
{
    const std::string key = Key(fileName);
    // The raw pointer is taken before the move, since library is empty afterwards.
    m_libraries[key] = library.get();
    m_owned[key] = std::move(library);
}

void HostModuleRegistry::RegisterBorrowed(const std::string &fileName, orva::HostLibrary *library)
{
    const std::string key = Key(fileName);
    // A borrowed registration ends ownership of any library the registry held under this name.
    m_owned.erase(key);
    m_libraries[key] = library;
}

void HostModuleRegistry::Unregister(const std::string &fileName)
{
    const std::string key = Key(fileName);
    m_libraries.erase(key);
    m_owned.erase(key);
}

} // namespace orva::host
