/*
 * Builds the host's runtime objects, owns them, and hands them to the loaded module. The
 * constructor only resolves the data folder and builds the session record. Start then opens the
 * shop database, opens the local store and loads the module, in that order. The database is a URL
 * from the options or ORVA_DB_URL, or else a private server started under the data folder. Loading
 * the module calls its init entry with pointers to the objects held here. LoadModule and
 * LoadDemoShop raise OrvaError unless both the database and the local store are open. The notice
 * sink may be set before or after the data service exists.
 */
#include "host/app/hostcontext.h"

#include "host/app/sampleinterfaces.h"

#include "host/app/goodslibrary.h"
#include "host/app/recordflaglibrary.h"
#include "host/app/hostformprovider.h"
#include "host/app/modulelibrary.h"
#include "host/app/moduleregistry.h"
#include "host/db/cachedtables.h"
#include "host/db/connectionparams.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privatefolder.h"
#include "host/db/privateserver.h"
#include "host/db/shopschema.h"

#include "orva/error.h"
#include "orva/moduleapi.h"

#include <cstdlib>
#include <filesystem>

namespace orva::host {

namespace fs = std::filesystem;

// XDG_DATA_HOME counts only when it is set, non-empty and absolute: /data gives /data/orva, and a
// relative value falls through to HOME. With HOME unset or empty the base becomes /tmp, giving
// /tmp/.local/share/orva.
std::string DefaultDataDir()
{
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "orva").string();
    const char *home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "orva").string();
}

HostContext::HostContext(HostOptions options) : m_options(std::move(options))
{
    // The session's install directory is always derived from the resolved data folder, so a custom
    // dataDir moves install/ along with it.
    m_dataDir = m_options.dataDir.empty() ? DefaultDataDir() : m_options.dataDir;
    SessionOptions sessionOptions;
    sessionOptions.installDir = (fs::path(m_dataDir) / "install").string();
    sessionOptions.operatorName = m_options.operatorName;
    sessionOptions.rightsLimited = m_options.rightsLimited;
    sessionOptions.rights = m_options.rights;
    sessionOptions.switches = m_options.switches;
    m_session = BuildSession(sessionOptions);
}

HostContext::~HostContext()
{
    // The module keeps pointers to what follows until the process ends; forms that use them are
    // closed by the shell before the context goes. Free in reverse order of creation.
    m_formProvider.reset();
    m_tableCache.reset();
    m_dataService.reset();
    if (m_server)
        m_server->Stop();
}

void HostContext::Start()
{
    OpenDatabase();
    OpenLocalStore();
    LoadModule();
}

std::string HostContext::localStorePath() const
{
    return (fs::path(m_dataDir) / "local.db").string();
}

void HostContext::OpenDatabase()
{
    // The folder holds the private server, the local store and the settings: its owner's alone.
    MakePrivateFolder(m_dataDir);
    // The error_code overload keeps create_directories from throwing; its result is not checked
    // here.
    std::error_code ec;
    fs::create_directories(fs::path(m_session.installDir) / "rs", ec);

    // The URL comes first from the options, then from a non-empty ORVA_DB_URL, and only when both
    // are empty is the private server started.
    std::string url = m_options.dbUrl;
    if (url.empty()) {
        if (const char *env = std::getenv("ORVA_DB_URL"); env && *env)
            url = env;
    }
    ConnectionParams params;
    if (!url.empty()) {
        params = ParseDbUrl(url);
    } else {
        m_server = std::make_unique<PrivateServer>((fs::path(m_dataDir) / "mariadb").string());
        m_server->Start();
        // The private server starts empty: create the shop database once, then use it.
        MariaDbDataService bootstrap(m_server->RootConnection());
        bootstrap.ExecSQL(std::string("CREATE DATABASE IF NOT EXISTS ") + kPrivateDatabaseName
                              + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci",
                          0, 0);
        // After the bootstrap connection has created the database, every later connection goes to
        // it by name as root.
        params = m_server->RootConnection(kPrivateDatabaseName);
    }
    // Made from the final params, so it describes both a parsed URL and the private server's
    // connection.
    m_databaseDescription = FormatDbUrl(params);
    m_dataService = std::make_unique<MariaDbDataService>(params);
    // A sink set before the database was opened is applied here; SetNoticeSink covers the case
    // where it is set later.
    if (m_noticeSink)
        m_dataService->SetNoticeSink(m_noticeSink);
    // Keeps the list of applied schema files for appliedSchemaFiles; the list is empty when the
    // schema was already current.
    m_appliedSchemaFiles = ApplyShopSchema(*m_dataService);
    // The interface settings windows find a library for every registry row.
    InstallSampleInterfaceLibraries(*m_dataService, m_session.installDir, SampleInterfaceLibraryPath());
    // The table cache and the form provider hold the data service by reference, which is why the
    // destructor frees them first.
    m_tableCache = std::make_unique<CachedTables>(*m_dataService);
    m_formProvider = std::make_unique<HostFormProvider>(*m_dataService);
}

void HostContext::OpenLocalStore()
{
    std::error_code ec;
    fs::create_directories(m_dataDir, ec);
    // The qualified name calls the free function of this namespace rather than this member. The
    // open status is written into m_localStatus through the pointer.
    m_localConnection = orva::host::OpenLocalStore(localStorePath(), &m_localStatus, m_options.addressDir);
    // m_localData holds only a raw pointer into the connection owned by m_localConnection, so the
    // connection must stay alive as long as the module may read it.
    m_localData.connection = m_localConnection.get();
}

void HostContext::LoadModule()
{
    if (!m_dataService || !m_localConnection)
        throw orva::OrvaError("模块加载前须先打开数据库和本地数据库");
    // The registry is created on the first call only; later calls reuse it.
    if (!m_registry)
        m_registry = std::make_unique<HostModuleRegistry>();
    m_registry->Register("Goods.dll", std::make_unique<GoodsLibrary>(*m_dataService));
    m_registry->Register(orva::kRecordFlagLibrary, std::make_unique<RecordFlagLibrary>(*m_dataService));
    // An empty modulePath loads ModuleLibrary::DefaultPath(). In the init call below, each pointer
    // is first cast to its interface type and only then to void*. The module therefore receives
    // the address of that interface subobject, which can differ from the derived object's address.
    m_module = std::make_unique<ModuleLibrary>(m_options.modulePath.empty() ? ModuleLibrary::DefaultPath()
                                                                            : m_options.modulePath);
    // The host's argument order: data service, session, table cache, form provider, registry,
    // local data holder, and one value the module keeps unread. Each goes as its interface type.
    m_module->initModuleDLL()(static_cast<void *>(static_cast<orva::DataService *>(m_dataService.get())),
                              static_cast<void *>(&m_session),
                              static_cast<void *>(static_cast<orva::TableCache *>(m_tableCache.get())),
                              static_cast<void *>(m_formProvider.get()),
                              static_cast<void *>(static_cast<orva::ModuleRegistry *>(m_registry.get())),
                              static_cast<void *>(&m_localData),
                              nullptr);
    // Queried after init; the returned interface pointer is not owned by this context.
    m_moduleInterface = m_module->queryModuleInterFace()();
}

DemoShopResult HostContext::LoadDemoShop()
{
    if (!m_dataService || !m_localConnection)
        throw orva::OrvaError("载入演示店铺前须先打开数据库和本地数据库");
    // Calls the namespace's free function, not this member.
    DemoShopResult result = orva::host::LoadDemoShop(*m_dataService, *m_localConnection);
    // The cache is refreshed only when some demo file was actually loaded.
    if (!result.loadedFiles.empty() && m_tableCache)
        m_tableCache->RefreshAll();
    return result;
}

QWidget *HostContext::QueryMenuForm(std::intptr_t menuId, orva::Application *application)
{
    // Requires LoadModule to have run.
    if (!m_module)
        throw orva::OrvaError("模块尚未加载");
    // A null application is passed through to the module unchanged.
    return m_module->queryMenuForm()(menuId, application);
}

void HostContext::SetNoticeSink(NoticeSink sink)
{
    // The sink is stored so that a later OpenDatabase can pass it on, and it is also applied to a
    // data service that is already open.
    m_noticeSink = std::move(sink);
    if (m_dataService)
        m_dataService->SetNoticeSink(m_noticeSink);
}

orva::TableCache *HostContext::tableCache() const
{
    return m_tableCache.get();
}

} // namespace orva::host
