#pragma once

namespace orva {

class Application;
class DataService;
class FormProvider;
class LocalConnection;
class ModuleRegistry;
class TableCache;
struct LocalData;
struct Session;

// The host's seven values as InitModuleDLL stored them, in slot order. Allocated when the library
// is loaded and freed when it is unloaded; nothing but InitModuleDLL writes the slots. The module
// never frees what they point to.
struct HostRecord
{
    DataService *dataService = nullptr;       // 0
    FormProvider *formProvider = nullptr;     // 1
    TableCache *tableCache = nullptr;         // 2
    Session *environment = nullptr;           // 3 the session record
    LocalData *localData = nullptr;           // 4 its first member is the local connection
    ModuleRegistry *moduleRegistry = nullptr; // 5
    void *hostValue6 = nullptr;               // 6 kept, never read
};

// The module-wide record. Valid between library load and unload.
HostRecord &Host();

// The slots as references; each raises OrvaError when the host has not supplied it yet, so that a
// call before InitModuleDLL fails with a message instead of a null dereference.
DataService &HostData();
TableCache &HostCache();
Session &HostSession();
LocalConnection &HostLocal();

// The module's current application object: every entry that may create windows adopts the one
// the host passes. Null is the module's own (before the first entry and after unload).
Application *CurrentApplication();
void SetCurrentApplication(Application *application);

} // namespace orva
