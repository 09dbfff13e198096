/*
 * Loads the notification plug-in library on first use and forwards table names to it. The first
 * CacheChanged resolves three entry points, requires create and free, and calls create; a failure
 * clears every resolved pointer and unloads the library. Later calls pass the host data service
 * and the table name to the optional entry. The destructor calls free only after create has
 * succeeded.
 */
#include "plugins/logisticpost.h"

#include "plugins/pluginfile.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QLibrary>

namespace orva {

TLogisticPost::TLogisticPost() = default;

TLogisticPost::~TLogisticPost()
{
    // m_created is set only after create returned true, so free never runs for an instance that
    // was never made.
    if (m_created && m_free)
        m_free();
}

void TLogisticPost::Clear()
{
    m_create = nullptr;
    m_free = nullptr;
    m_cacheChanged = nullptr;
    m_library.reset();
}

void TLogisticPost::Load(bool fromDllFolder)
{
    const std::string name = kLogisticPostFileName;
    const std::string path = PluginLibraryPath(HostSession().installDir, fromDllFolder ? "DLL" : "Plugin/DLL", name);
    auto library = std::make_unique<QLibrary>(QString::fromStdString(path));
    if (!library->load())
        throw OrvaError("载入系统文件" + name + "异常");
    // The library is held before resolving, so that Clear can release it on either failure below.
    m_library = std::move(library);
    m_create = reinterpret_cast<LogisticPostCreateInstanceFn>(m_library->resolve(kLogisticPostCreateInstance));
    m_free = reinterpret_cast<LogisticPostFreeInstanceFn>(m_library->resolve(kLogisticPostFreeInstance));
    m_cacheChanged = reinterpret_cast<LogisticPostCacheChangedFn>(m_library->resolve(kLogisticPostCacheChanged));
    if (!m_create || !m_free) {
        Clear();
        throw OrvaError("系统文件" + name + "版本过低");
    }
    if (!m_create()) {
        Clear();
        throw OrvaError("载入系统文件" + name + "异常");
    }
    m_created = true;
}

void TLogisticPost::CacheChanged(const std::string &tableName, bool fromDllFolder)
{
    if (!m_created)
        Load(fromDllFolder);
    if (m_cacheChanged)
        m_cacheChanged(Host().dataService, tableName.c_str());
}

} // namespace orva
