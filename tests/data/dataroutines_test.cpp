/*
 * Tests the shared data routines against a fresh shop database. Covered are the query and
 * statement helpers, id generation, key and handle logs, cached dictionary and rule reads, and the
 * builders for filter and insert text. The fixture wraps the host's data service in a
 * RecordingDataService and installs it in Host(). Every call a routine makes is then recorded with
 * its kind, text and numbers while it still reaches the database. TearDown puts the original
 * service back before the recorder is destroyed. The last tests use Dataset and the builders
 * directly, without a fixture.
 */
#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "data/recordingservices.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// The module bound to a fresh shop database, with what reaches the data service written down.
class DataRoutinesTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The recorder passes each call on to the real service, so the routines still run their
        // SQL.
        m_recorder = std::make_unique<RecordingDataService>(dataService());
        Host().dataService = m_recorder.get();
    }
    void TearDown() override
    {
        // Restored before the reset so the host never holds a pointer to a destroyed recorder.
        Host().dataService = &dataService();
        m_recorder.reset();
        HostFixture::TearDown();
    }
    RecordingDataService &recorder() { return *m_recorder; }

private:
    std::unique_ptr<RecordingDataService> m_recorder;
};

TEST_F(DataRoutinesTest, OpenSQLPassesTheUsualArgumentsAndReleasesOnce)
{
    {
        // The inner scope ends the QueryGuard, and that is when the handle is released; the count
        // is checked after it.
        QueryGuard query = OpenSQL("select 1 as A");
        EXPECT_EQ(query.dataset().FieldByName("A").AsInteger(), 1);
    }
    ASSERT_EQ(recorder().calls.size(), 1u);
    // OpenSQL passes the three numbers 0, 0, 1 with its text; ExecSQL below passes two.
    EXPECT_EQ(recorder().calls[0].numbers, (std::vector<long long>{0, 0, 1}));
    EXPECT_EQ(recorder().releases, 1);

    // Reading a field that is not there raises; the handle is still given back.
    EXPECT_THROW(
        {
            QueryGuard query = OpenSQL("select 1 as A");
            query.dataset().FieldByName("B").AsString();
        },
        OrvaError);
    EXPECT_EQ(recorder().releases, 2);

    // "where 1 = 0" deletes nothing, so the call is recorded without changing any data.
    ExecSQL("delete from G_Sys_Keylog where 1 = 0");
    EXPECT_EQ(recorder().calls.back().numbers, (std::vector<long long>{0, 0}));
}

TEST_F(DataRoutinesTest, MaxIDReadsTheLargestValueOrZero)
{
    // MAX over an empty table is NULL, and MaxID gives 0 for it.
    EXPECT_EQ(MaxID("ShopID", "G_Cfg_ShopList"), 0);
    EXPECT_EQ(recorder().Texts("OpenQuery").back(), "SELECT MAX(ShopID) AS ID FROM G_Cfg_ShopList ");
    exec("insert into G_Cfg_ShopList(ShopID, ShopName) values (7, 'a'), (42, 'b'), (9, 'c')");
    EXPECT_EQ(MaxID("ShopID", "G_Cfg_ShopList"), 42);

    // Identifiers cannot be quoted, so anything but a plain name is refused before it reaches SQL.
    for (const auto &[field, table] : std::vector<std::pair<std::string, std::string>>{
             {"ShopID", "G_Cfg_ShopList; drop table G_Sys_Keylog"}, {"ShopID) AS ID FROM x --", "t"}, {"", "t"},
             {"1ShopID", "t"}}) {
        // Each of these names is refused with an OrvaError before any query is sent.
        EXPECT_THROW(MaxID(field, table), OrvaError) << field << " / " << table;
    }
    // Only the two earlier MaxID calls reached the service.
    EXPECT_EQ(recorder().Texts("OpenQuery").size(), 2u);
}

TEST_F(DataRoutinesTest, CreateIDByNameAsksTheServerAndRetriesAnOverlongAnswer)
{
    // Each call sends the text shown through CallFunction; two calls in a row on an empty table
    // give 1, then 2.
    EXPECT_EQ(CreateIDByName("G_Cfg_ShopList", "ShopID"), "1");
    EXPECT_EQ(CreateIDByName("G_Cfg_ShopList", "ShopID"), "2");
    EXPECT_EQ(recorder().Texts("CallFunction"),
              (std::vector<std::string>{"Fun(CreateIDByName,G_Cfg_ShopList,ShopID)",
                                        "Fun(CreateIDByName,G_Cfg_ShopList,ShopID)"}));

    // With keys past nine digits the first answer is ten characters long: ask once more and use
    // the second answer.
    exec("insert into G_Cfg_ShopList(ShopID, ShopName) values (1999999999, 'big')");
    // Cleared so that the count below covers this one request only.
    recorder().calls.clear();
    EXPECT_EQ(CreateIDByName("G_Cfg_ShopList", "ShopID"), "2000000001");
    EXPECT_EQ(recorder().Texts("CallFunction").size(), 2u);
}

TEST_F(DataRoutinesTest, KeyLogLinesInBothForms)
{
    // The quote is doubled and the backslash doubled in the statement, and the row still reads
    // back exactly.
    const std::string event = "删除物流匹配模板:O'Brien \\ 模板";
    WriteKeyLog(event);
    WriteKeyLogOperatorFirst("订单合并策略");
    // The two forms differ in table-name case, column order, spacing and "value" against "values".
    // Both take the operator from the host login, here the test user.
    EXPECT_EQ(recorder().Texts("ExecSQL"),
              (std::vector<std::string>{
                  "insert into G_Sys_Keylog(CreateTime,event,Operator)         value(NOW(),'删除物流匹配模板:O''Brien \\\\ 模板','测试员');",
                  "insert into G_Sys_KeyLog(CreateTime,Operator,event)          values(now(),'测试员','订单合并策略')"}));

    // CreateTime is only tested for not null, since the value from NOW() cannot be known ahead.
    const Dataset logged = rows("select event, Operator, CreateTime is not null as Stamped from G_Sys_Keylog order by RecID");
    ASSERT_EQ(logged.RecordCount(), 2);
    // Walked on a copy because logged is const.
    Dataset cursor = logged;
    cursor.First();
    EXPECT_EQ(cursor.FieldByName("event").AsString(), event); // reads back exactly as given
    EXPECT_EQ(cursor.FieldByName("Operator").AsString(), "测试员");
    EXPECT_EQ(cursor.FieldByName("Stamped").AsInteger(), 1);
    cursor.Next();
    EXPECT_EQ(cursor.FieldByName("event").AsString(), "订单合并策略");
}

TEST_F(DataRoutinesTest, HandleLogWithoutExportedStatement)
{
    // The login supplies the IP, computer name and MAC address, each quoted into the expected
    // statement.
    const LoginInfo login = dataService().GetLoginInfo();
    WriteHandleLog("删除推荐快递物流匹配策略：1,2");
    const std::string expected =
        "insert into g_sys_handlelog(CreateTime,Event,Operator,LogIP,LogPCName,MacAddr) \t\tvalues(now(),"
        "'删除推荐快递物流匹配策略：1,2','测试员'," + QuotedStr(login.ipAddress) + "," + QuotedStr(login.computerName) + ","
        + QuotedStr(login.macAddress) + ")";
    EXPECT_EQ(recorder().Texts("ExecSQL"), std::vector<std::string>{expected});
    EXPECT_EQ(scalar("select count(*) from g_sys_handlelog"), "1");
    EXPECT_EQ(scalar("select count(*) from g_sys_handleexportsql"), "0");
    EXPECT_EQ(scalar("select concat(Operator,'|',LogIP,'|',LogPCName,'|',MacAddr) from g_sys_handlelog"),
              "测试员|" + login.ipAddress + "|" + login.computerName + "|" + login.macAddress);
}

TEST_F(DataRoutinesTest, HandleLogStoresTheExportedStatementUnderTheLogRow)
{
    // Earlier rows so that the new log row's id is not 1.
    exec("insert into g_sys_handlelog(CreateTime,Event) values (now(),'a'),(now(),'b')");
    // The quote and backslash in the exported text check that it is stored exactly as given.
    const std::string exported = "select * from G_Cfg_ShopList where ShopName = 'x\\y'";
    WriteHandleLog("导出：店铺", exported);

    // One batch: the statement row takes the log row's new key inside it.
    EXPECT_TRUE(recorder().Texts("OpenQuery").empty());
    const auto executed = recorder().Texts("ExecSQL");
    // One ExecSQL batch: the log insert, then the statement insert that takes its key from
    // LAST_INSERT_ID().
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_NE(executed[0].find(") \t\tvalues(now(),'导出：店铺','测试员',"), std::string::npos);
    EXPECT_TRUE(executed[0].ends_with(";insert into g_sys_handleexportsql(RecID,ExpSql) values(LAST_INSERT_ID()," +
                                      QuotedStr(exported) + ")"))
        << executed[0];

    const std::string logId = scalar("select RecID from g_sys_handlelog where Event = '导出：店铺'");
    // Two earlier rows make the new key 3, so a match shows that the statement row took the log
    // row's key.
    EXPECT_EQ(logId, "3");
    EXPECT_EQ(scalar("select ExpSql from g_sys_handleexportsql where RecID = " + logId), exported);
}

TEST_F(DataRoutinesTest, HandleLogWhoseStatementCannotBeStoredLeavesNoLogRow)
{
    // The statement row fails after the log row was written: neither stays.
    exec("CREATE TRIGGER refuse_export_sql BEFORE INSERT ON g_sys_handleexportsql FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'export sql refused'");
    // The trigger makes the second insert fail; the error comes out as OrvaError, and the log row
    // is gone too.
    EXPECT_THROW(WriteHandleLog("导出：店铺", "select 1"), OrvaError);
    EXPECT_EQ(scalar("select count(*) from g_sys_handlelog"), "0");
    EXPECT_EQ(scalar("select count(*) from g_sys_handleexportsql"), "0");
}

TEST_F(DataRoutinesTest, GetDictFiltersTheCachedDictionary)
{
    exec("delete from g_cfg_dict"); // only this test's rows (the schema seeds some types)
    exec("insert into g_cfg_dict(DictType, DictKey, DictValue, OrderPos) values "
         "('订单规则','a','甲',1),('订单规则','b','乙',2),('仓库规则','c','丙',1),('O''Neil','d','丁',1)");
    // GetDict reads the cached table, so the cache must be refreshed after the inserts.
    tableCache().Refresh("g_cfg_dict");

    struct Case
    {
        std::string type;
        int count;
    };
    // A type with a quote matches as text; an unknown type gives an empty dataset, not null; an
    // empty type gives all four rows.
    for (const Case &c : std::vector<Case>{{"订单规则", 2}, {"仓库规则", 1}, {"O'Neil", 1}, {"无此类型", 0}, {"", 4}}) {
        SCOPED_TRACE(c.type);
        Dataset *dict = GetDict(c.type);
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(dict->RecordCount(), c.count);
        for (dict->First(); !dict->Eof(); dict->Next()) {
            // With an empty type the rows are not filtered, so there is no type to compare.
            if (!c.type.empty())
                EXPECT_EQ(dict->FieldByName("DictType").AsString(), c.type);
        }
    }
}

TEST_F(DataRoutinesTest, ReadCfgSysReadsTheCachedRuleOrMinusOne)
{
    // A key that is not there reads as "-1", and so does a key whose value is empty.
    EXPECT_EQ(ReadCfgSys("bLogisticIntMapper"), "-1");
    exec("insert into G_Cfg_Sys(CfgKey, CfgValue) values ('bLogisticIntMapper','0'), ('EmptyRule','')");
    // ReadCfgSys reads the cache, so the inserts only show after the refresh.
    tableCache().Refresh("G_Cfg_Sys");
    EXPECT_EQ(ReadCfgSys("bLogisticIntMapper"), "0");
    EXPECT_EQ(ReadCfgSys("EmptyRule"), "-1");
}

TEST(DataRoutineErrors, FilterDataSetRefusesAMissingDataset)
{
    try {
        // A null dataset throws with the message checked below.
        FilterDataSet(nullptr, "A = 1");
        ADD_FAILURE() << "no exception";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "不能对未创建的Dataset执行Filter操作");
    }
    Dataset data({{"A", Dataset::ColumnType::Integer}});
    data.AppendRow({"1"});
    data.AppendRow({"2"});
    // Filtering marks the dataset as filtered, and RecordCount then counts only the rows that
    // pass.
    FilterDataSet(&data, "A = 2");
    EXPECT_TRUE(data.Filtered());
    EXPECT_EQ(data.RecordCount(), 1);
}

TEST(DataRoutineErrors, BuildBatchInsert)
{
    try {
        BuildBatchInsert("G_Cfg_Dict", "DictType,DictKey", {});
        ADD_FAILURE() << "no exception";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "传入的数据为空！");
    }
    // Rows are joined by a comma and a newline, and the builder puts two spaces before "values".
    EXPECT_EQ(BuildBatchInsert("G_Cfg_Dict", "DictType,DictKey", {"('a','b')", "('c','d')"}),
              "INSERT INTO G_Cfg_Dict (DictType,DictKey)  values ('a','b'),\n('c','d')");
    EXPECT_EQ(BuildBatchInsert("t", "a", {"(1)"}), "INSERT INTO t (a)  values (1)");
    // The table and column text go into the statement unquoted, so a semicolon in the table name
    // or a stray parenthesis in the column list throws.
    EXPECT_THROW(BuildBatchInsert("t;drop table x", "a", {"(1)"}), OrvaError);
    EXPECT_THROW(BuildBatchInsert("t", "a,b)", {"(1)"}), OrvaError);
}

TEST(DataRoutineErrors, QuotedFilterStrDoublesQuotesOnly)
{
    // Only quotes are doubled; unlike QuotedStr, a backslash passes through unchanged.
    EXPECT_EQ(QuotedFilterStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(QuotedFilterStr("a\\b"), "'a\\b'");
    EXPECT_EQ(QuotedFilterStr(""), "''");
}

} // namespace
} // namespace orva::test
