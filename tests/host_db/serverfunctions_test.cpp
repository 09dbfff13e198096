#include "support/databasetest.h"

#include "host/db/cachedtables.h"

#include "core/functext.h"
#include "orva/error.h"

#include <set>

using orva::OrvaError;

namespace {

class ServerFunctionsTest : public orva::test::DatabaseTest
{
protected:
    std::string call(const std::string &text) { return dataService().CallFunction(text).Value(); }

    std::string errorOf(const std::string &text)
    {
        try {
            call(text);
        } catch (const OrvaError &e) {
            return e.what();
        }
        ADD_FAILURE() << "expected an OrvaError for " << text;
        return std::string();
    }
};

TEST_F(ServerFunctionsTest, SaveCfgSysUpsertsAndTheRefreshedCacheSeesIt)
{
    orva::host::CachedTables cache(dataService());
    EXPECT_EQ(call("Func(SaveCfgSys,ListView_HintPause,700,1)"), "1");
    orva::Dataset *table = cache.GetTable("G_Cfg_Sys");
    EXPECT_EQ(cache.LookupValue("G_Cfg_Sys", "CfgKey", "ListView_HintPause", "CfgValue"), "700");

    EXPECT_EQ(call("Func(SaveCfgSys,ListView_HintPause,800,1)"), "1");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys where CfgKey = 'ListView_HintPause'"), "1");
    EXPECT_EQ(scalar("select CfgValue from G_Cfg_Sys where CfgKey = 'ListView_HintPause'"), "800");
    // The cache keeps its copy until it is told to refresh; then the same dataset shows the new value.
    EXPECT_EQ(cache.LookupValue("G_Cfg_Sys", "CfgKey", "ListView_HintPause", "CfgValue"), "700");
    cache.Refresh("g_cfg_sys");
    EXPECT_EQ(cache.GetTable("G_CFG_SYS"), table);
    EXPECT_EQ(cache.LookupValue("G_Cfg_Sys", "CfgKey", "ListView_HintPause", "CfgValue"), "800");
}

TEST_F(ServerFunctionsTest, SaveCfgSysStoresEscapedFreeTextAsTyped)
{
    const std::string values[] = {"a,b(c)d", "O'Brien \\ 100%", "中文, 😀", ""};
    int n = 0;
    for (const auto &value : values) {
        const std::string key = "Rule" + std::to_string(++n);
        SCOPED_TRACE(key);
        EXPECT_EQ(call("Func(SaveCfgSys," + key + "," + orva::EscapeFuncArg(value) + ",3)"), "1");
        EXPECT_EQ(scalar("select CfgValue from G_Cfg_Sys where CfgKey = '" + key + "'"), value);
        EXPECT_EQ(scalar("select CfgType from G_Cfg_Sys where CfgKey = '" + key + "'"), "3");
    }
}

TEST_F(ServerFunctionsTest, SaveCfgSysRefusesMalformedCalls)
{
    const struct
    {
        const char *text;
        const char *mentions;
    } cases[] = {
        {"Func(SaveCfgSys,OnlyKey)", "SaveCfgSys"},
        {"Func(SaveCfgSys,,value,1)", "规则键"},
        {"Func(SaveCfgSys,Key,value,notanumber)", "notanumber"},
        {"Func(SaveCfgSys,Key,a,b,c)", "SaveCfgSys"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(errorOf(c.text).find(c.mentions), std::string::npos);
    }
    const std::string longKey(51, 'k');
    EXPECT_NE(errorOf("Func(SaveCfgSys," + longKey + ",1,0)").find("50"), std::string::npos);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys"), "0");
}

TEST_F(ServerFunctionsTest, CreateIDByNameGivesIncreasingUniqueKeys)
{
    exec("create table t_pack (PackageID int primary key, Name varchar(20))");
    exec("insert into t_pack values (41, 'existing')");
    EXPECT_EQ(call("Fun(CreateIDByName,t_pack,PackageID)"), "42");
    EXPECT_EQ(call("Fun(CreateIDByName,T_PACK,packageid)"), "43") << "names are matched in any case";

    // A key written without the generator is never handed out again.
    exec("insert into t_pack values (100, 'direct')");
    EXPECT_EQ(call("Fun(CreateIDByName,t_pack,PackageID)"), "101");

    std::set<long long> seen;
    long long previous = 101;
    for (int i = 0; i < 20; ++i) {
        const long long id = std::stoll(call("Fun(CreateIDByName,t_pack,PackageID)"));
        EXPECT_GT(id, previous);
        EXPECT_TRUE(seen.insert(id).second);
        previous = id;
    }
    // A block of keys: the first is answered, the next call continues after the block.
    EXPECT_EQ(call("Fun(CreateIDByName,t_pack,PackageID,5)"), std::to_string(previous + 1));
    EXPECT_EQ(call("Fun(CreateIDByName,t_pack,PackageID)"), std::to_string(previous + 6));
    EXPECT_NE(errorOf("Fun(CreateIDByName,t_pack,PackageID,0)").find("个数"), std::string::npos);

    // Another table has its own sequence.
    exec("create table t_other (RecID bigint)");
    EXPECT_EQ(call("Fun(CreateIDByName,t_other,RecID)"), "1");
}

TEST_F(ServerFunctionsTest, CreateIDByNameRefusesAnythingButAnExistingNumericColumn)
{
    exec("create table t_victim (ID int)");
    const struct
    {
        const char *text;
        const char *mentions;
    } cases[] = {
        {"Fun(CreateIDByName,t_victim;drop table t_victim,ID)", "t_victim;drop"},
        {"Fun(CreateIDByName,t_victim where 1=1 --,ID)", "t_victim where"},
        {"Fun(CreateIDByName,t_victim,ID+1)", "ID+1"},
        {"Fun(CreateIDByName,t_nosuch,ID)", "t_nosuch"},
        {"Fun(CreateIDByName,t_victim,NoSuchField)", "NoSuchField"},
        {"Fun(CreateIDByName,G_Cfg_Sys,CfgKey)", "CfgKey"},
        {"Fun(CreateIDByName,t_victim)", "CreateIDByName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(errorOf(c.text).find(c.mentions), std::string::npos);
    }
    EXPECT_EQ(scalar("select count(*) from information_schema.tables where table_schema = database() and table_name = 't_victim'"), "1");
}

// DelPackageList keeps a material orders still name and says why, deletes a free one ("1"),
// reports one that is already gone and refuses an argument that is no package id.
TEST_F(ServerFunctionsTest, DelPackageListDeletesOnlyUnusedMaterials)
{
    exec("insert into G_Cfg_PackageList(PackageID,PackageName) values (1,'纸箱'),(2,'气泡袋')");
    exec("insert into G_Trade_TradeList(ShopID,PackageID) values (1,1),(1,1)");
    EXPECT_EQ(call("Fun(DelPackageList,1)"), "该包装材料已被2个订单使用，不能删除！");
    EXPECT_EQ(call("Fun(DelPackageList,2)"), "1");
    EXPECT_EQ(scalar("select group_concat(PackageID) from G_Cfg_PackageList"), "1");
    EXPECT_EQ(call("Fun(DelPackageList,2)"), "无效的记录，可能被其他用户删除！");
    for (const char *text : {"Fun(DelPackageList,)", "Fun(DelPackageList,0)", "Fun(DelPackageList,1 or 1=1)",
                             "Fun(DelPackageList,1,2)"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(errorOf(text).find("DelPackageList"), std::string::npos);
    }
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PackageList"), "1");
}

} // namespace
