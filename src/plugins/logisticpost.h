#pragma once

#include "orva/logisticinterface.h"

#include <memory>
#include <string>

class QLibrary;

namespace orva {

// The notification plug-in LogisticPost: told the name of each table after a logistics
// configuration change is written, so that the services reading it drop their cached copies.
class TLogisticPost
{
public:
    TLogisticPost();
    ~TLogisticPost(); // FreeInstance, when the plug-in was created
    TLogisticPost(const TLogisticPost &) = delete;
    TLogisticPost &operator=(const TLogisticPost &) = delete;

    // Loads the plug-in on first use from <installDir>/Plugin/DLL (fromDllFolder: <installDir>/DLL)
    // and calls CacheChanged(<host data service>, table) when the plug-in offers it. Raises
    // OrvaError "载入系统文件<name>异常" when it cannot be loaded or created, and "系统文件<name>版本过低"
    // (with every entry point cleared) when CreateInstance or FreeInstance is missing. A failed
    // load is tried again on the next use.
    void CacheChanged(const std::string &tableName, bool fromDllFolder = false);

private:
    void Load(bool fromDllFolder);
    void Clear();

    std::unique_ptr<QLibrary> m_library;
    LogisticPostCreateInstanceFn m_create = nullptr;
    LogisticPostFreeInstanceFn m_free = nullptr;
    LogisticPostCacheChangedFn m_cacheChanged = nullptr;
    bool m_created = false;
};

} // namespace orva
