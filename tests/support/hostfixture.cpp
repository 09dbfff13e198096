/*
 * Builds the per-test host around the module on top of DatabaseTest's database. It sets up a
 * temporary folder holding the install directory and a copy of a once-built local store, then the
 * session, table cache, form provider, main window and module registry. All of these are handed as
 * untyped pointers to the module's init function. TearDown closes stray windows, flushes deferred
 * deletes and releases everything before the database goes. The module library and the template
 * store are process-wide statics shared by every test.
 */
#include "hostfixture.h"

#include "host/app/goodslibrary.h"
#include "host/app/recordflaglibrary.h"
#include "host/app/hostformprovider.h"
#include "host/app/hostsession.h"
#include "host/app/modulelibrary.h"
#include "host/local/localstore.h"

#include "orva/moduleapi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <stdexcept>

namespace orva::test {

namespace fs = std::filesystem;

namespace {

// Loading 41,352 streets per test would dominate the suites: the store with schema and address
// tree is built once per process and each test gets a copy of the file.
const std::string &TemplateLocalStore()
{
    // The static folder keeps the template file until process exit. The lambda runs once, and if
    // it throws, the static is initialised again on the next call.
    static QTemporaryDir folder;
    static const std::string path = [] {
        if (!folder.isValid())
            throw std::runtime_error("HostFixture: cannot create a temporary folder");
        const std::string file = (fs::path(folder.path().toStdString()) / "template-local.db").string();
        orva::host::OpenLocalStore(file); // schema + address tree, closed again at once
        return file;
    }();
    return path;
}

orva::host::ModuleLibrary &Module()
{
    // Loaded once; the library stays in the process (dlopen of a loaded library is the same one).
    static orva::host::ModuleLibrary library(orva::host::ModuleLibrary::DefaultPath());
    return library;
}

} // namespace

void HostFixture::SetUp()
{
    DatabaseTest::SetUp();
    m_folder = std::make_unique<QTemporaryDir>();
    // A fatal failure in SetUp returns from SetUp only, and gtest then skips the test body.
    ASSERT_TRUE(m_folder->isValid());
    const fs::path folder(m_folder->path().toStdString());

    orva::host::SessionOptions options;
    options.installDir = (folder / "install").string();
    options.operatorName = "测试员";
    fs::create_directories(fs::path(options.installDir) / "rs");
    m_session = orva::host::BuildSession(options);

    const std::string localPath = (folder / "local.db").string();
    fs::copy_file(TemplateLocalStore(), localPath, fs::copy_options::overwrite_existing);
    m_local = std::make_unique<orva::host::SqliteLocalConnection>(localPath);
    // m_localData only borrows the connection, and TearDown clears the pointer before m_local is
    // released.
    m_localData.connection = m_local.get();

    m_tableCache = std::make_unique<orva::host::CachedTables>(dataService());
    m_formProvider = std::make_unique<orva::host::HostFormProvider>(dataService());
    m_window = std::make_unique<orva::host::MainWindow>(
        [this](std::intptr_t id, orva::Application *application) {
            // The window resolves menu forms through the module's QueryMenuForm entry, the same
            // one queryMenuForm uses.
            return Module().queryMenuForm()(id, application);
        });

    m_registry.Register("Goods.dll", std::make_unique<orva::host::GoodsLibrary>(dataService()));
    m_registry.Register(orva::kRecordFlagLibrary, std::make_unique<orva::host::RecordFlagLibrary>(dataService()));

    orva::host::ModuleLibrary &library = Module();
    // Each object is first cast to its interface type and then to void*, so the module receives
    // the interface subobject's address, which can differ from the derived object's address.
    library.initModuleDLL()(static_cast<void *>(static_cast<orva::DataService *>(&dataService())),
                            static_cast<void *>(&m_session),
                            static_cast<void *>(static_cast<orva::TableCache *>(m_tableCache.get())),
                            static_cast<void *>(static_cast<orva::FormProvider *>(m_formProvider.get())),
                            static_cast<void *>(static_cast<orva::ModuleRegistry *>(&m_registry)),
                            static_cast<void *>(&m_localData),
                            nullptr);
    m_module = library.queryModuleInterFace()();
}

void HostFixture::TearDown()
{
    // Windows left open by the test, apart from the main window, are closed first. The main
    // window's own children go when it is reset.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != m_window.get() && widget->isVisible())
            widget->close();
    }
    m_window.reset(); // deletes the windows it owns
    // Flushes deleteLater requests so pending widgets are destroyed before the form provider,
    // cache and database are released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    m_formProvider.reset();
    m_tableCache.reset();
    m_localData.connection = nullptr;
    m_local.reset();
    m_folder.reset();
    m_module = nullptr;
    DatabaseTest::TearDown();
}

orva::host::CachedTables &HostFixture::tableCache()
{
    return *m_tableCache;
}

orva::host::SqliteLocalConnection &HostFixture::localConnection()
{
    return *m_local;
}

orva::host::MainWindow &HostFixture::application()
{
    return *m_window;
}

QWidget *HostFixture::queryMenuForm(std::intptr_t menuId)
{
    return Module().queryMenuForm()(menuId, m_window.get());
}

void HostFixture::limitRights(std::vector<std::pair<std::int32_t, std::int32_t>> rights)
{
    m_session.rightsLimited = 1;
    m_session.rights = std::move(rights);
}

std::string HostFixture::localScalar(const std::string &sql)
{
    return m_local->Scalar(sql);
}

} // namespace orva::test
