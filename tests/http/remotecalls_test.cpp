/*
 * Tests the text builders and reply parsers behind calls to the platform gateway and the business
 * service, then the calls themselves through the host fixture. The plain tests check argument
 * escaping and length cuts in call texts, the gateway body layout, and the rule that only code
 * 10000 yields values. The fixture tests register fake "JH" and "JAVA" services to capture the
 * call text and choose the reply. They cover buyer identifier lookups, the choice of shop, error
 * mapping, and the refusal of unknown paths.
 */
#include "core/functext.h"
#include "data/businessservice.h"
#include "data/platformapi.h"
#include "host/db/platformgateway.h"
#include "orva/error.h"
#include "support/hostfixture.h"

#include <json/json.h>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

using RemoteCallsTest = HostFixture;

TEST(PlatformTexts, CallTextsEscapeAndCutTheirArguments)
{
    // Commas and parentheses inside an argument become markers so they cannot split the Func
    // argument list; the empty last argument leaves a trailing comma.
    EXPECT_EQ(JsonApiHttpText(0, "{\"a\":\"x,y(z)\"}", 2, ""),
              "Func(JsonAPIHttp,0,{\"a\":\"x[_DH_]y[_ZKH_]z[_YKH_]\"},2,)");
    const std::string longText(300, 'e');
    const std::string text = JsonApiHttpText(1, "{}", 2, longText);
    // The last argument is cut from 300 to 200 characters.
    EXPECT_EQ(text, "Func(JsonAPIHttp,1,{},2," + std::string(200, 'e') + ")");

    EXPECT_EQ(GatewayCallText("{}", "52", "CXT", "7"), "Func(JHBusinessBatchCommon,{},52,CXT,7)");
    // The second argument is cut from 60 to 50 characters.
    EXPECT_EQ(GatewayCallText("{}", std::string(60, '1'), "CXT", "7"),
              "Func(JHBusinessBatchCommon,{}," + std::string(50, '1') + ",CXT,7)");

    CallText call;
    // ParseCallText restores the escaped comma, so "c,d" comes back as one argument; the first,
    // second and fifth arguments are cut to 2000, 50 and 20 characters.
    ASSERT_TRUE(ParseCallText(EncryptDataText(std::string(2100, 'a'), std::string(60, 'b'), "c,d", "", std::string(30, 'f')), call));
    ASSERT_EQ(call.arguments.size(), 5u);
    EXPECT_EQ(call.arguments[0].size(), 2000u);
    EXPECT_EQ(call.arguments[1].size(), 50u);
    EXPECT_EQ(call.arguments[2], "c,d");
    EXPECT_EQ(call.arguments[4].size(), 20u);
}

TEST(PlatformTexts, GatewayBodyAndReplyRules)
{
    GatewayRequestItem item;
    item.platMethod = "m";
    item.platBizContent = "{\"k\":1}";
    item.platParams = {{"loginId", "张三"}};
    Json::Value body;
    ASSERT_TRUE(ParseJsonText(GatewayBody({item}), body));
    // The body has exactly one top-level key.
    ASSERT_EQ(body.getMemberNames(), std::vector<std::string>{"requestItems"});
    const Json::Value &entry = body["requestItems"][0];
    EXPECT_EQ(entry["platMethod"].asString(), "m");
    // An unset request id is still sent, as an empty string.
    EXPECT_EQ(entry["platRequestId"].asString(), "");
    EXPECT_EQ(entry["platBizContent"].asString(), "{\"k\":1}");
    EXPECT_EQ(entry["platParams"][0]["paramKey"].asString(), "loginId");
    EXPECT_EQ(entry["platParams"][0]["paramValue"].asString(), "张三");

    const std::string ok = R"({"code":"10000","platresponse":{"responseitems":[{"openUid":"U1"},{"openUid":"U2"}]}})";
    EXPECT_EQ(GatewayReplyValues(ok, "openUid"), (std::vector<std::string>{"U1", "U2"}));
    // The success code is accepted as either a string or a number.
    EXPECT_EQ(GatewayReplyValues(R"({"code":10000,"platresponse":{"responseitems":[{"xid":"X"}]}})", "xid"),
              std::vector<std::string>{"X"});
    // A code other than 10000 yields nothing, also when items are present; so does a broken reply.
    EXPECT_TRUE(GatewayReplyValues(R"({"code":"40001","platresponse":{"responseitems":[{"openUid":"U1"}]}})", "openUid").empty());
    EXPECT_TRUE(GatewayReplyValues("not json", "openUid").empty());
}

TEST_F(RemoteCallsTest, BuyerIdentifiersThroughTheHostGateway)
{
    using orva::host::GatewayHash;
    // The host gateway answers with a fixed prefix plus GatewayHash of the input, so each expected
    // identifier can be computed here.
    EXPECT_EQ(TaobaoBuyerOpenUid("买家甲"), "AAE" + GatewayHash("买家甲"));

    // No authorised JD shop: the gateway refuses and no identifier comes back.
    EXPECT_EQ(JdBuyerXid("pin1"), "");
    // Shops 11 and 12 have type '2' and shop 13 has type '52'; once these shops exist, the JD
    // lookup gets an identifier.
    exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,AuthStatus,SessionDate) VALUES "
         "(11,'京东店','2',1,0,'2026-01-01 00:00:00'),(12,'旧京东店','2',1,0,'2025-01-01 00:00:00'),"
         "(13,'诚信通店','52',1,0,'2026-01-01 00:00:00')");
    EXPECT_EQ(JdBuyerXid("pin1"), "o*AA" + GatewayHash("pin1"));

    // 1688: the buyer's stored identifier is sent as the login name when there is one.
    EXPECT_EQ(AlibabaBuyerOpenUid("nick1"), "BBE" + GatewayHash("nick1"));
    exec("INSERT INTO G_Customer_Customerlist(NickName,NickUid) VALUES ('nick2','login-2')");
    // When the customer list holds a NickUid for the nick, that value is hashed instead of the
    // nick.
    EXPECT_EQ(AlibabaBuyerOpenUid("nick2"), "BBE" + GatewayHash("login-2"));
}

TEST_F(RemoteCallsTest, GatewayIsAskedWithTheLatestAuthorisedShop)
{
    // Shops 14 and 15 have the latest dates, but 14 has AuthStatus 1 and 15 has SetAPI 0; of the
    // rest, 12 has the later SessionDate and is the one sent.
    exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,AuthStatus,SessionDate) VALUES "
         "(11,'京东店','2',1,0,'2026-01-01 00:00:00'),(12,'新京东店','2',1,0,'2026-06-01 00:00:00'),"
         "(14,'未授权','2',1,1,'2026-12-01 00:00:00'),(15,'未开接口','2',0,0,'2026-12-01 00:00:00')");
    std::vector<std::string> shops;
    // Replaces the host's JH service; the fourth call argument is the shop id, and the call must
    // use kind 62.
    dataService().Functions().RegisterService("JH", [&](DataService &, std::int32_t kind, const std::string &text) {
        CallText call;
        EXPECT_TRUE(ParseCallText(text, call));
        EXPECT_EQ(kind, 62);
        shops.push_back(call.arguments.at(3));
        FunctionResult result;
        // texts[1] carries the reply text back to the caller.
        result.texts[1] = R"({"code":"10000","platresponse":{"responseitems":[{"xid":"given"}]}})";
        return result;
    });
    EXPECT_EQ(JdBuyerXid("pin"), "given");
    EXPECT_EQ(shops, std::vector<std::string>{"12"});
}

// Minimal request whose payload goes under the field "data", with characters that need form
// encoding.
class EchoRequest : public TBaseJavaOpenRequest
{
public:
    explicit EchoRequest(std::string path) : m_path(std::move(path)) {}
    std::string Path() const override { return m_path; }

protected:
    std::string FieldName() const override { return "data"; }
    Json::Value Data() const override
    {
        Json::Value value(Json::objectValue);
        // '&', '=', a space and a Chinese character check that the body is form-encoded and
        // decodes back unchanged.
        value["text"] = "a&b=c 中";
        return value;
    }

private:
    std::string m_path;
};

TEST(BusinessErrors, ErrorWords)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // Database errors are matched without regard to case and replaced by fixed texts; socket and
    // 404/502 errors get a retry prefix; other texts, such as a 302 line, pass through unchanged.
    const Case cases[] = {
        {"com.mysql.jdbc.MysqlDataTruncation: Data too long for column", "输入内容超过数据库最大值，写入数据库失败"},
        {"Caused by COM.MYSQL.JDBC.exceptions.Deadlock", "操作数据库异常，请重试"},
        {"Socket Error # 10061 Connection refused.", "请求业务服务器失败，请重试。Socket Error # 10061 Connection refused."},
        {"HTTP/1.1 404 Not Found", "请求业务服务器失败，请重试。HTTP/1.1 404 Not Found"},
        {"HTTP/1.1 502 Bad Gateway", "请求业务服务器失败，请重试。HTTP/1.1 502 Bad Gateway"},
        {"HTTP/1.1 302 Found", "HTTP/1.1 302 Found"},
        {"规则不存在", "规则不存在"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BusinessErrorText(c.text), c.expected) << c.text;
}

TEST_F(RemoteCallsTest, BusinessServiceRepliesAndFailures)
{
    std::string seen;
    // Each call re-registers JAVA; the reply is captured by value so each registration keeps its
    // own text, while seen is shared by reference.
    auto answer = [&](std::string reply) {
        dataService().Functions().RegisterService("JAVA", [&seen, reply](DataService &, std::int32_t kind, const std::string &text) {
            EXPECT_EQ(kind, 38);
            seen = text;
            FunctionResult result;
            result.texts[1] = reply;
            return result;
        });
    };

    answer(R"({"code":200,"msg":"success","data":{"n":1}})");
    // The service receives a JSON text with the path, the content type and the body.
    BusinessReply reply = CallBusinessService(EchoRequest("/p/echo"));
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.data["n"].asInt(), 1);
    Json::Value request;
    ASSERT_TRUE(ParseJsonText(seen, request));
    EXPECT_EQ(request["path"].asString(), "/p/echo");
    EXPECT_EQ(request["contentType"].asString(), "application/x-www-form-urlencoded");
    const std::string body = request["body"].asString();
    // The body is "data=" followed by the form-encoded JSON payload.
    ASSERT_EQ(body.rfind("data=", 0), 0u);
    Json::Value sent;
    ASSERT_TRUE(ParseJsonText(FormDecode(body.substr(5)), sent));
    EXPECT_EQ(sent["text"].asString(), "a&b=c 中");

    // A string code and a "result" member instead of "data" are also accepted.
    answer(R"({"code":"200","msg":"ok","result":[1,2]})");
    EXPECT_EQ(CallBusinessService(EchoRequest("/p")).data.size(), 2u);

    // A non-JSON reply or one without a code gives the parse error; a code-500 reply's msg is
    // mapped through BusinessErrorText.
    const std::pair<std::string, std::string> failures[] = {
        {"<html>gateway</html>", "解析失败"},
        {R"({"msg":"no code"})", "解析失败"},
        {R"({"code":500,"msg":"com.mysql.jdbc.MysqlDataTruncation: too long"})", "输入内容超过数据库最大值，写入数据库失败"},
        {R"({"code":500,"msg":"规则已被删除"})", "规则已被删除"},
    };
    for (const auto &[text, expected] : failures) {
        answer(text);
        try {
            CallBusinessService(EchoRequest("/p"));
            ADD_FAILURE() << "no error for " << text;
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), expected) << text;
        }
    }
}

TEST_F(RemoteCallsTest, HostBusinessServiceRefusesUnknownPaths)
{
    try {
        // No fake service is registered, so the host's own service answers, and an unknown path
        // gives a 404 with the path after the colon.
        CallBusinessService(EchoRequest("/orvayun-basiccfg/nothing"));
        ADD_FAILURE() << "no error";
    } catch (const OrvaError &error) {
        EXPECT_EQ(std::string(error.what()), "请求业务服务器失败，请重试。HTTP/1.1 404 Not Found: /orvayun-basiccfg/nothing");
    }
}

} // namespace
} // namespace orva::test
