#pragma once

#include <string>

namespace orva {

// The interface object of a sibling library of the host ("Goods.dll", "PublicFunc.dll", …).
// Callers cast it to the interface they know.
class HostLibrary
{
public:
    virtual ~HostLibrary() = default;
};

class ModuleRegistry
{
public:
    virtual ~ModuleRegistry() = default;
    // The interface object of a loaded library by its file name; null when it is not loaded.
    virtual HostLibrary *GetLibrary(const std::string &fileName) = 0;
};

} // namespace orva
