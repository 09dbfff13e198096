#include "host/db/connectionparams.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host_db/privateserverstart.h"

#include "support/databaseserver.h"

#include "orva/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <signal.h>

#include <filesystem>
#include <fstream>

using orva::OrvaError;
using orva::host::ConnectionParams;
using orva::host::ParseDbUrl;
using orva::host::PrivateServer;

using orva::test::StartError;

namespace {

TEST(PrivateServerTest, BogusOptionFailsWithTheFolderAndTheServersOwnError)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string folder = temp.path().toStdString() + "/data";
    PrivateServer server(folder, {"--no-such-option-xyz=1"});
    const std::string message = StartError(server);
    EXPECT_NE(message.find(folder), std::string::npos) << message;
    EXPECT_NE(message.find("no-such-option-xyz"), std::string::npos) << message;
    EXPECT_FALSE(server.IsRunning());
}

TEST(PrivateServerTest, RestartsOnItsExistingFolderWithTheDataKept)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string folder = temp.path().toStdString() + "/data";
    {
        PrivateServer server(folder, {"--innodb-buffer-pool-size=16M"});
        server.Start();
        ASSERT_TRUE(server.IsRunning());
        const pid_t pid = server.Pid();
        {
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("create database keepme;create table keepme.t (V varchar(10));insert into keepme.t values ('kept')", 0, 0);
        }
        server.Stop();
        EXPECT_FALSE(server.IsRunning());
        EXPECT_NE(kill(pid, 0), 0) << "the server process is gone";
    }
    PrivateServer again(folder, {"--innodb-buffer-pool-size=16M"});
    again.Start();
    orva::host::MariaDbDataService admin(again.RootConnection("keepme"));
    EXPECT_EQ(admin.Query("select V from t").FieldAt(0).AsString(), "kept");
}

TEST(PrivateServerTest, UnusableDataFolderFailsNamingIt)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A regular file where a folder should be: fails for root too.
    const std::string blocker = temp.path().toStdString() + "/file";
    std::ofstream(blocker) << "x";
    const std::string folder = blocker + "/data";
    PrivateServer server(folder);
    const std::string message = StartError(server);
    EXPECT_NE(message.find(folder), std::string::npos) << message;
    EXPECT_FALSE(server.IsRunning());
}

TEST(PrivateServerTest, DeepDataFolderGetsAShortSocketPath)
{
    const std::string deep = "/tmp/" + std::string(120, 'd') + "/data";
    PrivateServer server(deep);
    EXPECT_LE(server.SocketPath().size(), 100u) << server.SocketPath();
    EXPECT_EQ(PrivateServer(deep).SocketPath(), server.SocketPath()) << "every copy of the program finds the same socket";
    EXPECT_NE(PrivateServer(deep + "2").SocketPath(), server.SocketPath());

    PrivateServer shallow("/tmp/orva-short");
    EXPECT_EQ(shallow.SocketPath(), "/tmp/orva-short/mysql.sock");
}

TEST(PrivateServerTest, TheHarnessServerServesUtf8mb4AndCaseInsensitiveTableNames)
{
    auto &server = orva::test::DatabaseServer::Instance();
    ASSERT_TRUE(server.Server().IsRunning());
    orva::host::MariaDbDataService admin(server.Admin());
    EXPECT_EQ(admin.Query("select @@lower_case_table_names as v").FieldAt(0).AsString(), "1");
    EXPECT_EQ(admin.Query("select @@character_set_server as v").FieldAt(0).AsString(), "utf8mb4");
    EXPECT_EQ(admin.Query("select @@character_set_connection as v").FieldAt(0).AsString(), "utf8mb4");
    EXPECT_EQ(admin.Query("select @@skip_networking as v").FieldAt(0).AsString(), "1");
}

TEST(PrivateServerTest, SecondServerOnTheSameFolderUsesTheRunningOne)
{
    auto &harness = orva::test::DatabaseServer::Instance();
    PrivateServer second(harness.DataFolder());
    second.Start();
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(second.OwnsProcess());
    second.Stop();
    EXPECT_TRUE(harness.Server().IsRunning()) << "stopping the borrowed server must not end it";
}

TEST(DbUrlTest, ParsesTheSupportedForms)
{
    const struct
    {
        const char *url;
        ConnectionParams expected;
    } cases[] = {
        {"mysql://shop:s3cret@db.example:3307/orva", {"db.example", 3307, "shop", "s3cret", "orva", ""}},
        {"mysql://shop@db.example/orva", {"db.example", 0, "shop", "", "orva", ""}},
        {"mysql://shop:@db.example/orva", {"db.example", 0, "shop", "", "orva", ""}},
        {"mysql://root@/orva?socket=/tmp/x/mysql.sock", {"", 0, "root", "", "orva", "/tmp/x/mysql.sock"}},
        {"mysql://u%40corp:p%3Aw%2Fd%25@h/d%20b", {"h", 0, "u@corp", "p:w/d%", "d b", ""}},
        {"mariadb://u:p@127.0.0.1:3306/x", {"127.0.0.1", 3306, "u", "p", "x", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const ConnectionParams p = ParseDbUrl(c.url);
        EXPECT_EQ(p.host, c.expected.host);
        EXPECT_EQ(p.port, c.expected.port);
        EXPECT_EQ(p.user, c.expected.user);
        EXPECT_EQ(p.password, c.expected.password);
        EXPECT_EQ(p.database, c.expected.database);
        EXPECT_EQ(p.socket, c.expected.socket);
        // Formatting with the password and parsing again gives the same parameters.
        const ConnectionParams again = ParseDbUrl(orva::host::FormatDbUrl(p, true));
        EXPECT_EQ(again.user, p.user);
        EXPECT_EQ(again.password, p.password);
        EXPECT_EQ(again.database, p.database);
        EXPECT_EQ(again.socket, p.socket);
    }
    EXPECT_EQ(orva::host::FormatDbUrl(ParseDbUrl("mysql://u:hidden@h/d")).find("hidden"), std::string::npos);
}

TEST(DbUrlTest, RefusesMalformedUrls)
{
    for (const char *url : {"", "postgres://u@h/d", "mysql://u@h:notaport/d", "mysql://u@h:0/d", "mysql://u@h:70000/d",
                            "mysql://u@/d", "mysql://u@h/d%zz", "mysql://u@h/d%4", "mysql://u@h/d?sockett=/x"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(ParseDbUrl(url), OrvaError);
    }
}

} // namespace
