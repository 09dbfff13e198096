/*
 * Tests of the registry that reads a kind's interface-library rows and loads each named library
 * from the installation's DLL folder, using the fake libraries copied in by the fixture.
 * InitializeLog reads, from an already loaded library, the text the fake recorded of its
 * Initialize call, and Pointers builds the text that record is compared with. The tests cover lazy
 * loading and its notices, duplicate and case-differing names, names that lead out of the DLL
 * folder, the arguments each kind passes to Initialize, and a registry read that fails.
 */
#include "interfaces/interfacelibrary.h"
#include "interfaces/interfacelibraryregistry.h"
#include "session/hostrecord.h"
#include "orva/interfaceplugin.h"

#include "interfacefixture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <sstream>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using InterfaceLibraryTest = InterfaceFixture;

// What the loaded library at the path recorded of its Initialize call ("" when not loaded).
std::string InitializeLog(const std::string &path)
{
    // RTLD_NOLOAD returns a handle only when the library is already loaded, so this check never
    // loads a library itself; a library that was never loaded yields "".
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return std::string();
    // Fakes built without the log entry point give a null symbol, and the result is then "".
    auto log = reinterpret_cast<const char *(*)()>(dlsym(handle, "OrvaSampleInitializeLog"));
    std::string text = log ? log() : std::string();
    // Closes only the extra reference the dlopen above added, so the library stays loaded for the
    // rest of the test.
    dlclose(handle);
    return text;
}

// Streams each pointer with operator<< followed by "|" and ends with the installation folder, for
// example "0x1|0x2|" plus the folder for two values; the order of values must match the order of
// Initialize's arguments.
std::string Pointers(std::initializer_list<const void *> values, const std::string &installDir)
{
    std::ostringstream text;
    for (const void *value : values)
        text << value << "|";
    return text.str() + installDir;
}

TEST_F(InterfaceLibraryTest, LibrariesLoadOnceAndGiveTheirFormOrNothing)
{
    // Clears the table so the registry sees exactly the seven rows inserted next.
    exec("delete from G_Cfg_HardwareInt");
    // The last row repeats "full.so" with a different binding text and bEnable 0, to check which
    // row a lookup returns.
    exec("insert into G_Cfg_HardwareInt(DLLName,DLLDesc,bEnable,WarehouseList) values "
         "('full.so','完整',1,'W1'),('null.so','空接口',1,''),('noentry.so','无入口',1,''),"
         "('noversion.so','无版本',0,''),('missing.so','缺失',1,''),('../outside.so','越界',1,''),"
         "('full.so','重复',0,'W2')");
    Install(INTFAKE_FULL, "full.so");
    Install(INTFAKE_NULL, "null.so");
    Install(INTFAKE_NOENTRY, "noentry.so");
    // "missing.so" is left uninstalled so its lookup reports a missing file.
    Install(INTFAKE_NOVERSION, "noversion.so");
    // A file exists where "../outside.so" points: the name still counts as not found.
    std::filesystem::copy_file(INTFAKE_FULL, std::filesystem::path(installDir()) / "outside.so");

    // Building the registry reads nothing yet; ListLoaded turns true only after a lookup.
    InterfaceLibraryRegistry registry(InterfaceKind::Hardware);
    EXPECT_FALSE(registry.ListLoaded());
    struct Case
    {
        std::string name;
        bool form;
        std::string version;
        std::string notice; // "" when none
    };
    // "noversion.so" gives a settings form but an empty version; only the missing file and the
    // name leading out of the DLL folder raise a notice, each naming the full path under the DLL
    // folder.
    const std::vector<Case> cases = {
        {"full.so", true, "1.2.0.7", ""},
        // loaded, so their version numbers read, but without a plug-in and without a word
        {"null.so", false, "1.2.0.7", ""},
        {"noentry.so", false, "1.2.0.7", ""},
        {"noversion.so", true, "", ""},
        {"missing.so", false, "", "文件" + DllPath("missing.so") + "未找到，请检查"},
        {"../outside.so", false, "", "文件" + DllPath("../outside.so") + "未找到，请检查"},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.name);
        // Cleared per case so the notice count checks only this library's load.
        clearNotices();
        InterfaceLibrary *library = registry.Find(item.name);
        ASSERT_NE(library, nullptr);
        QWidget *form = library->SettingsForm();
        EXPECT_EQ(form != nullptr, item.form);
        // A second ask loads nothing again and tells nothing again.
        EXPECT_EQ(library->SettingsForm(), form);
        EXPECT_TRUE(library->LoadAttempted());
        EXPECT_EQ(library->Version(), item.version);
        ASSERT_EQ(notices().size(), item.notice.empty() ? 0u : 1u);
        if (!item.notice.empty()) {
            EXPECT_EQ(notices()[0].text, item.notice);
            // A notice for a missing file is of kind 9 and sized 400 by 300.
            EXPECT_EQ(notices()[0].kind, 9);
            EXPECT_EQ(notices()[0].width, 400);
            EXPECT_EQ(notices()[0].height, 300);
        }
        // The test deletes each form it was handed.
        delete form;
    }
    EXPECT_TRUE(registry.ListLoaded());
    // The first of two rows with one name is the one found; its binding text is the row's.
    const auto entries = registry.Entries();
    // The duplicate row has its own entry, seven in all, and its own library object, which stays
    // unloaded because Find returns the first row's object.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].first, "W1");
    EXPECT_EQ(registry.Find("full.so"), entries[0].second);
    EXPECT_NE(entries[6].second, entries[0].second);
    EXPECT_FALSE(entries[6].second->LoadAttempted());
    // Lookups are case-sensitive: "FULL.so" finds nothing.
    EXPECT_EQ(registry.Find("FULL.so"), nullptr);
    // The file outside the DLL folder was never loaded.
    EXPECT_EQ(InitializeLog((std::filesystem::path(installDir()) / "outside.so").string()), "");

    // Initialize got the application, data service, table cache, session and, for hardware, the
    // local data.
    HostRecord &host = Host();
    // A hardware library's Initialize receives the application, data service, table cache, session
    // and local data, followed by the installation folder.
    EXPECT_EQ(InitializeLog(DllPath("full.so")),
              Pointers({CurrentApplication(), host.dataService, host.tableCache, host.environment, host.localData},
                       installDir()));
}

TEST_F(InterfaceLibraryTest, WarehouseLibrariesGetTheModuleRegistryAndTheirConnections)
{
    // The two fakes stand for a library with connections and one without.
    Install(INTFAKE_FULL, "libwms_cloud.so");
    Install(INTFAKE_NOVERSION, "libwms_standard.so");
    // Only names listed under this dictionary type count as in the batch-cancel list.
    exec("insert into g_cfg_dict(DictType,DictKey) values ('wms_batchcanceltradeinfo_dllnames','libwms_cloud.so')");
    InterfaceLibraryRegistry registry(InterfaceKind::Wms);
    InterfaceLibrary *cloud = registry.Find("libwms_cloud.so");
    ASSERT_NE(cloud, nullptr);
    // The library is loaded explicitly here, without asking for a form.
    cloud->Load();
    HostRecord &host = Host();
    // For the warehouse kind the last pointer passed is the module registry rather than the local
    // data.
    EXPECT_EQ(InitializeLog(DllPath("libwms_cloud.so")),
              Pointers({CurrentApplication(), host.dataService, host.tableCache, host.environment, host.moduleRegistry},
                       installDir()));
    // The full fake provides a connections object; the fake without a version provides none, so
    // Connections stays null.
    EXPECT_NE(cloud->Connections(), nullptr);
    InterfaceLibrary *standard = registry.Find("libwms_standard.so");
    standard->Load();
    EXPECT_EQ(standard->Connections(), nullptr);
    EXPECT_TRUE(registry.InBatchCancelList("libwms_cloud.so"));
    EXPECT_FALSE(registry.InBatchCancelList("libwms_standard.so"));
}

TEST_F(InterfaceLibraryTest, AFailingRegistryReadIsReadAgainOnTheNextLookup)
{
    // Renaming the table away makes the first lookup's read throw.
    exec("rename table G_Cfg_ProviderInt to G_Cfg_ProviderInt_away");
    InterfaceLibraryRegistry registry(InterfaceKind::Provider);
    EXPECT_ANY_THROW(registry.Find("libprov_edi.so"));
    // After a failed read the list counts as not loaded, so the next lookup reads the table again
    // instead of keeping an empty list.
    EXPECT_FALSE(registry.ListLoaded());
    exec("rename table G_Cfg_ProviderInt_away to G_Cfg_ProviderInt");
    EXPECT_NE(registry.Find("libprov_edi.so"), nullptr);
    EXPECT_TRUE(registry.ListLoaded());
}

} // namespace
} // namespace orva::test
