// The shell's own data (private server, local store, settings) belongs to its user alone, also
// when an earlier version left it open, and the program still starts on it.
#include "host/app/hostcontext.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/local/sqlitelocalconnection.h"

#include "support/otheruser.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

unsigned Mode(const fs::path &path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// Unsets a variable for the test's duration.
class UnsetVariable
{
public:
    explicit UnsetVariable(const char *name) : m_name(name)
    {
        if (const char *value = std::getenv(name))
            m_saved = value;
        unsetenv(name);
    }
    ~UnsetVariable()
    {
        if (m_saved)
            setenv(m_name, m_saved->c_str(), 1);
    }

private:
    const char *m_name;
    std::optional<std::string> m_saved;
};

TEST(PrivateDataTest, DataFolderServerAndLocalStoreAreTheOwnersAlone)
{
    const UnsetVariable noUrl("ORVA_DB_URL");
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_EQ(chmod(temp.path().toLocal8Bit().constData(), 0755), 0);
    const fs::path data = fs::path(temp.path().toStdString()) / "orva";
    // As an earlier version left them: readable by everybody.
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0755));
    std::ofstream(data / "local.db").close();
    fs::permissions(data / "local.db", fs::perms(0644));

    orva::host::HostOptions options;
    options.dataDir = data.string();
    {
        orva::host::HostContext context(options);
        context.Start();
        ASSERT_NE(context.privateServer(), nullptr);
        ASSERT_NE(context.module(), nullptr);
        EXPECT_EQ(context.dataService()->Query("select count(*) as n from G_Cfg_ShopList").FieldAt(0).IsNull(), false);

        EXPECT_EQ(Mode(data), 0700u);
        EXPECT_EQ(Mode(data / "mariadb"), 0700u);
        EXPECT_EQ(Mode(data / "local.db"), 0600u);

        if (orva::test::CanActAsAnotherUser()) {
            ASSERT_EQ(orva::test::RunAsAnotherUser({"/bin/ls", temp.path().toStdString()}), 0);
            EXPECT_GT(orva::test::RunAsAnotherUser({"/bin/ls", data.string()}), 0);
            EXPECT_GT(orva::test::RunAsAnotherUser({"/bin/cat", (data / "local.db").string()}), 0);
            EXPECT_GT(orva::test::RunAsAnotherUser({"/usr/bin/mariadb", "--no-defaults", "-uroot", "-S",
                                                    context.privateServer()->SocketPath(), "-e", "select 1"}),
                      0);
        }
    }
    // A new store is private from its first byte, wherever it is made.
    const fs::path fresh = fs::path(temp.path().toStdString()) / "fresh.db";
    orva::host::SqliteLocalConnection store(fresh.string());
    store.Execute("create table t (v int)");
    EXPECT_EQ(Mode(fresh), 0600u);
}

} // namespace
