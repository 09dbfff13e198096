/*
 * Tests the host's start-up pieces: parsing of a rights list, the session built from default
 * options, the default data folder, a full Start on a fresh database, and the errors raised when a
 * step fails. The start-up test checks what Start leaves behind: applied schema files, the local
 * store file, the install folder, the loaded module library and its exported entry points. It then
 * runs Start a second time on the same folder and database to check that nothing is recreated. The
 * error test calls OpenDatabase and LoadModule directly and expects LoadModule to throw while no
 * database is open.
 */
#include "host/app/hostcontext.h"
#include "host/app/hostsession.h"
#include "host/app/modulelibrary.h"
#include "host/db/mariadbdataservice.h"
#include "support/databasefresh.h"

#include "orva/error.h"
#include "orva/moduleapi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(RightsListTest, ParsesPairsInOrderAndRejectsBadItems)
{
    using orva::host::ParseRightsList;
    using List = orva::host::RightsList;
    // Each good case pairs text with the expected list. Empty text gives an empty list, and spaces
    // around ids, values and commas are allowed. A trailing comma adds no item, and a repeated id
    // is kept twice in input order rather than merged.
    const std::pair<const char *, List> good[] = {
        {"", {}},
        {"5183=1", {{5183, 1}}},
        {"5183=1,2507=0", {{5183, 1}, {2507, 0}}},
        {" 111 = 1 , 103=0 ,", {{111, 1}, {103, 0}}},
        {"2464=1,2464=0", {{2464, 1}, {2464, 0}}},
    };
    for (const auto &[text, expected] : good) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseRightsList(text), expected);
    }
    // Rejected forms: an id with no '=' or no value, a missing id, a non-numeric id or value, a
    // separator other than a comma, and an oversized id.
    for (const char *bad : {"5183", "5183=", "=1", "abc=1", "5183=yes", "5183=1;2507=0", "99999999999=1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseRightsList(bad), orva::OrvaError);
    }
}

TEST(HostSessionTest, CatalogueNamesEveryRightTheMenuChecks)
{
    // Default options are expected to give an unlimited session, so rightsLimited is 0.
    const orva::Session session = orva::host::BuildSession({});
    EXPECT_EQ(session.rightsLimited, 0);
    // Every id the menu checks must be found in the catalogue with a non-empty name and a positive
    // group. find_if stops at the first entry with that id.
    for (int id : {111, 103, 2464, 5183, 2505, 2506, 2507, 2508, 2509}) {
        SCOPED_TRACE(id);
        const auto found = std::find_if(session.rightCatalogue.begin(), session.rightCatalogue.end(),
                                        [id](const orva::RightDescription &r) { return r.rightId == id; });
        ASSERT_NE(found, session.rightCatalogue.end());
        EXPECT_FALSE(found->name.empty());
        EXPECT_GT(found->group, 0);
    }
}

TEST(HostContextTest, DataFolderDefaultsToXdgDataHome)
{
    // setenv may invalidate the pointer getenv returned, so the old value is copied first. It is
    // put back, or unset, at the end so later tests see the original environment; only EXPECT
    // checks come before that, so the restore always runs.
    const char *saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/var/tmp/xdg-test", 1);
    // The data folder is the XDG data home plus an orva subfolder, and the session's install
    // folder sits inside that data folder.
    EXPECT_EQ(orva::host::DefaultDataDir(), "/var/tmp/xdg-test/orva");
    orva::host::HostContext context({});
    EXPECT_EQ(context.dataDir(), "/var/tmp/xdg-test/orva");
    EXPECT_EQ(context.session().installDir, "/var/tmp/xdg-test/orva/install");
    if (saved)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(HostContextTest, StartsOnAGivenDatabaseAndLoadsTheModule)
{
    orva::test::FreshDatabase database(false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    orva::host::HostOptions options;
    options.dbUrl = database.Url();
    options.dataDir = dir.path().toStdString();
    options.operatorName = "张三";
    options.rightsLimited = true;
    options.rights = {{5183, 1}};
    orva::host::HostContext context(options);
    // Start runs the whole start-up against the given URL and folder; every check below reads what
    // it left behind.
    context.Start();

    EXPECT_EQ(context.privateServer(), nullptr);
    EXPECT_FALSE(context.appliedSchemaFiles().empty()); // a bare database got the shop schema
    EXPECT_TRUE(fs::is_regular_file(fs::path(options.dataDir) / "local.db"));
    EXPECT_TRUE(fs::is_directory(fs::path(options.dataDir) / "install"));
    EXPECT_EQ(context.localData()->connection, context.localConnection());
    // First start fills the local store with the address tree, and 31 is the province count the
    // address tests also expect.
    EXPECT_EQ(context.localConnection()->Scalar("select count(*) from Adr_povince"), "31");
    EXPECT_EQ(context.session().operatorName, "张三");
    EXPECT_EQ(context.session().rightsLimited, 1);
    ASSERT_NE(context.module(), nullptr);
    ASSERT_NE(context.moduleLibrary(), nullptr);
    for (const char *entry : {orva::kInitModuleDLL, orva::kQueryModuleInterFace, orva::kQueryMenuForm}) {
        SCOPED_TRACE(entry);
        // Each entry point must be exported by the handle of the loaded library.
        EXPECT_NE(dlsym(context.moduleLibrary()->Handle(), entry), nullptr);
    }
    // The interface object is one object however often it is asked for.
    EXPECT_EQ(context.moduleLibrary()->queryModuleInterFace()(), context.module());
    // An id outside the menu table gives no form.
    EXPECT_EQ(context.QueryMenuForm(424242, nullptr), nullptr);

    // Starting again on the same folder and database finds everything in place.
    orva::host::HostContext again(options);
    // A second Start on the same state applies no schema file and neither creates the local store
    // nor reloads the addresses.
    again.Start();
    EXPECT_TRUE(again.appliedSchemaFiles().empty());
    EXPECT_FALSE(again.localStoreStatus().created);
    EXPECT_FALSE(again.localStoreStatus().addressLoaded);
}

TEST(HostContextTest, ErrorsNameWhatFailed)
{
    QTemporaryDir dir;
    orva::host::HostOptions options;
    options.dataDir = dir.path().toStdString();
    options.dbUrl = "postgres://nobody@nowhere/db";
    orva::host::HostContext context(options);
    try {
        // OpenDatabase is expected to throw for this URL, with the URL text in its message.
        context.OpenDatabase();
        ADD_FAILURE() << "no error";
    } catch (const orva::OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("postgres://nobody@nowhere/db"), std::string::npos) << error.what();
    }
    EXPECT_THROW(context.LoadModule(), orva::OrvaError); // nothing opened yet

    try {
        // Constructing a ModuleLibrary on a file that does not exist throws a message naming that
        // file.
        orva::host::ModuleLibrary library(dir.path().toStdString() + "/libmissing.so");
        ADD_FAILURE() << "no error";
    } catch (const orva::OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("libmissing.so"), std::string::npos) << error.what();
    }
}

} // namespace
