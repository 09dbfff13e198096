/*
 * Unit tests for the plain helpers behind the mapper form: the library-name filter, the rule of at
 * most one uncategorised assignment per changed company, and the SQL and event text written for a
 * company. A fixture-backed group covers which company gets focus and what the load returns.
 * Table-driven cases print their label on failure.
 */
#include "logistics/logisticintmapperstore.h"
#include "plugins/pluginfile.h"

#include "support/hostfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

// Only a non-empty plain name without '/' or '\\' counts, and "." and ".." are excluded. Spaces
// are allowed.
TEST(LogisticIntLibraryName, OnlyABareFileNameIsLoaded)
{
    const struct
    {
        const char *name;
        bool bare;
    } cases[] = {
        {"liblgc_sf.so", true},  {"lgc v2.so", true},        {"", false},
        {".", false},            {"..", false},              {"../liblgc_sf.so", false},
        {"sub/liblgc.so", false}, {"/usr/lib/libc.so.6", false}, {"..\\evil.so", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsBareLibraryName(c.name), c.bare) << c.name;
}

// The changed flag defaults to true because only changed companies are checked.
LogisticIntCompany Company(long long id, const std::string &name, std::vector<LogisticIntAssignment> assignments,
                           bool changed = true)
{
    return {id, name, std::move(assignments), changed};
}

// An empty ShopTypeList marks the interface serving the categories no other assignment names. An
// empty returned string means the companies passed.
TEST(LogisticIntMapperCheck, AtMostOneInterfacePerCompanyServesAllRemainingCategories)
{
    const std::string refusal = "合作物流公司“中通快递”存在2个未设置店铺类别的物流接口，不能同时存在两个或以上物流接口店铺类别为空！";
    const struct
    {
        const char *what;
        std::vector<LogisticIntCompany> companies;
        std::string expected;
    } cases[] = {
        {"one assignment without categories", {Company(2, "中通快递", {{3, ""}})}, ""},
        {"one of two without categories", {Company(2, "中通快递", {{3, ""}, {4, "淘宝"}})}, ""},
        {"two of three without categories", {Company(2, "中通快递", {{3, ""}, {4, "淘宝"}, {5, ""}})}, refusal},
        {"an unchanged company is not checked", {Company(2, "中通快递", {{3, ""}, {5, ""}}, false)}, ""},
        {"no assignments", {Company(2, "中通快递", {})}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckLogisticIntMapper(c.companies), c.expected) << c.what;
}

TEST(LogisticIntMapperSql, DeletesThenInsertsEveryAssignmentWithQuotedCategories)
{
    // A quote inside the categories is doubled, and an empty category list becomes ''.
    EXPECT_EQ(LogisticIntMapperSql(Company(7, "x", {{1, ""}, {5, "京东,天猫'"}})),
              "DELETE FROM g_cfg_logisticintmapper WHERE LogisticID=7;INSERT INTO g_cfg_logisticintmapper(LogisticID,"
              "LogisticIntID,ShopTypeList) VALUES(7,1,''),(7,5,'京东,天猫''');");
    EXPECT_EQ(LogisticIntMapperSql(Company(7, "x", {})), "DELETE FROM g_cfg_logisticintmapper WHERE LogisticID=7;");
    EXPECT_EQ(LogisticIntMapperEvent(Company(7, "x", {{1, ""}, {5, "京东"}})), "物流接口设置，物流方式ID：7，接口ID：1,5");
}

TEST(SelLogisticIntCondition, LeavesOutWithdrawnAndAssignedInterfacesAndFindsTypedNames)
{
    EXPECT_EQ(SelLogisticIntCondition({}, ""), " bBlockUp = 0 ");
    EXPECT_EQ(SelLogisticIntCondition({1, 5}, ""), " bBlockUp = 0  and RecID not in (1,5)");
    // The typed name has its underscore escaped so it is not a LIKE wildcard, and its quote
    // doubled. The escaping backslash is itself doubled inside the SQL literal and again in the
    // C++ source.
    EXPECT_EQ(SelLogisticIntCondition({1}, "顺丰_'"), " bBlockUp = 0  and RecID not in (1) and  DLLDesc like '%顺丰\\\\_''%'");
}

class LogisticIntFocusTest : public HostFixture
{
};

// The SF company focused when the opener names none: the first one using the unified template,
// else the first SF/SFSY company, disabled ones never.
TEST_F(LogisticIntFocusTest, PrefersTheSfCompanyOnTheUnifiedTemplateThenTheFirstByOrder)
{
    // 顺丰停用 is disabled. Of the enabled SF/SFSY companies, 顺丰月结 has the lower OrderPos (4 against
    // 5), so ID 4 wins while nothing is assigned.
    exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
         "(1,'中通','ZTO',0,1),(2,'顺丰停用','SF',1,2),(3,'顺丰速运','SF',0,5),(4,'顺丰月结','SFSY',0,4)");
    EXPECT_EQ(LogisticIntFocusCompany(), 4);
    // Company 3 uses interface 1, the unified template, so it beats company 4. Company 2 uses it
    // too but is disabled.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (3,1,''),(4,2,''),(2,1,'')");
    EXPECT_EQ(LogisticIntFocusCompany(), 3);
    exec("update G_Cfg_LogisticList set bBlockUp=1 where LogisticCode in ('SF','SFSY')");
    // With every SF/SFSY company disabled, the result is 0, meaning no focus.
    EXPECT_EQ(LogisticIntFocusCompany(), 0);
}

TEST_F(LogisticIntFocusTest, LoadsEnabledCompaniesInOrderWithTheirAssignments)
{
    // OrderPos puts 顺丰速运 (2) before 中通 (3), and disabled company 2 is left out.
    exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
         "(1,'中通','ZTO',0,3),(2,'停用','X',1,1),(3,'顺丰速运','SF',0,2)");
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (3,1,''),(3,2,'京东'),(1,3,'淘宝')");
    const LogisticIntMapperData data = LoadLogisticIntMapper();
    ASSERT_EQ(data.companies.size(), 2u);
    EXPECT_EQ(data.companies[0].name, "顺丰速运");
    ASSERT_EQ(data.companies[0].assignments.size(), 2u);
    // Assignments keep their insertion order within the company.
    EXPECT_EQ(data.companies[0].assignments[1].intId, 2);
    EXPECT_EQ(data.companies[0].assignments[1].shopTypeList, "京东");
    EXPECT_EQ(data.companies[1].name, "中通");
    EXPECT_EQ(data.shopTypes.front(), "淘宝");
    EXPECT_EQ(data.catalogue.size(), 7u);
}

} // namespace
} // namespace orva::test
