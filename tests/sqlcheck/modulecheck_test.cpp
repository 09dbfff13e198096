// The module's check as the statistics screens call it: the lists from the shop's system rules
// (through the host's table cache) and the WHERE check's notice in the host's notice window.
#include "data/sqlcheck.h"
#include "data/sqlcheck_core.h"
#include "session/hostrecord.h"

#include "support/hostfixture.h"

#include "core/sqlquote.h"

#include <gtest/gtest.h>

namespace {

class ModuleSqlCheckTest : public orva::test::HostFixture
{
protected:
    void setRule(const std::string &key, const std::string &value)
    {
        exec("replace into G_Cfg_Sys(CfgKey,CfgValue) values(" + orva::QuotedStr(key) + "," + orva::QuotedStr(value) + ")");
        tableCache().Refresh("G_Cfg_Sys");
    }
};

TEST_F(ModuleSqlCheckTest, ReadsTheListsFromTheSystemRules)
{
    EXPECT_EQ(orva::CheckStatisticSql("select * from g_cfg_staff"), "1");
    EXPECT_EQ(orva::CheckStatisticSql("select * from g_cfg_sys"), orva::sqlcheck::kMsgRiskyWords);

    setRule("mysta_check_tables", "g_cfg_staff");
    EXPECT_FALSE(orva::CheckSqlWords("select * from g_cfg_staff"));
    EXPECT_TRUE(orva::CheckSqlWords("select * from g_cfg_shoplist"));

    setRule("mysta.checkwhere.largetables", "Off");
    EXPECT_TRUE(orva::CheckLargeTableWhere("select * from g_trade_tradelist"));
    EXPECT_TRUE(notices().empty());
}

TEST_F(ModuleSqlCheckTest, ARefusedWhereCheckShowsItsNoticeInTheNoticeWindow)
{
    // As inside a form the host opened: the notice is captioned with the application's title.
    orva::SetCurrentApplication(&application());
    EXPECT_EQ(orva::CheckStatisticSql("select * from g_trade_tradelist"), orva::sqlcheck::kMsgLargeTable);
    ASSERT_EQ(notices().size(), 1u);
    const auto &notice = notices().front();
    EXPECT_EQ(notice.text, std::string(orva::sqlcheck::kNoticeNoWhere) + "select * from g_trade_tradelist");
    EXPECT_EQ(notice.kind, 9);
    EXPECT_EQ(notice.width, 400);
    EXPECT_EQ(notice.height, 300);
    EXPECT_EQ(notice.caption, application().Title());

    clearNotices();
    EXPECT_EQ(orva::CheckStatisticRun("select * from g_trade_tradelist where 1=1", "0"),
              orva::sqlcheck::kMsgRunLargeTable);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front().text.rfind(orva::sqlcheck::kNoticeNoCondition, 0), 0u);
    EXPECT_EQ(orva::CheckStatisticRun("select * from g_trade_tradelist where 1=1", "2"), "");
    orva::SetCurrentApplication(nullptr);
}

} // namespace
