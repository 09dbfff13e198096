/*
 * Tests rights lookup, the checking of rights and the refusal messages, against a Session
 * installed as Host().environment. RightsTest fills the session with a rights list, in which id
 * 101 appears twice, and a catalogue of id, name, group number and path. The tests cover
 * GetRight's first-match rule, CheckRight in its three call shapes, the group names and message
 * layout, and what happens with no session at all.
 */
#include "support/hostoverride.h"
#include "session/rights.h"
#include "orva/error.h"
#include "orva/session.h"

#include <gtest/gtest.h>

#include <optional>

namespace orva::test {
namespace {

class RightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // rightsLimited 1 turns on the checks. The second (101, 0) entry exists to prove that only
        // the first matching entry counts.
        m_session.rightsLimited = 1;
        m_session.rights = {{101, 1}, {102, 0}, {2464, 1}, {2465, 0}, {101, 0}};
        m_session.rightCatalogue = {
            {101, "货位目录", 1, "基础设置"}, {102, "员工目录", 9, ""},      {2464, "列配置", 1, "基础设置"},
            {2465, "导出", 10, "报表"},       {3001, "分销商", 21, "渠道"}, {3002, "门店收银", 14, ""},
        };
        Host().environment = &m_session;
    }

    HostRecordOverride m_restore;
    Session m_session;
};

TEST_F(RightsTest, GetRightReadsTheFirstMatchingEntry)
{
    // For an id missing from the list, the result depends on the mode: "0" when limited and "1"
    // when unlimited.
    EXPECT_EQ(GetRight(101), "1"); // the later (101, 0) does not count
    EXPECT_EQ(GetRight(102), "0");
    EXPECT_EQ(GetRight(9999), "0");
    m_session.rightsLimited = 0;
    EXPECT_EQ(GetRight(9999), "1");
}

// isRestriction inverts the meaning of a right. A granted restriction right (2464) returns true
// and is reported as a limitation. An ungranted one (2465) returns false with no message. An id
// missing from the catalogue falls back to a name built from the id and to the last group's path.
TEST_F(RightsTest, CheckRightTable)
{
    struct Case
    {
        const char *name;
        int rightsLimited;
        std::int32_t rightId;
        bool isRestriction;
        bool expectedResult;
        std::string expectedMessage; // "" : not refused
    };
    const std::vector<Case> cases = {
        {"unrestricted operator", 0, 102, false, true, ""},
        {"unrestricted operator, restriction right", 0, 2464, true, true, ""},
        {"granted ordinary right", 1, 101, false, true, ""},
        {"refused ordinary right", 1, 102, false, false,
         "您无【员工目录】的操作权限，可向管理员申请到“维护-权限配置-办公”中开通此权限。    "},
        {"ordinary right missing from the list", 1, 3001, false, false,
         "您无【分销商】的操作权限，可向管理员申请到“维护-权限配置-分销-渠道”中开通此权限。    "},
        {"restriction in force", 1, 2464, true, true,
         "您被限制【列配置】的操作权限，可向管理员申请到“维护-权限配置-设置-基础设置”中去除该限制。    "},
        {"restriction not in force", 1, 2465, true, false, ""},
        {"right unknown to the catalogue", 1, 7777, false, false,
         "您无【权限7777】的操作权限，可向管理员申请到“维护-权限配置-其它”中开通此权限。    "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_session.rightsLimited = c.rightsLimited;

        // Message out, no raise.
        std::string message = "stale";
        EXPECT_EQ(CheckRight(c.rightId, false, c.isRestriction, &message), c.expectedResult);
        EXPECT_EQ(message, c.expectedMessage);

        // Neither: only the answer.
        EXPECT_EQ(CheckRight(c.rightId, false, c.isRestriction), c.expectedResult);

        // Raising: a refusal leaves as the exception carrying the same message.
        std::optional<std::string> raised;
        bool result = false;
        try {
            result = CheckRight(c.rightId, true, c.isRestriction);
        } catch (const OrvaError &error) {
            raised = error.what();
        }
        // A refusal is decided by the message, not by the result. The restriction case returns
        // true yet still raises, because it carries a message.
        if (c.expectedMessage.empty()) {
            EXPECT_FALSE(raised.has_value());
            EXPECT_EQ(result, c.expectedResult);
        } else {
            ASSERT_TRUE(raised.has_value());
            EXPECT_EQ(*raised, c.expectedMessage);
        }
    }
}

TEST_F(RightsTest, GroupNames)
{
    // Group numbers 1 to 14, 20 and 21 have names. 15 and 0 give an empty string.
    const std::vector<std::pair<int, const char *>> groups = {
        {1, "设置"},  {2, "货品"},  {3, "采购"},  {4, "销售"},  {5, "库存"}, {6, "CRM"},  {7, "账款财务"}, {8, "售后"},
        {9, "办公"},  {10, "统计"}, {11, "其它"}, {12, "生产"}, {13, "消息"}, {14, "门店"}, {20, "API"}, {21, "分销"},
        {15, ""},     {0, ""},
    };
    for (const auto &[group, name] : groups)
        EXPECT_EQ(RightGroupName(group), name) << group;
    // The path under the group follows it, joined the way the rights editor shows it.
    EXPECT_EQ(RightRefusalMessage(2465, false),
              "您无【导出】的操作权限，可向管理员申请到“维护-权限配置-统计-报表”中开通此权限。    ");
    // Right 3002 has an empty catalogue path, so the message shows only its group name.
    EXPECT_EQ(RightRefusalMessage(3002, true),
              "您被限制【门店收银】的操作权限，可向管理员申请到“维护-权限配置-门店”中去除该限制。    ");
}

// With no session installed, both GetRight and CheckRight throw OrvaError.
TEST(RightsWithoutSession, RaiseInsteadOfCrashing)
{
    HostRecordOverride restore;
    Host().environment = nullptr;
    EXPECT_THROW(GetRight(1), OrvaError);
    EXPECT_THROW(CheckRight(1, false), OrvaError);
}

} // namespace
} // namespace orva::test
