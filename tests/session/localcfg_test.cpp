/*
 * Tests reading and writing local configuration keys, the panel-size floor and the shop lookups.
 * The fixture wraps the host's local connection and data service in recorders that log each SQL
 * text and still run it. LocalCfgTest puts the recorders into Host in SetUp. TearDown restores the
 * fixture's own objects before it destroys the recorders. The tests check the exact SQL issued,
 * that text survives byte for byte in both values and keys, and which shop rows each lookup picks.
 */
#include "data/recordingservices.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

class LocalCfgTest : public HostFixture
{
protected:
    // The recorders wrap the fixture's real connection and service, so every statement still
    // reaches the database while being logged. m_holder is a LocalData whose connection is the
    // recorder, and Host().localData is pointed at it.
    void SetUp() override
    {
        HostFixture::SetUp();
        m_localRecorder = std::make_unique<RecordingLocalConnection>(localConnection());
        m_holder.connection = m_localRecorder.get();
        Host().localData = &m_holder;
        m_dataRecorder = std::make_unique<RecordingDataService>(dataService());
        Host().dataService = m_dataRecorder.get();
    }
    void TearDown() override
    {
        // Host's pointers go back to the fixture's objects before the recorders are reset, so Host
        // never holds a pointer to a destroyed recorder.
        Host().localData = &localData();
        Host().dataService = &dataService();
        m_localRecorder.reset();
        m_dataRecorder.reset();
        HostFixture::TearDown();
    }
    RecordingLocalConnection &local() { return *m_localRecorder; }
    RecordingDataService &data() { return *m_dataRecorder; }

private:
    std::unique_ptr<RecordingLocalConnection> m_localRecorder;
    std::unique_ptr<RecordingDataService> m_dataRecorder;
    LocalData m_holder;
};

TEST_F(LocalCfgTest, SettingAKeyTwiceInsertsOnceAndUpdatesOnce)
{
    // A key that was never set reads as an empty string. This read issues the select that
    // opened.front() checks below.
    EXPECT_EQ(GetLocalCfg("RowCount_员工目录"), "");
    SetLocalCfg("RowCount_员工目录", "200");
    SetLocalCfg("RowCount_员工目录", "O'500");
    EXPECT_EQ(GetLocalCfg("RowCount_员工目录"), "O'500");
    // The first set inserts and the second updates. The single quote in the second value is
    // doubled inside the SQL literal.
    EXPECT_EQ(local().executed,
              (std::vector<std::string>{"insert into LocalCfg(CfgValue, CfgKey) values('200', 'RowCount_员工目录')",
                                        "update LocalCfg set CfgValue = 'O''500' where CfgKey = 'RowCount_员工目录'"}));
    EXPECT_EQ(local().opened.front(), "select CfgValue from LocalCfg where CfgKey = 'RowCount_员工目录'");
    // A count of 1 shows that the second set updated the row rather than adding one.
    EXPECT_EQ(localScalar("select count(*) from LocalCfg where CfgKey = 'RowCount_员工目录'"), "1");
    // Each opened query was released once.
    EXPECT_EQ(local().releases, static_cast<int>(local().opened.size()));
}

// The bytes of a text as SQLite's hex() writes them.
std::string Hex(const std::string &text)
{
    // Each byte becomes two uppercase hex digits, high nibble first. For example, the byte of 'O'
    // (0x4F) gives "4F". Iterating as unsigned char keeps bytes above 0x7F from shifting as
    // negative values.
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 0x0F];
    }
    return hex;
}

// Comparing SQLite's hex() of the stored column catches any escaping that would otherwise cancel
// out between set and get. Each text gets its own numbered key, so every row starts fresh.
TEST_F(LocalCfgTest, ValuesAndKeysRoundTripByteForByte)
{
    // SQLite keeps a backslash as it is: the stored bytes are the typed ones, not an escaped form.
    const std::vector<std::string> texts = {"C:\\x", "第一行\n第二行", "O'Brien", "仓库匹配_设置", "a\\'b\\\\", "\\n"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string &text = texts[i];
        SCOPED_TRACE(text);
        const std::string key = "RoundTrip" + std::to_string(i);
        SetLocalCfg(key, text);
        EXPECT_EQ(GetLocalCfg(key), text);
        EXPECT_EQ(localScalar("select hex(CfgValue) from LocalCfg where CfgKey = '" + key + "'"), Hex(text));
        SetLocalCfg(key, text + text); // the update path
        EXPECT_EQ(GetLocalCfg(key), text + text);
        // The text as a key: found again, stored as typed, updated in place.
        SetLocalCfg(text, "1");
        SetLocalCfg(text, "2");
        EXPECT_EQ(GetLocalCfg(text), "2");
        // The key is matched by its hex form, so this check does not itself need to quote a key
        // that holds quotes or backslashes.
        EXPECT_EQ(localScalar("select count(*) from LocalCfg where hex(CfgKey) = '" + Hex(text) + "'"), "1");
    }
}

// The floor of 40 applies only to registered keys ending in _Left, _Right, _Btm or _Bottom. For
// example, 39 becomes 40, -5 becomes 40, and 180 stays. _Top, _Width, unregistered keys and an
// empty value are returned unchanged.
TEST_F(LocalCfgTest, PanelSizeFloorOnlyForRegisteredSizeKeys)
{
    session().registeredLocalKeys = {"员工目录_Left", "员工目录_Right", "员工目录_Btm", "员工目录_Bottom", "员工目录_Top",
                                     "员工目录_Width"};
    struct Case
    {
        std::string key;
        std::string stored;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"员工目录_Left", "12", "40"},      {"员工目录_Left", "180", "180"},     {"员工目录_Left", "40", "40"},
        {"员工目录_Left", "39", "40"},      {"员工目录_Right", "0", "40"},       {"员工目录_Btm", "-5", "40"},
        {"员工目录_Bottom", "25", "40"},    {"未注册_Left", "12", "12"},         {"员工目录_Top", "12", "12"},
        {"员工目录_Width", "12", "12"},     {"员工目录_Left", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key + "=" + c.stored);
        SetLocalCfg(c.key, c.stored);
        EXPECT_EQ(GetPanelSize(c.key), c.expected);
        // Reading never rewrites the stored size.
        EXPECT_EQ(GetLocalCfg(c.key), c.stored);
    }
}

// Of the type-3 shops, 1, 2 and 5 have the API on and AuthStatus 0. Shop 3 has the API off, shop 4
// has a failed authorisation, and shop 6 is another type. Ordered by SessionDate, newest first,
// they are 5, 2, 1. With the expiry check, 1 and 5 have expired, so 2 is left. FindSessionShop
// also needs a non-empty SessionKey, which rules out 2, so it picks 5.
TEST_F(LocalCfgTest, ShopLookups)
{
    exec("insert into G_Cfg_ShopList(ShopID, ShopName, ShopType, SetAPI, AuthStatus, SessionKey, SessionDate, expiredate) values"
         " (1, '旧授权', '3', 1, 0, 'k1', '2024-01-01 00:00:00', '2000-01-01 00:00:00'),"
         " (2, '新授权', '3', 1, 0, '',   '2024-06-01 00:00:00', '2099-01-01 00:00:00'),"
         " (3, '未开API', '3', 0, 0, 'k3', '2024-12-01 00:00:00', '2099-01-01 00:00:00'),"
         " (4, '授权失效', '3', 1, 1, 'k4', '2024-12-01 00:00:00', '2099-01-01 00:00:00'),"
         " (5, '过期最新', '3', 1, 0, 'k5', '2024-09-01 00:00:00', '2001-01-01 00:00:00'),"
         " (6, '别的平台', '7', 1, 0, 'k6', '2025-01-01 00:00:00', '2099-01-01 00:00:00')");

    EXPECT_EQ(FindApiShop(3, false), "5");
    EXPECT_EQ(FindApiShop(3, true), "2");
    EXPECT_EQ(ListApiShops(3), (std::vector<std::string>{"5", "2", "1"}));
    EXPECT_EQ(FindSessionShop(3), "5");
    // For a type with no shops, FindApiShop gives an empty string and ListApiShops an empty list,
    // while FindSessionShop gives "0".
    EXPECT_EQ(FindApiShop(99, false), "");
    EXPECT_TRUE(ListApiShops(99).empty());
    EXPECT_EQ(FindSessionShop(99), "0");

    // The texts come in call order. Only the second query, the one with the expiry flag, adds the
    // expiredate > NOW() condition.
    const auto texts = data().Texts("OpenQuery");
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "SELECT ShopID FROM G_Cfg_ShopList WHERE shoptype = 3 AND setapi = 1 and AuthStatus = 0 Order by sessiondate desc LIMIT 1");
    EXPECT_EQ(texts[1], "SELECT ShopID FROM G_Cfg_ShopList WHERE shoptype = 3 AND expiredate > NOW() AND setapi = 1 and AuthStatus = 0 Order by sessiondate desc LIMIT 1");
    EXPECT_EQ(texts[2], "SELECT ShopID FROM G_Cfg_ShopList WHERE shoptype = 3 AND setapi = 1 and AuthStatus = 0 Order by sessiondate desc");
    EXPECT_EQ(texts[3], "select ShopID from g_cfg_shoplist where ShopType = 3 and ifnull(SessionKey,'') <> '' and SetAPI = 1 and AuthStatus = 0 order by SessionDate desc limit 1");
}

} // namespace
} // namespace orva::test
