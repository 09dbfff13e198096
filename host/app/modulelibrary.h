#pragma once

#include "orva/moduleapi.h"

#include <string>

namespace orva::host {

// The module library loaded with dlopen and its three entry points. The library stays loaded
// for the life of the process (its forms may outlive this object inside the host's windows).
class ModuleLibrary
{
public:
    // Loads the library file; raises OrvaError with dlerror()'s text when it cannot be loaded or
    // an entry point is missing.
    explicit ModuleLibrary(const std::string &path);

    // The library file beside the running program.
    static std::string DefaultPath();

    const std::string &Path() const { return m_path; }
    void *Handle() const { return m_handle; }
    InitModuleDLLFn initModuleDLL() const { return m_init; }
    QueryModuleInterFaceFn queryModuleInterFace() const { return m_queryInterface; }
    QueryMenuFormFn queryMenuForm() const { return m_queryMenuForm; }

private:
    void *Resolve(const char *name);

    std::string m_path;
    void *m_handle = nullptr;
    InitModuleDLLFn m_init = nullptr;
    QueryModuleInterFaceFn m_queryInterface = nullptr;
    QueryMenuFormFn m_queryMenuForm = nullptr;
};

} // namespace orva::host
