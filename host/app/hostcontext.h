#pragma once

#include "host/app/demoshop.h"
#include "host/app/hostsession.h"
#include "host/db/noticerequest.h"
#include "host/local/localstore.h"

#include "orva/localdata.h"
#include "orva/session.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orva {
class Application;
class BasicCfgModule;
class DataService;
class FormProvider;
class TableCache;
}

namespace orva::host {

class CachedTables;
class HostModuleRegistry;
class MariaDbDataService;
class ModuleLibrary;
class PrivateServer;

// How the host is started (the shell's and orva-cfg's command-line options).
struct HostOptions
{
    std::string dbUrl;          // mysql://…; empty: $ORVA_DB_URL, else the private server
    std::string dataDir;        // empty: DefaultDataDir()
    std::string operatorName = "管理员";
    bool rightsLimited = false; // true: only the rights below are granted
    RightsList rights;
    std::map<std::string, std::string> switches; // session switches by name
    std::string modulePath;     // empty: libbasiccfg.so beside the running program
    std::string addressDir;     // empty: FindAddressDataDir()
};

// $XDG_DATA_HOME/orva, or ~/.local/share/orva.
std::string DefaultDataDir();
// The name of the database the private server holds.
inline constexpr const char *kPrivateDatabaseName = "orva";

// Everything the host wires up for the module, in start order:
//   Session record (installDir = <data dir>/install: the module keeps files "beside the host
//   program" there, e.g. its picture cache under rs/, and an installed program's own folder is
//   not writable) → database (URL, or the private server under <data dir>/mariadb) → shop schema
//   → table cache → local store <data dir>/local.db → module registry and form provider →
//   libbasiccfg.so loaded and InitModuleDLL called with the host's values.
// Each step raises OrvaError with a message naming what failed.
class HostContext
{
public:
    explicit HostContext(HostOptions options);
    ~HostContext(); // stops the private server when this context started it

    HostContext(const HostContext &) = delete;
    HostContext &operator=(const HostContext &) = delete;

    // All steps below in order.
    void Start();

    void OpenDatabase();    // connects (starting the private server when needed) and applies the shop schema
    void OpenLocalStore();  // creates/opens <data dir>/local.db with the local schema and address tree
    void LoadModule();      // needs the two above
    // Loads the demo shop (needs the database and the local store); see LoadDemoShop.
    DemoShopResult LoadDemoShop();

    // The module's menu form for the id, created for the given application (null: none).
    QWidget *QueryMenuForm(std::intptr_t menuId, orva::Application *application);

    // Where ShowNotice of the data service goes (the shell's notice window).
    void SetNoticeSink(NoticeSink sink);

    const HostOptions &options() const { return m_options; }
    const std::string &dataDir() const { return m_dataDir; }
    std::string localStorePath() const;
    // The database URL in use, without its password ("" before OpenDatabase).
    const std::string &databaseDescription() const { return m_databaseDescription; }
    const LocalStoreStatus &localStoreStatus() const { return m_localStatus; }
    // The shop schema files the last OpenDatabase applied (empty: the schema was current).
    const std::vector<std::string> &appliedSchemaFiles() const { return m_appliedSchemaFiles; }

    orva::Session &session() { return m_session; }
    MariaDbDataService *dataService() const { return m_dataService.get(); }
    orva::TableCache *tableCache() const;
    SqliteLocalConnection *localConnection() const { return m_localConnection.get(); }
    orva::LocalData *localData() { return &m_localData; }
    HostModuleRegistry *moduleRegistry() const { return m_registry.get(); }
    orva::FormProvider *formProvider() const { return m_formProvider.get(); }
    PrivateServer *privateServer() const { return m_server.get(); }
    ModuleLibrary *moduleLibrary() const { return m_module.get(); }
    orva::BasicCfgModule *module() const { return m_moduleInterface; }

private:
    HostOptions m_options;
    std::string m_dataDir;
    orva::Session m_session;
    std::string m_databaseDescription;
    std::vector<std::string> m_appliedSchemaFiles;
    LocalStoreStatus m_localStatus;
    NoticeSink m_noticeSink;

    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<MariaDbDataService> m_dataService;
    std::unique_ptr<CachedTables> m_tableCache;
    std::unique_ptr<SqliteLocalConnection> m_localConnection;
    orva::LocalData m_localData;
    std::unique_ptr<HostModuleRegistry> m_registry;
    std::unique_ptr<orva::FormProvider> m_formProvider;
    std::unique_ptr<ModuleLibrary> m_module;
    orva::BasicCfgModule *m_moduleInterface = nullptr;
};

} // namespace orva::host
