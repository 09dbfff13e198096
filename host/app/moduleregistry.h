#pragma once

#include "orva/moduleregistry.h"

#include <map>
#include <memory>
#include <string>

namespace orva::host {

// The host's registry of sibling libraries, keyed by file name (case-insensitive, as the module
// spells them "Goods.dll", "PublicFunc.dll", …). Unknown names answer null.
class HostModuleRegistry final : public orva::ModuleRegistry
{
public:
    orva::HostLibrary *GetLibrary(const std::string &fileName) override;

    // The registry keeps the library; a later registration under the same name replaces it.
    void Register(const std::string &fileName, std::unique_ptr<orva::HostLibrary> library);
    // The caller keeps the library alive as long as the registry serves it.
    void RegisterBorrowed(const std::string &fileName, orva::HostLibrary *library);
    void Unregister(const std::string &fileName);

private:
    static std::string Key(const std::string &fileName);
    std::map<std::string, std::unique_ptr<orva::HostLibrary>> m_owned;
    std::map<std::string, orva::HostLibrary *> m_libraries;
};

} // namespace orva::host
