/*
 * Checks the shop schema applier against a live database. The first test checks three things:
 * every schema file runs once in name order and is recorded, a second run skips the recorded
 * files, and a rerun after the record is wiped still leaves a single default template row. A
 * second fixture checks that each table answers under differently cased names, that the default
 * template is seeded, and that the module's exact log insert texts execute as written.
 */
#include "support/databasefresh.h"
#include "support/databasetest.h"

#include "host/db/mariadbdataservice.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"

#include <gtest/gtest.h>

namespace {

TEST(ShopSchemaTest, AppliesEveryFileOnceAndAgainWithoutHarm)
{
    orva::test::FreshDatabase database(false);
    orva::host::MariaDbDataService service(database.Params());

    // Each entry's first member is the file name, and the names must already be sorted, so the
    // order of this list is the order in which the files are applied.
    const auto files = orva::host::ShopSchemaFiles();
    ASSERT_FALSE(files.empty());
    std::vector<std::string> names;
    for (const auto &file : files)
        names.push_back(file.first);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // ApplyShopSchema returns the names of the files it ran; on a fresh database that is every
    // file, in list order.
    EXPECT_EQ(orva::host::ApplyShopSchema(service), names);
    EXPECT_TRUE(orva::host::ApplyShopSchema(service).empty()) << "a recorded file does not run again";
    // The version table holds one row per applied file, so its count equals the number of files.
    EXPECT_EQ(orva::host::QueryScalar(service, "select count(*) from G_Sys_SchemaVersion"), std::to_string(names.size()));

    // Even when the record is lost, running the files again changes nothing.
    service.ExecSQL("delete from G_Sys_SchemaVersion", 0, 0);
    // With the record deleted, every file runs again, so each file's statements must tolerate
    // tables and rows that already exist; the template count staying at 1 shows the seed row is
    // not duplicated.
    EXPECT_EQ(orva::host::ApplyShopSchema(service), names);
    EXPECT_EQ(orva::host::QueryScalar(service, "select count(*) from G_Cfg_LogisticRuleTemplate"), "1");
}

class ShopSchemaContentTest : public orva::test::DatabaseTest
{
};

TEST_F(ShopSchemaContentTest, TablesExistInAnySpellingAndTheDefaultTemplateIsSeeded)
{
    // Pairs such as G_Sys_Keylog and G_Sys_KeyLog name the same table, so these queries pass only
    // if the server resolves table names without regard to case.
    for (const char *table : {"G_Cfg_Sys", "g_cfg_dict", "G_Sys_Keylog", "G_Sys_KeyLog", "g_sys_handlelog", "g_sys_handleexportsql",
                              "G_Cfg_ShopList", "g_cfg_shoplist", "G_Cfg_SndMap_Province", "G_Cfg_SndMap_City", "G_Cfg_SndMap_Area",
                              "G_Cfg_SndMap_AreaRule", "G_Cfg_LogisticRuleTemplate", "G_Sys_IDGenerator", "g_cfg_logisticrule_log",
                              "g_cfg_logisticruletemplateShopIDs", "g_cfg_logisticruletemplateWareHouseIDs"}) {
        SCOPED_TRACE(table);
        // limit 0 returns no rows, so only the table's existence is tested; rows throws when the
        // table is missing.
        EXPECT_NO_THROW(rows(std::string("select * from ") + table + " limit 0"));
    }
    // Template 1000 is the seeded default row that the rerun check above counts.
    EXPECT_EQ(scalar("select TemplateName from G_Cfg_LogisticRuleTemplate where LogisticRuleTmpID = 1000"), "默认模板");
    EXPECT_EQ(scalar("select WareHouseIDs from G_Cfg_LogisticRuleTemplate where LogisticRuleTmpID = 1000"), "-1");
}

TEST_F(ShopSchemaContentTest, LogStatementsOfTheModuleRunAsWritten)
{
    // The exact texts the module's data routines send.
    dataService().ExecSQL("insert into G_Sys_Keylog(CreateTime,event,Operator)         value(NOW(),'删除模板','管理员');", 0, 0);
    // Kept verbatim, including the padding and the first statement's 'value' keyword, so the
    // schema is tested against the texts actually sent.
    dataService().ExecSQL("insert into G_Sys_KeyLog(CreateTime,Operator,event)          values(now(),'管理员','另一事件')", 0, 0);
    // The insert and LAST_INSERT_ID() travel in one query text, and the returned id links the
    // export SQL row to its log row.
    const orva::Dataset inserted = dataService().Query(
        "insert into g_sys_handlelog(CreateTime,Event,Operator,LogIP,LogPCName,MacAddr) \t\tvalues(now(),'导出','管理员','10.0.0.1','pc','AA')"
        ";SELECT LAST_INSERT_ID() as INSERT_ID;");
    const long long id = inserted.FieldByName("INSERT_ID").AsInteger();
    dataService().ExecSQL("insert into g_sys_handleexportsql(RecID,ExpSql) values(" + std::to_string(id) + ",'select 1')", 0, 0);
    // An upper-case spelling counts the rows that the two other spellings inserted, so all three
    // name one table.
    EXPECT_EQ(scalar("select count(*) from G_SYS_KEYLOG"), "2");
    EXPECT_EQ(scalar("select ExpSql from g_sys_handleexportsql h join g_sys_handlelog l on l.RecID = h.RecID where l.Event = '导出'"), "select 1");
    // A long system rule value fits.
    const std::string value(2000, 'v');
    // A 2000-character value must be stored whole; the length check below would show any cut.
    dataService().ExecSQL("insert into G_Cfg_Sys(CfgKey,CfgValue) values('StopAutoByRemarkList','" + value + "')", 0, 0);
    EXPECT_EQ(scalar("select length(CfgValue) from G_Cfg_Sys where CfgKey = 'StopAutoByRemarkList'"), "2000");
}

} // namespace
