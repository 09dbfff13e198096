#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace orva {

class Application;
class DataService;
class TableCache;

// The object a logistics interface library hands out from its entry QueryInterFace. The module
// initialises it once, right after loading, docks its configuration form into "物流接口设置" and
// tells it to save that form's settings for a company when the assignments are saved. The object
// and its form belong to the library and live until the process ends.
class LogisticInterface
{
public:
    virtual ~LogisticInterface() = default;

    // Called once after loading: the host's application object, its data service, the text
    // "Operator=<operator name>" and the host's table cache (the connection's cached tables).
    virtual void Initialize(Application *application, DataService *dataService, const std::string &operatorText,
                            TableCache *tableCache) = 0;
    // The library's configuration form (a plain widget the module re-parents into its panel), or
    // null when the interface has nothing to configure.
    virtual QWidget *ConfigForm() = 0;
    // The library's version as four numbers joined by "." ("" when unknown).
    virtual std::string Version() const = 0;
    // Saves what its configuration form holds for the partner company.
    virtual void SaveConfig(std::int32_t logisticId) = 0;
};

} // namespace orva

extern "C" {
// The one entry point of a logistics interface library (no arguments).
using LogisticQueryInterFaceFn = orva::LogisticInterface *(*)();

// The notification plug-in LogisticPost, told when logistics configuration changes.
// CreateInstance prepares it (true on success), FreeInstance lets it go; CacheChanged is optional.
using LogisticPostCreateInstanceFn = bool (*)();
using LogisticPostFreeInstanceFn = void (*)();
// The connection whose configuration changed (the host's data service) and the changed table.
using LogisticPostCacheChangedFn = void (*)(orva::DataService *connection, const char *tableName);
}

namespace orva {
inline constexpr const char *kLogisticQueryInterFace = "QueryInterFace";
inline constexpr const char *kLogisticPostCreateInstance = "CreateInstance";
inline constexpr const char *kLogisticPostFreeInstance = "FreeInstance";
inline constexpr const char *kLogisticPostCacheChanged = "CacheChanged";
inline constexpr const char *kLogisticPostFileName = "libLogisticPost.so";
} // namespace orva
