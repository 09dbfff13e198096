/*
 * Holds the host record and the current application as library-wide globals, created when the
 * library loads and freed when it unloads. The Host accessors hand out the host's services. Each
 * raises OrvaError naming the slot when the host has not filled it.
 */
#include "session/hostrecord.h"

#include "orva/error.h"
#include "orva/localdata.h"
#include "orva/session.h"

namespace orva {

namespace {

HostRecord *g_hostRecord = nullptr;
Application *g_currentApplication = nullptr;

// Library load and unload: the record lives exactly as long as the library is mapped.
__attribute__((constructor)) void AllocateHostRecord()
{
    // Because this runs at load, Host() dereferences the pointer without a check while the library
    // is mapped.
    g_hostRecord = new HostRecord();
    g_currentApplication = nullptr;
}

__attribute__((destructor)) void FreeHostRecord()
{
    g_currentApplication = nullptr;
    delete g_hostRecord;
    g_hostRecord = nullptr;
}

[[noreturn]] void RaiseMissing(const char *slot)
{
    throw OrvaError(std::string("模块尚未初始化：宿主未提供") + slot);
}

} // namespace

HostRecord &Host()
{
    return *g_hostRecord;
}

DataService &HostData()
{
    // Example: with dataService unset, the error reads "模块尚未初始化：宿主未提供dataService".
    if (!Host().dataService)
        RaiseMissing("dataService");
    return *Host().dataService;
}

TableCache &HostCache()
{
    if (!Host().tableCache)
        RaiseMissing("tableCache");
    return *Host().tableCache;
}

Session &HostSession()
{
    if (!Host().environment)
        RaiseMissing("environment");
    return *Host().environment;
}

LocalConnection &HostLocal()
{
    // Both the localData slot and its connection must be set; if either is missing, the same
    // localData error is raised.
    if (!Host().localData || !Host().localData->connection)
        RaiseMissing("localData");
    return *Host().localData->connection;
}

Application *CurrentApplication()
{
    return g_currentApplication;
}

void SetCurrentApplication(Application *application)
{
    // Only stores the pointer; the application is not owned here and is not freed on unload.
    g_currentApplication = application;
}

} // namespace orva
