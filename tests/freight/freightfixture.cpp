/*
 * Test fixture for the freight code, built on the host fixture. SetUp seeds three companies, three
 * warehouses and two provinces, then installs a scripted interaction. TearDown drops the
 * interaction before the host tears down. The Add helpers insert templates, areas and fee rules
 * with direct SQL and return ids that later helpers take as keys, so a test chains AddTemplate,
 * AddArea and AddFee in that order.
 */
#include "freightfixture.h"

namespace orva::test {

void FreightFixture::SetUp()
{
    // The base set-up runs first because the seeding below goes through its exec.
    HostFixture::SetUp();
    m_interaction = std::make_unique<ScriptedInteraction>();
    // Company 2's name holds a single quote, written doubled inside the SQL literal; store tests
    // check that it survives into the logs.
    exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) values "
         "(1,'顺丰速运','SF',1),(2,'O''Neil快递','ON',2),(3,'中通快递','ZTO',3)");
    exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName) values (1,'总仓'),(11,'华东仓'),(12,'华南仓')");
    exec("insert into G_Cfg_SndMap_Province(ProvinceID,ProvinceName,LogisticRuleTmpID) values (33,'浙江省',1000),(11,'北京市',1000)");
}

void FreightFixture::TearDown()
{
    // Released before the host tears down, the reverse of SetUp's order.
    m_interaction.reset();
    HostFixture::TearDown();
}

long long FreightFixture::AddTemplate(const std::string &name, const std::string &warehouseIds)
{
    exec("insert into g_cfg_logisticfeeTemplate(TemplateName,WareHouseIDs,OrderPos) values ('" + name + "','" +
         warehouseIds + "',5)");
    // The id is read back by name, so two templates with the same name in one test would make the
    // returned id ambiguous.
    return std::stoll(scalar("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName='" + name + "'"));
}

long long FreightFixture::AddArea(long long templateId, const std::string &province, const std::string &cities,
                                  const std::string &country)
{
    // Area ids are computed here as MAX+1 rather than taken from an allocator: an empty table
    // gives 1, and after areas 1 and 2 it gives 3.
    const std::string next = scalar("select IFNULL(MAX(AreaID),0)+1 from G_Cfg_LogisticFeeArea");
    exec("insert into G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName,Country) values (" + next + "," +
         std::to_string(templateId) + ",'" + province + "','" + cities + "','" + country + "')");
    return std::stoll(next);
}

long long FreightFixture::AddFee(long long areaId, long long logisticId, double begin, double end,
                                 const std::string &beginTime, const std::string &endTime)
{
    // An empty time becomes SQL NULL, so a rule added without a period has NULL begintime and
    // endtime.
    const auto time = [](const std::string &t) { return t.empty() ? std::string("NULL") : "'" + t + "'"; };
    // The first and continued weights and fees are fixed at 1000, 10, 1000 and 5; BatchModify's
    // test relies on Fee2 staying 5.
    exec("insert into G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2,begintime,endtime) "
         "values (" + std::to_string(logisticId) + "," + std::to_string(areaId) + "," + std::to_string(begin) + "," +
         std::to_string(end) + ",1000,10,1000,5," + time(beginTime) + "," + time(endTime) + ")");
    // The new rule is taken to be the one with the highest RecID.
    return std::stoll(scalar("select MAX(RecID) from G_Cfg_LogisticFee"));
}

} // namespace orva::test
