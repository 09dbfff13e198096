// The decryption requests' texts: the gateway body, its batches, the agent request, the local query.
#include "masking/decryptrequest.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>

namespace orva {
namespace {

// Records a non-fatal failure showing the text and the parser's errors, so a malformed body fails
// the test while the caller still gets a value to inspect.
Json::Value Parsed(const std::string &text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text << errors;
    return value;
}

std::size_t Chars(const std::string &text)
{
    std::size_t n = 0;
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a three-byte Chinese
    // character counts once. The limits are checked in characters, not bytes.
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(DecryptRequest, ExactBodyOfTwoOrders)
{
    const std::vector<TDecryptOrder> orders{
        {"T1", "tb-seller-1", "oaid1", "1004", DecryptItemsOf("receiverName", "张*")},
        {"T2", "hw-8", "oaid2", DecryptScene("huaweibop"), DecryptItemsOf("mobile,phone", "139****2")}};
    // The kinds "mobile,phone" are expected to come out as two items in the order phone, then
    // mobile. The scene DecryptScene gives for huaweibop appears in the body as 2004.
    EXPECT_EQ(GatewayDecryptBody(orders, "测试员", "operator"),
              R"({"orders":[{"platorderno":"T1","platshopid":"tb-seller-1","oaid":"oaid1","scene":"1004","items":[{"secret":"张*","type":"receiverName"}]},)"
              R"({"platorderno":"T2","platshopid":"hw-8","oaid":"oaid2","scene":"2004","items":[{"secret":"139****2","type":"phone"},{"secret":"139****2","type":"mobile"}]}],)"
              R"("isvAccount":"测试员","isvAccountType":"operator"})");
}

TEST(DecryptRequest, QuotesBackslashesAndMultibyteStayValidJson)
{
    // Mixes a quote, a backslash, a newline, a tab and a control byte between multibyte
    // characters. Each must be escaped so the parser returns the exact original string.
    const std::string nasty = "王\"五\\六\n\t\x01末";
    const std::vector<TDecryptOrder> orders{{"T\"1\\", "s", "o", "1004", DecryptItemsOf("address", nasty)}};
    const Json::Value body = Parsed(GatewayDecryptBody(orders, "a\"b", "operator"));
    EXPECT_EQ(body["orders"][0]["platorderno"].asString(), "T\"1\\");
    EXPECT_EQ(body["orders"][0]["items"][0]["secret"].asString(), nasty);
    EXPECT_EQ(body["isvAccount"].asString(), "a\"b");
}

TEST(DecryptRequest, FiveHundredOrdersAreBatchedWithNothingCut)
{
    std::vector<TDecryptOrder> orders;
    for (int i = 1; i <= 500; ++i)
        orders.push_back({"DD2026" + std::to_string(100000 + i), "店铺" + std::to_string(i), "oaid" + std::to_string(i),
                          "1004", DecryptItemsOf("mobile,phone", "1\"3\\9****" + std::to_string(i))});
    // The secrets contain a quote and a backslash, which grow when escaped. Each batch is checked
    // against both the body limit and the limit on its joined trade numbers.
    const auto batches = DecryptBatches(orders, "测试员", "operator");
    ASSERT_GT(batches.size(), 1u);
    std::size_t seen = 0;
    for (const auto &batch : batches) {
        const std::string body = GatewayDecryptBody(batch, "测试员", "operator");
        EXPECT_LE(Chars(body), kDecryptBodyChars);
        EXPECT_LE(Chars(BatchTradeNos(batch)), kDecryptTradeNoChars);
        const Json::Value parsed = Parsed(body);
        ASSERT_EQ(parsed["orders"].size(), batch.size());
        for (const Json::Value &order : parsed["orders"])
            EXPECT_EQ(order["platorderno"].asString(), orders[seen++].tradeNo);
    }
    EXPECT_EQ(seen, 500u);
    // an order that cannot fit any batch is left out, never sent cut
    std::vector<TDecryptOrder> tooLong;
    // A 2100-character address is too long for any batch, so the order comes back through the
    // optional out list and no batch is made.
    const auto none = DecryptBatches({{"T9", "s", "o", "1004", DecryptItemsOf("address", std::string(2100, 'x'))}},
                                     "a", "b", &tooLong);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(tooLong.size(), 1u);
}

TEST(DecryptRequest, AgentRequestAndLocalQuery)
{
    TJavaRequestSensitiveDataGet request;
    request.userName = "测试 员";
    request.fields = {"receiverName", "receiverPhone"};
    request.tradeNos = {"T1", "T&2"};
    request.operation = "view";
    EXPECT_EQ(request.Path(), "/jd-agent/order/sensitive_data/get");
    // Expected form encoding: UTF-8 bytes are percent-encoded, the space becomes %20, lists are
    // comma-joined (%2C), and & becomes %26. The fixed hasFuzzy and dataType parameters follow.
    EXPECT_EQ(request.Body(), "userName=%E6%B5%8B%E8%AF%95%20%E5%91%98&fields=receiverName%2CreceiverPhone"
                              "&tradeNos=T1%2CT%262&hasFuzzy=NO&dataType=0&operation=view");
    // Quotes in trade numbers are doubled inside the SQL literals. The live and _arc tables are
    // both read, joined by union.
    EXPECT_EQ(LocalAddressPartsSql({"T1", "T'2"}),
              "select TradeNO,Province,City,Town,Street from G_Api_TradeList where TradeNO in ('T1','T''2') union "
              "select TradeNO,Province,City,Town,Street from G_Api_TradeList_arc where TradeNO in ('T1','T''2')");
}

} // namespace
} // namespace orva
