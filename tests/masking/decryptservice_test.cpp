// The routine that answers sensitive keys against the stand-in services on seeded orders, and the
// second verification's one-time codes.
#include "buyerorders.h"

#include "host/db/buyerdataservice.h"
#include "controls/qmfuzzyedit.h"
#include "masking/fuzzyeditdecryption.h"
#include "masking/sensitivedecryptor.h"
#include "masking/sensitiveinfocacheentity.h"
#include "orva/error.h"
#include "support/hostfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <regex>

namespace orva::test {
namespace {

using SensitiveInfoTypes::TSensitiveKey;

// Every test starts with 20 seeded orders and with the host's request count, delay and failure
// reset, so no test inherits another's service behaviour. TearDown restores the code life that
// SecondVerificationCodes shortens.
class DecryptServiceTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        SeedBuyerOrders([this](const std::string &sql) { exec(sql); }, 20);
        host::ResetDecryptRequestCount();
        host::SetDecryptDelay(0);
        host::SetDecryptFailure("");
    }
    void TearDown() override
    {
        host::SetVerifyCodeLife(300);
        HostFixture::TearDown();
    }

    // Builds a key the way a list would for a seeded order, taking shop, trade number and mask id
    // from the seed's rules. Only field, kind and secret vary, so another order's secret can be
    // paired with this order's identity.
    static TSensitiveKey Key(int tradeId, const std::string &field, const std::string &kind, const std::string &secret)
    {
        TSensitiveKey key;
        key.keyField = "TradeID";
        key.recordId = std::to_string(tradeId);
        key.shopId = std::to_string(ShopOf(tradeId));
        key.kind = kind;
        key.fieldName = field;
        key.tradeNo = "T" + std::to_string(tradeId);
        key.maskId = "oaid" + std::to_string(tradeId);
        key.encryptType = "1";
        key.secret = secret;
        return key;
    }
};

TEST_F(DecryptServiceTest, GatewayAndAgentAnswerByRuleCacheFirst)
{
    // The rule names shop 3's platform type, so those orders go to the agent rather than the
    // gateway. Refreshing the table cache makes the new row visible to the decryptor.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('SpecialDecryptPlats','京东')");
    tableCache().Refresh("G_Cfg_Sys");
    TSensitiveInfoCacheEntity cache;
    TSensitiveDecryptor decryptor(TDecryptContext::Read("view"), cache);
    const std::vector<TSensitiveKey> keys{
        Key(1, "SndTo", "receiverName", "买*1"),          // gateway, shop 1
        Key(7, "Tel", "mobile,phone", "139****7"),        // gateway, huaweibop
        Key(5, "SndTo", "receiverName", "~/jd/~1~~S5"),   // agent (京东)
        Key(5, "TradeNick", "customerAccount", "~/jd/~1~~N5"),
        Key(2, "SndTo", "receiverName", "买*1"),          // order 1's secret asked for order 2
    };
    // Both shop 3 keys share one agent call. Gateway keys are batched per shop, so orders 1 and 7
    // go in separate batches, and order 2's key is sent with order 1's.
    auto answers = decryptor.Answer(keys);
    EXPECT_EQ(answers[keys[0].Text()].clearText, ClearName(1));
    EXPECT_EQ(answers[keys[1].Text()].clearText, ClearMobile(7));
    EXPECT_EQ(answers[keys[2].Text()].clearText, ClearName(5));
    EXPECT_EQ(answers[keys[3].Text()].clearText, ClearNick(5));
    // The pairing of order 1's secret with order 2 is refused with an error instead of yielding
    // any clear value.
    EXPECT_FALSE(answers[keys[4].Text()].ok);
    EXPECT_EQ(answers[keys[4].Text()].error, "无法解密：密文不属于该订单");
    // one gateway batch per shop (1 and 8), one agent call
    EXPECT_EQ(host::DecryptRequestCount(), 3);

    // asked again: every clear value comes from the cache, the refused one is asked anew
    answers = decryptor.Answer(keys);
    EXPECT_EQ(answers[keys[2].Text()].clearText, ClearName(5));
    // Only the refused key is asked again, so the count rises by exactly one. The four clear
    // answers come from the cache.
    EXPECT_EQ(host::DecryptRequestCount(), 4);

    // the system's own clear data (EncryptType 0) needs no request; a key without record raises
    TSensitiveKey own = Key(3, "SndTo", "receiverName", "自有数据");
    // EncryptType 0 makes the secret itself the answer, so no request is made and the count stays
    // at 4.
    own.encryptType = "0";
    EXPECT_EQ(decryptor.AnswerOne(own).clearText, "自有数据");
    EXPECT_EQ(host::DecryptRequestCount(), 4);
    try {
        // A default key has no record, so AnswerOne must throw OrvaError. Reaching ADD_FAILURE
        // means it returned instead.
        decryptor.AnswerOne(TSensitiveKey{});
        ADD_FAILURE();
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "SensitiveKey is null (SensitiveKey)");
    }
}

TEST_F(DecryptServiceTest, FuzzyEditAsksTheSameRoutineCacheFirst)
{
    // The edit relies on the session-wide cache, which is cleared so that the first ask reaches
    // the service.
    TSensitiveInfoCacheEntity::Session().Clear();
    TQmFuzzyEdit edit;
    edit.ShopID = "1";
    edit.EncryptType = "1";
    edit.ApiTradeNO = "T3";
    edit.ReceiverMaskID = "oaid3";
    edit.SensitiveData = "买*3";
    edit.setText("买*3");
    // Hooks the edit to record 3's SndTo as a receiverName key. The edit's shop, trade number,
    // mask id and masked text supply the rest of the key.
    AttachFuzzyEditDecryption(edit, "3", "SndTo", "receiverName");
    edit.OnExecFuzzy(edit);
    EXPECT_EQ(edit.ActualText(), ClearName(3));
    edit.OnExecFuzzy(edit); // the second ask is answered by the cache
    EXPECT_EQ(host::DecryptRequestCount(), 1);
    // With every right removed, even a value already in the cache is not shown.
    limitRights({});
    edit.OnExecFuzzy(edit);
    EXPECT_EQ(edit.ActualText(), "无权限查看");
}

TEST_F(DecryptServiceTest, ServiceFailureRaisesAndLogsRequestsOnly)
{
    const std::string folder = installDir() + "/Log";
    TDecryptLog log(folder, true);
    TSensitiveInfoCacheEntity cache;
    TSensitiveDecryptor decryptor(TDecryptContext::Read("view"), cache, &log);
    // A successful answer comes first, so the log holds a request whose clear answer could have
    // leaked into it.
    decryptor.Answer({Key(1, "SndTo", "receiverName", "买*1")});
    host::SetDecryptFailure("网关超时");
    // An injected service failure must surface as OrvaError.
    EXPECT_THROW(decryptor.Answer({Key(2, "SndTo", "receiverName", "买*2")}), OrvaError);
    host::SetDecryptFailure("");
    QFile file(QString::fromStdString(log.TodayFile()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    // Each entry starts with the time of day to the millisecond, then the tag and the request
    // text, and lines end in CRLF.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\d\d:\d\d:\d\d:\d{3}:\[JHLog\]请求费润派接口：Func\(JHGetEncryptData,)")))
        << text;
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_EQ(text.find(ClearName(1)), std::string::npos); // the answer never reaches the log
    // A failed answer leaves nothing cached, so the next ask goes to the service again.
    EXPECT_EQ(cache.Find(Key(2, "SndTo", "receiverName", "买*2").Text()), std::nullopt);
}

TEST_F(DecryptServiceTest, SecondVerificationCodes)
{
    // Each send clears the notices, calls the server function and extracts the six-digit code from
    // the single notice it leaves. An empty string is returned when none is found, so the checks
    // fail rather than crash.
    auto send = [this] {
        clearNotices();
        dataService().CallFunction("Func(SendVerifyCode,测试员)");
        EXPECT_EQ(notices().size(), 1u);
        const std::string text = notices().empty() ? std::string() : notices().back().text;
        std::smatch match;
        EXPECT_TRUE(std::regex_search(text, match, std::regex("(\\d{6})"))) << text;
        return match.size() > 1 ? match[1].str() : std::string();
    };
    auto check = [this](const std::string &code) {
        return dataService().CallFunction("Func(CheckVerifyCode,测试员," + code + ")").Value();
    };
    std::string code = send();
    // A wrong code is rejected, and the right one passes once and is then used up.
    EXPECT_EQ(check("000000"), "验证码错误");
    EXPECT_EQ(check(code), "1");
    EXPECT_NE(check(code), "1"); // used up
    code = send();
    EXPECT_EQ(check("000000"), "验证码错误");
    EXPECT_EQ(check("000001"), "验证码错误");
    // The third wrong try in a row voids the code, so even the right one no longer passes.
    EXPECT_EQ(check("000002"), "验证码错误次数过多，请重新获取");
    EXPECT_NE(check(code), "1"); // void after three wrong tries
    // With a life of 0 seconds, sleeping just over one second lets the code expire before the
    // check.
    host::SetVerifyCodeLife(0);
    code = send();
    QThread::msleep(1100);
    EXPECT_EQ(check(code), "验证码不存在或已失效，请重新获取");
}

} // namespace
} // namespace orva::test
