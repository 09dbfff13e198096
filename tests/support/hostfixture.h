#pragma once

#include "databasetest.h"

#include "host/app/hostformprovider.h"
#include "host/app/mainwindow.h"
#include "host/app/moduleregistry.h"
#include "host/db/cachedtables.h"
#include "host/local/sqlitelocalconnection.h"

#include "orva/basiccfgmodule.h"
#include "orva/localdata.h"
#include "orva/session.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace orva::test {

// The whole stand-in host around the real module, per test: a fresh shop database (from
// DatabaseTest: dataService(), exec, scalar, rows, notices), a temporary local store with the
// local schema and the address tree, an unrestricted session, the table cache, the host's form
// provider and module registry, the shell's main window as the application, and libbasiccfg.so
// (dlopen'ed from the test executable's folder) initialised with all of them in SetUp.
// The module keeps one host record per process: every test's SetUp calls InitModuleDLL again
// with that test's objects. TearDown closes the windows left open and drops the database.
class HostFixture : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    orva::host::CachedTables &tableCache();
    orva::host::SqliteLocalConnection &localConnection();
    orva::LocalData &localData() { return m_localData; }
    orva::Session &session() { return m_session; }          // tests may set rights before acting
    orva::host::MainWindow &application();                  // the host's main window ("Orva")
    orva::host::HostModuleRegistry &moduleRegistry() { return m_registry; }
    orva::BasicCfgModule *module() const { return m_module; }
    const std::string &installDir() const { return m_session.installDir; }

    // The module's QueryMenuForm for the id with application() (exceptions pass through).
    QWidget *queryMenuForm(std::intptr_t menuId);
    // Limits the operator to the given rights (id, value) — GetRight then answers from the list.
    void limitRights(std::vector<std::pair<std::int32_t, std::int32_t>> rights);

    // The local store's first cell of the last result ("" when none).
    std::string localScalar(const std::string &sql);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    orva::Session m_session;
    std::unique_ptr<orva::host::CachedTables> m_tableCache;
    std::unique_ptr<orva::host::SqliteLocalConnection> m_local;
    orva::LocalData m_localData;
    orva::host::HostModuleRegistry m_registry;
    std::unique_ptr<orva::host::HostFormProvider> m_formProvider;
    std::unique_ptr<orva::host::MainWindow> m_window;
    orva::BasicCfgModule *m_module = nullptr;
};

} // namespace orva::test
