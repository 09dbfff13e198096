#include "data/platformapi.h"
#include "host/db/platformgateway.h"
#include "orva/dataservice.h"
#include "orva/error.h"
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

using orva::host::GatewayEncrypt;

// Decryption of platform data through the host's gateway ("JH", kind 48).
using EncryptDataTest = HostFixture;

EncryptDataRequest Request(const std::string &encrypted, const std::string &platform)
{
    return {encrypted, platform, "T20260101001,T20260101002", "buyer-1", "address"};
}

TEST_F(EncryptDataTest, KnownValuesComeBackInPlainText)
{
    // Texts with the characters the call text escapes, and Chinese text.
    for (const std::string plain : {"张三", "13800000000", "浙江省杭州市西湖区文三路(1号),A座[2]", ""}) {
        SCOPED_TRACE(plain);
        std::string error = "stale";
        EXPECT_EQ(DecryptPlatformData(Request(GatewayEncrypt("TB", plain), "TB"), &error), plain);
        EXPECT_EQ(error, "");
    }
}

TEST_F(EncryptDataTest, UnknownValuesAreRefusedWithTheGatewaysMessage)
{
    const std::string good = GatewayEncrypt("TB", "李四");
    std::string tampered = good;
    tampered[good.find('~', 6) + 1] = tampered[good.find('~', 6) + 1] == 'e' ? 'f' : 'e'; // first hex digit of the text
    struct Case
    {
        const char *name;
        std::string encrypted;
        std::string platform;
        std::string error;
    };
    const std::string invalid = "无法解密：密文无效或不属于该平台";
    const Case cases[] = {
        {"empty", "", "TB", "密文不能为空"},
        {"not encrypted", "李四", "TB", invalid},
        {"another platform's value", good, "JD", invalid},
        {"tampered", tampered, "TB", invalid},
        {"checksum missing", good.substr(0, good.size() - 8), "TB", invalid},
        // The request carries at most 2000 characters of the value; a longer one cannot be decrypted.
        {"cut to 2000 characters", GatewayEncrypt("TB", std::string(1200, 'x')), "TB", invalid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(DecryptPlatformData(Request(c.encrypted, c.platform), &error), "");
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(EncryptDataTest, MalformedRequestsFailAtTheHost)
{
    EXPECT_THROW(dataService().CallService("JH", 48, "Func(JHGetEncryptData,a,b)"), OrvaError);
    EXPECT_THROW(dataService().CallService("JH", 48, "Func(JHBusinessBatchCommon,{},2,JD,1)"), OrvaError);
    // The gateway call of the same service is unaffected.
    EXPECT_NE(dataService().CallService("JH", 62, "Func(JHBusinessBatchCommon,{},2,JD,)").Value().find("40001"),
              std::string::npos);
}

} // namespace
} // namespace orva::test
