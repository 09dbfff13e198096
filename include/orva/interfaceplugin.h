#pragma once

#include <cstdint>

class QWidget;

namespace orva {

class Application;
class DataService;
class TableCache;
struct Session;

// What an interface library (hardware devices, suppliers' systems, customs payment declaration,
// consignment posting, warehouse systems, service platforms) hands out from its entry point
// QueryInterFace. The module loads a library at most once, initialises the object right away and
// embeds its settings form in the kind's settings window. The object, its library and its form
// belong to the library; the module never unloads or deletes them (the settings form it destroys
// when its window closes, and the library builds a new one on the next GetSettingsForm).
class InterfacePlugin
{
public:
    // Kept first so that the two operations below stay in their slots; the module never destroys
    // the object.
    virtual ~InterfacePlugin() = default;

    // Called once, right after loading: the host's application object, data service, table cache
    // and session record (installDir first), and a kind-dependent extra value: the host's local data
    // (LocalData*) for hardware, supplier and customs payment libraries, its module registry
    // (ModuleRegistry*) for warehouse-system libraries.
    virtual void Initialize(Application *application, DataService *dataService, TableCache *tableCache,
                            Session *environment, void *extra) = 0;
    // The library's settings form, a plain widget the module re-parents into its panel; null when
    // there is nothing to set.
    virtual QWidget *GetSettingsForm() = 0;
};

// The optional capability of a warehouse-system library that runs several connections, each a
// child "<library>/<n>" of it: handed out by the optional entry point QueryWmsConnections. Without
// it the settings window refuses to remove or edit a child connection.
class WmsConnections
{
public:
    virtual ~WmsConnections() = default;
    // Removes the child connection with everything the library keeps for it; false when refused.
    virtual bool RemoveConnection(const char *childDllName) = 0;
    // The settings form of one child connection (the library's widget, re-parented by the module
    // like GetSettingsForm's), null when it has none.
    virtual QWidget *ConnectionForm(const char *childDllName) = 0;
};

} // namespace orva

extern "C" {
// The entry point every interface library exports (no arguments).
using InterfaceQueryInterFaceFn = orva::InterfacePlugin *(*)();
// The optional entry point of multi-connection warehouse-system libraries.
using InterfaceQueryWmsConnectionsFn = orva::WmsConnections *(*)();
}

namespace orva {
inline constexpr const char *kInterfaceQueryInterFace = "QueryInterFace";
inline constexpr const char *kInterfaceQueryWmsConnections = "QueryWmsConnections";
// A library's version: an exported array of four numbers (major, minor, release, build), which the
// settings windows show as "a.b.c.d". A library without it has no version ("").
inline constexpr const char *kInterfaceVersionSymbol = "OrvaInterfaceVersion";
} // namespace orva
