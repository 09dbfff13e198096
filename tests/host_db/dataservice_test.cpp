/*
 * Tests MariaDbDataService against the test server. A text of several statements runs as one unit
 * that is undone whole on failure. OpenQuery returns handles the service owns until Release, and a
 * handle's dataset is the last result set of the text. Server types map to typed columns, and NULL
 * to an empty optional. Registered functions are called by name in a bracketed argument form, and
 * a dropped connection is reopened. errorOf is the common way to catch an OrvaError and check that
 * its message names what failed.
 */
#include "support/databasetest.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <unistd.h>

using orva::Dataset;
using orva::OrvaError;
using orva::QuotedStr;

namespace {

class DataServiceTest : public orva::test::DatabaseTest
{
protected:
    // The message of the OrvaError the call raises; fails the test when it raises nothing.
    template<typename Call>
    std::string errorOf(Call call)
    {
        // Only OrvaError is caught; any other exception leaves the test. When nothing is thrown,
        // the empty string returned makes a later find() give npos, so the calling check fails as
        // well.
        try {
            call();
        } catch (const OrvaError &e) {
            return e.what();
        }
        ADD_FAILURE() << "expected an OrvaError";
        return std::string();
    }
};

struct FailingBatch
{
    const char *name;
    const char *secondStatement;
    const char *serverText; // part of the server's own message
};

TEST_F(DataServiceTest, FailingStatementRollsBackTheWholeBatchAndCarriesTheServerText)
{
    exec("create table t_batch (ID int primary key, Name varchar(20))");
    exec("insert into t_batch values (1, 'kept')");
    const FailingBatch cases[] = {
        {"missing table", "insert into t_nosuch values (2)", "t_nosuch"},
        {"duplicate key", "insert into t_batch values (1, 'again')", "Duplicate entry '1'"},
        {"syntax error", "insert into t_batch valuez (3)", "SQL syntax"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each batch updates row 1 and inserts row 2, then runs the failing statement. Afterwards
        // there is still one row, named 'kept', so the update and the insert were undone together.
        const std::string sql = "update t_batch set Name = 'changed' where ID = 1;insert into t_batch values (2, 'first');" +
                                std::string(c.secondStatement);
        const std::string message = errorOf([&] { dataService().ExecSQL(sql, 0, 0); });
        EXPECT_NE(message.find(c.serverText), std::string::npos) << message;
        EXPECT_EQ(scalar("select count(*) from t_batch"), "1");
        EXPECT_EQ(scalar("select Name from t_batch where ID = 1"), "kept");
    }
    // The connection is usable afterwards, and a good batch is applied whole.
    dataService().ExecSQL("insert into t_batch values (2, 'b');insert into t_batch values (3, 'c')", 0, 0);
    EXPECT_EQ(scalar("select count(*) from t_batch"), "3");
}

TEST_F(DataServiceTest, FailingOpenQueryLeavesNoHandleAndNoRows)
{
    exec("create table t_open (ID int primary key)");
    const std::string message = errorOf([&] {
        // The insert and the first select come before the failing select. No handle stays open and
        // the inserted row is gone.
        dataService().OpenQuery("insert into t_open values (1);select * from t_open;select nosuchcolumn from t_open", 0, 0, true);
    });
    EXPECT_NE(message.find("nosuchcolumn"), std::string::npos) << message;
    EXPECT_EQ(dataService().OpenHandleCount(), 0u);
    EXPECT_EQ(scalar("select count(*) from t_open"), "0");
}

TEST_F(DataServiceTest, HostileTextsRoundTripThroughTheServerUnchanged)
{
    exec("create table t_quote (ID int primary key, V varchar(200))");
    // Quotes, backslashes, LIKE wildcards, an embedded NUL (the explicit length 12 keeps it),
    // CR/LF, ctrl-z and multibyte UTF-8 must all round-trip through QuotedStr.
    const std::string values[] = {
        "O'Brien",
        "trailing backslash \\",
        "backslash quote \\'",
        "''",
        "100% _under_score",
        "中文文本：仓库匹配",
        "emoji 😀🚚",
        std::string("embedded\0nul", 12),
        "line one\nline two\r\n",
        "tab\there \x1a ctrl-z",
        "\"double\" `back`",
        "'); drop table t_quote; --",
    };
    int id = 0;
    for (const auto &value : values) {
        ++id;
        SCOPED_TRACE("value #" + std::to_string(id));
        dataService().ExecSQL("insert into t_quote (ID, V) values (" + std::to_string(id) + "," + QuotedStr(value) + ")", 0, 0);
        EXPECT_EQ(scalar("select V from t_quote where ID = " + std::to_string(id)), value);
        // The literal matches the stored value, also in a comparison.
        EXPECT_EQ(scalar("select count(*) from t_quote where V = " + QuotedStr(value) + " and ID = " + std::to_string(id)), "1");
    }
    EXPECT_EQ(scalar("select count(*) from t_quote"), std::to_string(id));
    // MariaDB's length() counts bytes. "emoji " is 6 bytes and each emoji is 4, giving 14, the
    // same as std::string::size(). So the 4-byte characters are stored unchanged.
    EXPECT_EQ(scalar("select length(V) from t_quote where V like 'emoji%'"), std::to_string(std::string("emoji 😀🚚").size()));
}

TEST_F(DataServiceTest, DatasetIsTheLastResultSetOfTheText)
{
    exec("create table t_last (ID int)");
    auto &service = dataService();

    // Two result sets; the handle's dataset is the second one, with columns b and c.
    orva::QueryHandle *handle = service.OpenQuery("select 1 as a; select 2 as b, 'x' as c", 0, 0, true);
    Dataset *rows = service.GetDataSet(handle);
    ASSERT_EQ(rows->FieldCount(), 2);
    EXPECT_EQ(rows->ColumnAt(0).name, "b");
    EXPECT_EQ(rows->FieldByName("c").AsString(), "x");
    service.Release(handle);

    // A statement without rows after the last SELECT does not replace its result.
    handle = service.OpenQuery("insert into t_last values (7);select ID as InsertedID from t_last;update t_last set ID = 8", 0, 0, true);
    rows = service.GetDataSet(handle);
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName("InsertedID").AsInteger(), 7);
    service.Release(handle);
    EXPECT_EQ(scalar("select ID from t_last"), "8");

    // A text without any result set gives an empty dataset, not a failure.
    handle = service.OpenQuery("update t_last set ID = 9", 0, 0, true);
    EXPECT_TRUE(service.GetDataSet(handle)->IsEmpty());
    service.Release(handle);
}

TEST_F(DataServiceTest, ColumnsCarryTypeHintsAndNullsStayNull)
{
    exec("create table t_types (I int, B bigint, F tinyint, D decimal(10,4), R double, Dt date, Dtm datetime,"
         " Ts timestamp null, V varchar(20), T text)");
    exec("insert into t_types values (-5, 9000000000, 1, 12.5, 0.25, '2024-02-29', '2024-02-29 13:14:15',"
         " '2024-03-01 00:00:01', 'txt', null)");
    exec("insert into t_types (I) values (null)");
    // MariaDB sorts NULL lowest, so with desc the all-NULL row comes second.
    const Dataset rows = dataService().Query("select * from t_types order by I desc");
    using Type = Dataset::ColumnType;
    // int, bigint and tinyint map to Integer; decimal and double to Float; date, datetime and
    // timestamp to DateTime; varchar and text to Text.
    const Type expected[] = {Type::Integer, Type::Integer, Type::Integer, Type::Float, Type::Float,
                             Type::DateTime, Type::DateTime, Type::DateTime, Type::Text, Type::Text};
    ASSERT_EQ(rows.FieldCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rows.ColumnAt(i).type, expected[i]) << rows.ColumnAt(i).name;

    ASSERT_EQ(rows.PhysicalRowCount(), 2);
    const Dataset::Row &first = rows.PhysicalRow(0);
    EXPECT_EQ(first[0], std::optional<std::string>("-5"));
    EXPECT_EQ(first[1], std::optional<std::string>("9000000000"));
    // Values arrive as the server's text: the bigint keeps all its digits, and decimal(10,4) is
    // padded to four places.
    EXPECT_EQ(first[3], std::optional<std::string>("12.5000"));
    EXPECT_EQ(first[6], std::optional<std::string>("2024-02-29 13:14:15"));
    EXPECT_FALSE(first[9].has_value()) << "a null text must not read as an empty string";
    const Dataset::Row &second = rows.PhysicalRow(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(second[i].has_value()) << rows.ColumnAt(i).name;
}

TEST_F(DataServiceTest, HandlesAreOwnedAndReleasedOnce)
{
    auto &service = dataService();
    orva::QueryHandle *kept = service.OpenQuery("select 1 as one", 0, 0, true);
    orva::QueryHandle *released = service.OpenQuery("select 2 as two", 0, 0, true);
    EXPECT_EQ(service.OpenHandleCount(), 2u);
    service.Release(released);
    // Releasing a handle a second time, or releasing null, leaves the count unchanged. After
    // release the handle is refused with an OrvaError.
    service.Release(released); // twice: ignored
    service.Release(nullptr);
    EXPECT_EQ(service.OpenHandleCount(), 1u);
    EXPECT_THROW(service.GetDataSet(released), OrvaError);
    EXPECT_EQ(service.GetDataSet(kept)->FieldByName("one").AsInteger(), 1);
    // "kept" is never released: the service frees it when it goes (checked under ASan).
}

TEST_F(DataServiceTest, UnknownServerFunctionsAndServicesAreNamed)
{
    auto &service = dataService();
    // Both the "Func(" and the "Fun(" forms are parsed. The unknown function or service name, or a
    // text that is not a call, appears in the error.
    EXPECT_NE(errorOf([&] { service.CallFunction("Func(NoSuchFunction,1,2)"); }).find("NoSuchFunction"), std::string::npos);
    EXPECT_NE(errorOf([&] { service.OpenFunction("Fun(AnotherMissing,x)"); }).find("AnotherMissing"), std::string::npos);
    EXPECT_NE(errorOf([&] { service.CallService("ZZ", 48, "{}"); }).find("ZZ"), std::string::npos);
    EXPECT_NE(errorOf([&] { service.CallFunction("not a call"); }).find("not a call"), std::string::npos);
}

TEST_F(DataServiceTest, RegisteredFunctionsGetUnescapedArgumentsAndNamesMatchInAnyCase)
{
    auto &service = dataService();
    std::vector<std::string> seen;
    service.Functions().RegisterCall("EchoArgs", [&](orva::DataService &, const std::vector<std::string> &args) {
        seen = args;
        orva::FunctionResult result;
        result.texts[1] = std::to_string(args.size());
        return result;
    });
    service.Functions().RegisterOpen("TwoRows", [](orva::DataService &db, const std::vector<std::string> &args) {
        return static_cast<orva::host::MariaDbDataService &>(db).Query("select " + QuotedStr(args.at(0)) + " as V union all select 'b'");
    });

    // Escapes are undone before the call: [_DH_] gives ",", [_ZKH_] gives "(", and [_YKH_] gives
    // ")". The trailing comma adds an empty third argument. The lowercase name still finds
    // EchoArgs, and Value() gives the texts[1] set here, "3".
    EXPECT_EQ(service.CallFunction("Fun(echoargs,a[_DH_]b,[_ZKH_]c[_YKH_],)").Value(), "3");
    EXPECT_EQ(seen, (std::vector<std::string>{"a,b", "(c)", ""}));

    // The argument arrives unquoted, and the lambda quotes it itself. The first row's V is "it's",
    // followed by the 'b' row.
    orva::QueryHandle *handle = service.OpenFunction("Func(TWOROWS,it's)");
    EXPECT_EQ(service.GetDataSet(handle)->RecordCount(), 2);
    EXPECT_EQ(service.GetDataSet(handle)->FieldByName("V").AsString(), "it's");
    service.Release(handle);

    // A plain SELECT is opened as SQL (paged lists send either form).
    handle = service.OpenFunction("select 5 as five");
    EXPECT_EQ(service.GetDataSet(handle)->FieldByName("five").AsInteger(), 5);
    service.Release(handle);

    // A function that only answers calls does not pretend to open a dataset.
    EXPECT_NE(errorOf([&] { service.OpenFunction("Func(EchoArgs,1)"); }).find("EchoArgs"), std::string::npos);
}

TEST_F(DataServiceTest, NoticesGoToTheOwnersSinkWithAllArguments)
{
    // notices() is the fixture's record of what reached the owner's sink. Every argument appears
    // there as given.
    dataService().ShowNotice("请输入名称！", "Orva", "libbasiccfg.so", 9, 0, 0, 400, 300, "", "");
    ASSERT_EQ(notices().size(), 1u);
    const auto &notice = notices().front();
    EXPECT_EQ(notice.text, "请输入名称！");
    EXPECT_EQ(notice.caption, "Orva");
    EXPECT_EQ(notice.moduleFile, "libbasiccfg.so");
    EXPECT_EQ(notice.kind, 9);
    EXPECT_EQ(notice.width, 400);
    EXPECT_EQ(notice.height, 300);
}

TEST_F(DataServiceTest, LoginInfoDescribesThisMachine)
{
    char name[256] = {};
    // Passing size-1 keeps the buffer's last byte zero, so the name stays terminated even if it is
    // truncated.
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    const orva::LoginInfo info = dataService().GetLoginInfo();
    EXPECT_EQ(info.computerName, name);
    // The IP address may be empty. When it is set, it must not be a 127.x loopback address.
    if (!info.ipAddress.empty()) {
        EXPECT_NE(info.ipAddress.rfind("127.", 0), 0u) << info.ipAddress;
    }

    orva::LoginInfo fixed{"10.1.2.3", "pc-7", "AA-BB-CC-DD-EE-FF"};
    // SetLoginInfo replaces what GetLoginInfo reports afterwards.
    dataService().SetLoginInfo(fixed);
    EXPECT_EQ(dataService().GetLoginInfo().macAddress, "AA-BB-CC-DD-EE-FF");
}

TEST_F(DataServiceTest, DroppedConnectionIsReopenedBeforeTheNextText)
{
    exec("create table t_conn (ID int)");
    const std::string id = dataService().Query("select connection_id() as id").FieldAt(0).AsString();
    // The service's own connection is killed through exec. The next ExecSQL must reconnect first:
    // the insert lands, and connection_id() differs from before.
    exec("kill connection " + id);
    dataService().ExecSQL("insert into t_conn values (1)", 0, 0);
    EXPECT_EQ(scalar("select count(*) from t_conn"), "1");
    EXPECT_NE(dataService().Query("select connection_id() as id").FieldAt(0).AsString(), id);
}

TEST_F(DataServiceTest, ConnectionFailureNamesTheDatabase)
{
    auto params = database().Params();
    params.database = "no_such_database_here";
    // Connecting to a database that does not exist fails in the constructor, and the message names
    // that database.
    try {
        orva::host::MariaDbDataService service(params);
        FAIL() << "connected to a missing database";
    } catch (const OrvaError &e) {
        EXPECT_NE(std::string(e.what()).find("no_such_database_here"), std::string::npos) << e.what();
    }
}

} // namespace
