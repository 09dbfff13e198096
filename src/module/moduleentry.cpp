// The library's three exported entry points. They only bind the host's values and hand out the
// module object; everything else sits behind the host interfaces.

#include "module/basecfgimpl.h"
#include "session/hostrecord.h"
#include "module/menudispatch.h"
#include "orva/moduleapi.h"

namespace orva {

namespace {

// Owned here: created when the library loads and deleted when it unloads.
TBaseCfgImpl *g_moduleInterface = nullptr;

// Runs at library load, before the host can call any exported function, so QueryModuleInterFace
// never sees null while the library is loaded.
__attribute__((constructor)) void AllocateModuleInterface()
{
    g_moduleInterface = new TBaseCfgImpl();
}

__attribute__((destructor)) void FreeModuleInterface()
{
    // Clears the current application before the module object is deleted, so the object is no
    // longer in use when it goes away.
    SetCurrentApplication(nullptr);
    delete g_moduleInterface;
    g_moduleInterface = nullptr;
}

} // namespace

// Null only before the load constructor has run or after the unload destructor has run.
TBaseCfgImpl *ModuleInterface()
{
    return g_moduleInterface;
}

} // namespace orva

extern "C" {

// Stores the host's untyped pointers in the shared host record without checking them and without
// taking ownership. A second call overwrites the values from the first.
__attribute__((visibility("default"))) void InitModuleDLL(void *dataService, void *environment, void *tableCache,
                                                          void *formProvider, void *moduleRegistry, void *localData,
                                                          void *hostValue6)
{
    orva::HostRecord &record = orva::Host();
    record.dataService = static_cast<orva::DataService *>(dataService);
    record.environment = static_cast<orva::Session *>(environment);
    record.tableCache = static_cast<orva::TableCache *>(tableCache);
    record.formProvider = static_cast<orva::FormProvider *>(formProvider);
    record.moduleRegistry = static_cast<orva::ModuleRegistry *>(moduleRegistry);
    record.localData = static_cast<orva::LocalData *>(localData);
    record.hostValue6 = hostValue6;
}

__attribute__((visibility("default"))) orva::BasicCfgModule *QueryModuleInterFace()
{
    // The TBaseCfgImpl converts implicitly to its BasicCfgModule base.
    return orva::ModuleInterface();
}

__attribute__((visibility("default"))) QWidget *QueryMenuForm(std::intptr_t menuId, orva::Application *application)
{
    // The orva:: qualifier is needed here. Without it, the name would resolve to this global
    // C-linkage function, and the call would recurse into itself.
    return orva::QueryMenuForm(menuId, application);
}

} // extern "C"
