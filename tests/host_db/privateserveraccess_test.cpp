// What other local users and foreign servers can do to the private server: nothing.
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host_db/privateserverstart.h"

#include "support/databaseserver.h"
#include "support/otheruser.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using orva::OrvaError;
using orva::host::MariaDbDataService;
using orva::host::PrivateServer;

using orva::test::StartError;

namespace {

unsigned Mode(const std::string &path)
{
    struct stat info{};
    return lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// A second local account sees a started server as a closed door: it cannot list the data
// folder, nor log in over the socket as root or as the owner, even where the folder above is
// open to everybody.
TEST(PrivateServerAccessTest, AnotherUserCannotEnterTheFolderNorLogIn)
{
    if (!orva::test::CanActAsAnotherUser())
        GTEST_SKIP() << "switching to a second user needs root and the user nobody";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_EQ(chmod(temp.path().toLocal8Bit().constData(), 0755), 0);
    const std::string folder = temp.path().toStdString() + "/data";
    PrivateServer server(folder, {"--innodb-buffer-pool-size=16M"});
    server.Start();

    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(server.FilesFolder()), 0700u);
    // The test itself can see the other user's view only if that user can run programs here.
    ASSERT_EQ(orva::test::RunAsAnotherUser({"/bin/ls", "/"}), 0);
    EXPECT_GT(orva::test::RunAsAnotherUser({"/bin/ls", folder}), 0) << "the data folder is listed by another user";
    for (const std::string &user : {std::string("root"), orva::host::PrivateServer(folder).RootConnection().user}) {
        SCOPED_TRACE(user);
        EXPECT_GT(orva::test::RunAsAnotherUser({"/usr/bin/mariadb", "--no-defaults", "-u" + user, "-S", server.SocketPath(), "-e", "select 1"}), 0)
            << "another user logged in";
    }
    EXPECT_TRUE(server.IsRunning());
}

// Inside, no account logs in without a password and the server reads and writes files only in
// its own folder.
TEST(PrivateServerAccessTest, NoPasswordlessAccountAndFilesOnlyInThePrivateFolder)
{
    auto &harness = orva::test::DatabaseServer::Instance();
    MariaDbDataService admin(harness.Admin());
    // Every account needs a password or the OS user's identity; none is reachable from a host.
    EXPECT_EQ(admin.Query("select group_concat(concat(User, '@', Host)) as a from mysql.global_priv where "
                          "ifnull(json_value(Priv, '$.plugin'), 'mysql_native_password') = 'mysql_native_password' "
                          "and ifnull(json_value(Priv, '$.authentication_string'), '') = '' "
                          "and ifnull(json_extract(Priv, '$.account_locked'), 'false') <> 'true'")
                  .FieldAt(0)
                  .AsString(),
              "");
    // The locked system account that owns the mysql.user view stays.
    EXPECT_EQ(admin.Query("select count(*) as n from mysql.user where User = 'mariadb.sys'").FieldAt(0).AsString(), "1");
    EXPECT_EQ(admin.Query("select group_concat(concat(User, '@', Host)) as a from mysql.global_priv where Host <> 'localhost'")
                  .FieldAt(0)
                  .AsString(),
              "");
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(admin.Query("select @@secure_file_priv as p").FieldAt(0).AsString(),
                               harness.Server().FilesFolder(), ec));
    EXPECT_TRUE(admin.Query("select load_file('/etc/passwd') as f").FieldAt(0).IsNull());
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string target = outside.path().toStdString() + "/out.txt";
    EXPECT_THROW(admin.ExecSQL("select 'x' into outfile '" + target + "'", 0, 0), OrvaError);
    EXPECT_FALSE(fs::exists(target));
    // Temporary tables and files stay in the private folder too (in the shared /tmp, servers
    // initialised at the same moment took each other's temporary table names and aborted).
    EXPECT_TRUE(fs::equivalent(admin.Query("select @@tmpdir as t").FieldAt(0).AsString(), harness.Server().TempFolder(), ec));
    EXPECT_EQ(fs::status(harness.Server().TempFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A folder set up by an earlier version (root and root@127.0.0.1 without a password, an
// anonymous account) is closed on the next start, and the data stays usable.
TEST(PrivateServerAccessTest, OpenAccountsOfAnOlderFolderAreClosedOnStart)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string folder = temp.path().toStdString() + "/data";
    {
        PrivateServer server(folder, {"--innodb-buffer-pool-size=16M"});
        server.Start();
        MariaDbDataService admin(server.RootConnection());
        admin.ExecSQL("create user 'root'@'127.0.0.1';create user ''@'localhost';"
                      "create database keep;create table keep.t (V int);insert into keep.t values (7)",
                      0, 0);
        if (server.RootConnection().user == "root")
            admin.ExecSQL("alter user 'root'@'localhost' identified via mysql_native_password using ''", 0, 0);
        else
            admin.ExecSQL("alter user 'root'@'localhost' identified via mysql_native_password using '';"
                          "drop user " + orva::QuotedStr(server.RootConnection().user) + "@'localhost'",
                          0, 0);
        server.Stop();
    }
    PrivateServer again(folder, {"--innodb-buffer-pool-size=16M"});
    again.Start();
    MariaDbDataService admin(again.RootConnection("keep"));
    EXPECT_EQ(admin.Query("select V from t").FieldAt(0).AsString(), "7");
    EXPECT_EQ(admin.Query("select group_concat(concat(User, '@', Host, ':', json_value(Priv, '$.plugin')) order by User, Host) "
                          "as a from mysql.global_priv where User in ('', 'root')")
                  .FieldAt(0)
                  .AsString(),
              "root@localhost:unix_socket");
}

// Any user can make a folder in /tmp: a socket folder that is not ours alone is refused before
// anything is started or attached.
TEST(PrivateServerAccessTest, ForeignOrOpenSocketFolderIsRefused)
{
    const std::string deep = "/tmp/" + std::string(110, 'f') + "-" + std::to_string(getpid()) + "/data";
    const std::string socketFolder = fs::path(PrivateServer(deep).SocketPath()).parent_path().string();
    ASSERT_EQ(socketFolder.rfind("/tmp/", 0), 0u) << socketFolder;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());

    struct Case
    {
        const char *name;
        bool needsRoot;
        void (*prepare)(const std::string &folder, const std::string &elsewhere);
    };
    const Case cases[] = {
        {"open to everybody", false,
         [](const std::string &f, const std::string &) {
             ASSERT_EQ(mkdir(f.c_str(), 0700), 0);
             ASSERT_EQ(chmod(f.c_str(), 0777), 0);
         }},
        {"a symbolic link", false,
         [](const std::string &f, const std::string &e) { ASSERT_EQ(symlink(e.c_str(), f.c_str()), 0); }},
        {"owned by another user", true,
         [](const std::string &f, const std::string &) {
             ASSERT_EQ(mkdir(f.c_str(), 0700), 0);
             ASSERT_EQ(chown(f.c_str(), getpwnam("nobody")->pw_uid, getpwnam("nobody")->pw_gid), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !orva::test::CanActAsAnotherUser())
            continue;
        std::error_code ec;
        fs::remove(socketFolder, ec);
        c.prepare(socketFolder, elsewhere.path().toStdString());
        PrivateServer server(deep);
        const std::string message = StartError(server);
        EXPECT_NE(message.find(socketFolder), std::string::npos) << message;
        EXPECT_FALSE(server.IsRunning());
        EXPECT_FALSE(fs::exists(deep + "/mysql")) << "nothing was initialised";
        fs::remove(socketFolder, ec);
    }
    std::error_code ec;
    fs::remove_all(fs::path(deep).parent_path(), ec);
}

// A server on our socket path that serves another data folder is not taken for ours.
TEST(PrivateServerAccessTest, ServerOfAnotherDataFolderOnOurSocketIsRefused)
{
    auto &harness = orva::test::DatabaseServer::Instance();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string folder = temp.path().toStdString() + "/data";
    PrivateServer server(folder);
    ASSERT_EQ(server.SocketPath(), folder + "/mysql.sock");
    fs::create_directories(folder);
    fs::create_symlink(harness.Server().SocketPath(), server.SocketPath());
    const std::string message = StartError(server);
    EXPECT_NE(message.find("另一个数据目录"), std::string::npos) << message;
    EXPECT_FALSE(server.IsRunning());
    EXPECT_TRUE(harness.Server().IsRunning());
}

} // namespace
