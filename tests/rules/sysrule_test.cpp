/*
 * Tests the system-configuration rules against the G_Cfg_Sys table, using HostFixture for direct
 * SQL through exec and scalar, for the host cache, and for session rights through limitRights.
 * Each test first seeds rows or rights and then checks that the readers (plain, with default, by
 * filter, integer and float), the savers and the generated call text agree on the same stored
 * data. Saves must reach the cache at once. The remark-list pair is written as one unit, so a
 * failed save leaves both keys unchanged.
 */
#include "core/functext.h"
#include "data/cfgsys.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

using SysRuleTest = HostFixture;

// One row per stored value. ReadCfgSys and ReadCfgSysByFilter are both checked against the single
// read field.
struct ReadCase
{
    const char *stored; // nullptr: no row
    const char *read;
    const char *readDef; // with default "D"
    long long number;    // with default 42
};

TEST_F(SysRuleTest, ReadsAndTheNumericDefault)
{
    const ReadCase cases[] = {
        {nullptr, "-1", "D", 42}, // no row
        {"", "-1", "D", 42},      // an empty value is no value
        {"7", "7", "7", 7},
        {"-1", "-1", "-1", 42},   // a stored -1 is "unset" for numbers too
        {"0", "0", "0", 0},
        {"-5", "-5", "-5", -5},
        {"12abc", "12abc", "12abc", 42}, // not a number: the default
        {" 15 ", " 15 ", " 15 ", 15},
        {"甲,乙", "甲,乙", "甲,乙", 42},
    };
    // All rows are inserted before any read, keyed Case0, Case1 and so on by index. A null stored
    // value leaves its key absent, so case 0 reads "-1", or "D" with a default.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].stored)
            exec("INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES('Case" + std::to_string(i) + "','" + cases[i].stored + "')");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Labels each failure with its case index.
        SCOPED_TRACE(i);
        const std::string key = "Case" + std::to_string(i);
        EXPECT_EQ(ReadCfgSys(key), cases[i].read);
        EXPECT_EQ(ReadCfgSysDef(key, "D"), cases[i].readDef);
        EXPECT_EQ(ReadCfgSysByFilter(key), cases[i].read);
        // For example, " 15 " gives 15 but "12abc" gives the default 42, so surrounding spaces are
        // accepted and trailing letters are not.
        EXPECT_EQ(ReadCfgSysInt(key, 42), cases[i].number);
    }
    // Case2 holds "7" and gives 7.0. Case0 (no row) and Case3 ("-1") both fall back to 1.5, the
    // same unset rule as the integer reader.
    EXPECT_DOUBLE_EQ(ReadCfgSysFloat("Case2", 1.5), 7.0);
    EXPECT_DOUBLE_EQ(ReadCfgSysFloat("Case0", 1.5), 1.5);
    EXPECT_DOUBLE_EQ(ReadCfgSysFloat("Case3", 1.5), 1.5);
}

TEST_F(SysRuleTest, FilterReadLeavesTheSharedDatasetAsItWas)
{
    exec("INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES('A','1'),('B','2'),('O''Neil','3')");
    // This is the cache's shared dataset, so the filter set here is what the reader must leave in
    // place.
    Dataset *table = HostCache().GetTable("G_Cfg_Sys");
    table->SetFilter("CfgKey = 'A'");
    table->SetFiltered(true);
    EXPECT_EQ(ReadCfgSysByFilter("B"), "2");
    // The doubled quote in the insert stores O'Neil, so the reader must match a key with an
    // embedded quote.
    EXPECT_EQ(ReadCfgSysByFilter("O'Neil"), "3");
    EXPECT_EQ(table->Filter(), "CfgKey = 'A'");
    EXPECT_TRUE(table->Filtered());
    // A count of 1 shows the 'A' filter is still applied, not only its text kept.
    EXPECT_EQ(table->RecordCount(), 1);
}

TEST_F(SysRuleTest, SaveCutsEscapesAndTheCacheSeesItAtOnce)
{
    // Reading first makes the cache hold the table, so the next read shows that SaveCfgSys updates
    // the cached copy.
    EXPECT_EQ(ReadCfgSys("ExportAll_MaxNum"), "-1"); // the cache has loaded the table
    SaveCfgSys("ExportAll_MaxNum", "300000", 0);
    EXPECT_EQ(ReadCfgSys("ExportAll_MaxNum"), "300000");
    EXPECT_EQ(ReadCfgSysInt("ExportAll_MaxNum", 500000), 300000);

    // Quotes, backslashes and the call separators arrive exactly as typed.
    const std::string tricky = "a,b(c)d'e\\f\\\\g\"h;[x]";
    // The third argument is stored as CfgType, which is checked below as "3".
    SaveCfgSys("TradePass", tricky, 3);
    EXPECT_EQ(scalar("SELECT CfgValue FROM G_Cfg_Sys WHERE CfgKey='TradePass'"), tricky);
    EXPECT_EQ(scalar("SELECT CfgType FROM G_Cfg_Sys WHERE CfgKey='TradePass'"), "3");
    EXPECT_EQ(ReadCfgSys("TradePass"), tricky);

    // 2,001 characters (multi-byte ones) arrive cut to 2,000; a 51-character key is cut to 50.
    std::string longValue;
    // Each 值 takes several bytes, so the cut is counted in characters, via CHAR_LENGTH and
    // CutToChars.
    for (int i = 0; i < 2001; ++i)
        longValue += "值";
    const std::string longKey(51, 'K');
    SaveCfgSys(longKey, longValue, 0);
    // The row is found under 50 K's, showing the key was stored cut.
    EXPECT_EQ(scalar("SELECT CHAR_LENGTH(CfgValue) FROM G_Cfg_Sys WHERE CfgKey='" + std::string(50, 'K') + "'"), "2000");
    EXPECT_EQ(ReadCfgSys(std::string(50, 'K')), CutToChars(longValue, 2000));
}

TEST_F(SysRuleTest, SaveCallTextFollowsTheArgumentRules)
{
    // Commas and parentheses in the value become [_DH_], [_ZKH_] and [_YKH_], so they cannot split
    // the Func arguments.
    EXPECT_EQ(SaveCfgSysCallText("k", "1,2(3)", 5), "Func(SaveCfgSys,k,1[_DH_]2[_ZKH_]3[_YKH_],5)");
    // The same cuts as SaveCfgSys apply here: a 60-character key becomes 50 and a 2,100-character
    // value becomes 2,000.
    const std::string text = SaveCfgSysCallText(std::string(60, 'a'), std::string(2100, 'b'), 1);
    EXPECT_EQ(text, "Func(SaveCfgSys," + std::string(50, 'a') + "," + std::string(2000, 'b') + ",1)");
}

TEST_F(SysRuleTest, TradeInfoIsComputedFromTheSession)
{
    exec("INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES('bTradeInfo','1')"); // a stored row is not used
    EXPECT_EQ(ReadCfgSys("bTradeInfo"), "0"); // rights not applied
    // bTradeInfo follows the value of right 2123: 1 gives "1" and 0 gives "0".
    limitRights({{2123, 1}});
    EXPECT_EQ(ReadCfgSys("bTradeInfo"), "1");
    EXPECT_EQ(ReadCfgSysDef("bTradeInfo", "x"), "1");
    limitRights({{2123, 0}});
    EXPECT_EQ(ReadCfgSys("bTradeInfo"), "0");
    // With only right 1 granted, 2123 is absent and reads as "0" through the filter reader too.
    limitRights({{1, 1}});
    EXPECT_EQ(ReadCfgSysByFilter("bTradeInfo"), "0");
}

TEST_F(SysRuleTest, RemarkListAndItsCompanionAreWrittenTogether)
{
    // Before any save, the dedicated reader returns an empty string while ReadCfgSys gives "-1"
    // for the same key.
    EXPECT_EQ(ReadStopAutoByRemarkList(), "");
    EXPECT_EQ(ReadCfgSys("StopAutoByRemarkList"), "-1");
    SaveStopAutoByRemarkList("加急;不要'发'顺丰;a\\b", true);
    EXPECT_EQ(ReadStopAutoByRemarkList(), "加急;不要'发'顺丰;a\\b");
    EXPECT_EQ(ReadCfgSys("StopAutoByRemarkList"), "加急;不要'发'顺丰;a\\b"); // cache refreshed
    EXPECT_EQ(ReadCfgSys("bStopAutoByRemarkListType"), "1");
    SaveStopAutoByRemarkList("改", false);
    // A second save updates the existing row rather than adding another.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_Sys WHERE CfgKey='StopAutoByRemarkList'"), "1");
    EXPECT_EQ(ReadCfgSys("bStopAutoByRemarkListType"), "0");

    // A list too long for the column fails as a whole: neither rule changes.
    EXPECT_THROW(SaveStopAutoByRemarkList(std::string(2001, 'x'), true), OrvaError);
    // After the throw, both keys keep the values of the last successful save.
    EXPECT_EQ(ReadStopAutoByRemarkList(), "改");
    EXPECT_EQ(scalar("SELECT CfgValue FROM G_Cfg_Sys WHERE CfgKey='bStopAutoByRemarkListType'"), "0");
}

} // namespace
} // namespace orva::test
