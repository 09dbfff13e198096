// The shop database connection: what the URL may say, encryption, time-outs, and typed
// keywords in LIKE searches.
#include "host/db/connectionparams.h"
#include "host/db/mariadbdataservice.h"

#include "support/databasefresh.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

using orva::OrvaError;
using orva::host::ConnectionParams;
using orva::host::DbTls;
using orva::host::MariaDbDataService;
using orva::host::ParseDbUrl;

namespace {

std::string ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const OrvaError &e) {
        return e.what();
    }
    ADD_FAILURE() << "expected an OrvaError";
    return std::string();
}

// A refused URL is named in the message, but never with its password.
TEST(DbUrlSecretsTest, ErrorsNeverRepeatThePassword)
{
    for (const char *url : {"postgres://shop:Pw0rd-s3cret@h/d", "mysql://shop:Pw0rd-s3cret@h:notaport/d",
                            "mysql://shop:Pw0rd-s3cret@h/d%zz", "mysql://shop:Pw0rd-s3cret@h/d?bogus=1",
                            "mysql://shop:Pw0rd-s3cret@h/d?ssl=maybe", "mysql://shop:Pw0rd-s3cret@h/d?read-timeout=0",
                            "mysql://shop:Pw0rd/s3cret@h/d", "mysql://shop:Pw0rd@s3cret@h:x/d", "mysql://shop:Pw0rd%zzs3cret@h/d"}) {
        SCOPED_TRACE(url);
        const std::string message = ErrorOf([&] { ParseDbUrl(url); });
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
        EXPECT_EQ(message.find("Pw0rd"), std::string::npos) << message;
        EXPECT_NE(message.find("shop:***@"), std::string::npos) << message;
    }
}

TEST(DbUrlSecretsTest, FailedConnectNamesTheServerWithoutThePassword)
{
    ConnectionParams params = orva::test::FreshDatabase(false).Params();
    params.password = "Pw0rd-s3cret";
    params.user = "nosuchuser";
    const std::string message = ErrorOf([&] { MariaDbDataService service(params); });
    EXPECT_NE(message.find("nosuchuser"), std::string::npos) << message;
    EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
}

TEST(DbUrlTlsTest, EncryptionIsRequiredForEveryServerButThisMachine)
{
    const struct
    {
        const char *url;
        bool requiresTls;
    } cases[] = {
        {"mysql://u:p@db.example/shop", true},
        {"mysql://u:p@192.168.1.20:3306/shop", true},
        {"mysql://u:p@localhost/shop", false},
        {"mysql://u:p@127.0.0.1/shop", false},
        {"mysql://u:p@127.0.2.1/shop", false},
        {"mysql://u@/shop?socket=/run/x.sock", false},
        {"mysql://u:p@db.example/shop?ssl=off", false},
        {"mysql://u:p@db.example/shop?ssl=auto", true},
        {"mysql://u:p@localhost/shop?ssl=required", true},
        {"mysql://u@/shop?socket=/run/x.sock&ssl=on", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const ConnectionParams params = ParseDbUrl(c.url);
        EXPECT_EQ(orva::host::RequiresTls(params), c.requiresTls);
        // What the URL says survives formatting and parsing again.
        EXPECT_EQ(orva::host::RequiresTls(ParseDbUrl(orva::host::FormatDbUrl(params, true))), c.requiresTls);
    }
    const ConnectionParams withOptions =
        ParseDbUrl("mysql://u:p@db.example/shop?ssl-ca=/etc/orva/ca.pem&read-timeout=30&write-timeout=5");
    EXPECT_EQ(withOptions.tlsCaFile, "/etc/orva/ca.pem");
    EXPECT_EQ(withOptions.readTimeoutSeconds, 30u);
    EXPECT_EQ(withOptions.writeTimeoutSeconds, 5u);
    const ConnectionParams again = ParseDbUrl(orva::host::FormatDbUrl(withOptions));
    EXPECT_EQ(again.tlsCaFile, withOptions.tlsCaFile);
    EXPECT_EQ(again.readTimeoutSeconds, 30u);
    EXPECT_EQ(again.writeTimeoutSeconds, 5u);
}

// A server that offers no TLS (the test server has none) is refused when TLS is required,
// instead of the client going on in clear text.
TEST(DbUrlTlsTest, RequiredTlsRefusesAServerWithoutIt)
{
    orva::test::FreshDatabase database(false);
    ConnectionParams params = database.Params();
    EXPECT_NO_THROW(MariaDbDataService plain(params));
    params.tls = DbTls::Required;
    const std::string message = ErrorOf([&] { MariaDbDataService encrypted(params); });
    EXPECT_NE(message.find("SSL"), std::string::npos) << message;
}

// A server that stops answering ends the call after the read time-out instead of hanging.
TEST(DbUrlTimeoutTest, StalledReplyEndsAfterTheReadTimeout)
{
    orva::test::FreshDatabase database(false);
    ConnectionParams params = database.Params();
    params.readTimeoutSeconds = 1;
    MariaDbDataService service(params);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(service.Query("select sleep(20) as s"), OrvaError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_EQ(service.Query("select 1 as v").FieldAt(0).AsString(), "1") << "the service connects again";
}

// The server cannot make the program send it a local file.
TEST(DbConnectionTest, ServerCannotAskForLocalFiles)
{
    orva::test::FreshDatabase database(false);
    MariaDbDataService service(database.Params());
    service.ExecSQL("create table t_in (Line varchar(200))", 0, 0);
    EXPECT_THROW(service.ExecSQL("load data local infile '/etc/hostname' into table t_in", 0, 0), OrvaError);
    EXPECT_EQ(service.Query("select count(*) as n from t_in").FieldAt(0).AsString(), "0");
}

// Typed keywords are searched as text: % and _ in them match only themselves.
TEST(LikeKeywordTest, WildcardsInAKeywordMatchOnlyThemselves)
{
    orva::test::FreshDatabase database(false);
    MariaDbDataService service(database.Params());
    service.ExecSQL("create table t_like (Name varchar(40));"
                    "insert into t_like values ('50%_off'),('50% off'),('500_off'),('5000off'),('a\\\\b'),('axb')",
                    0, 0);
    const struct
    {
        const char *keyword;
        const char *found;
    } cases[] = {
        {"50%_off", "50%_off"},
        {"%", "50% off,50%_off"},
        {"_", "50%_off,500_off"},
        {"a\\b", "a\\b"},
        {"0_o", "500_off"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        const std::string sql = "select group_concat(Name order by Name) as n from t_like where Name like "
                                + orva::QuotedLikeContaining(c.keyword);
        EXPECT_EQ(service.Query(sql).FieldAt(0).AsString(), c.found);
    }
}

} // namespace
