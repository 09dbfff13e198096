#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orva {

// Platform API calls through the application server (the host's CallService), which holds the
// shops' credentials. The reply is the result's second text, a JSON document.
std::string CallPlatformApi(const std::string &platformCode, std::int32_t kind, const std::string &text);

// "Func(JsonAPIHttp,<callKind>,<request>,<resultKind>,<extra 200>)" for service "TB", kind 69.
std::string JsonApiHttpText(int callKind, const std::string &requestJson, int resultKind, const std::string &extra);
// "Func(JHBusinessBatchCommon,<body>,<shopType 50>,<platform 50>,<shop 50>)" for "JH", kind 62.
std::string GatewayCallText(const std::string &body, const std::string &shopType, const std::string &platformCode,
                            const std::string &shopId);
// "Func(JHGetEncryptData,<2000>,<50>,<500>,<500>,<20>)" for "JH", kind 48.
std::string EncryptDataText(const std::string &text1, const std::string &text2, const std::string &text3,
                            const std::string &text4, const std::string &text5);

// The record of "JHGetEncryptData": one value that a platform handed over encrypted.
struct EncryptDataRequest
{
    std::string encryptedText; // the platform's encrypted value (2000)
    std::string platformCode;  // the platform that encrypted it, e.g. "TB" (50)
    std::string tradeNos;      // the platform order number(s) the value belongs to (500)
    std::string buyer;         // the buyer's platform identifier (500)
    std::string dataType;      // what the value is: "name", "mobile", "phone", "address" (20)
};
// Decrypts the value through the gateway ("JH", kind 48). On success the plain text; otherwise ""
// and the reason in errorOut: the gateway's "msg" for a refusal, "解析失败" for a reply that is not
// JSON, the error text when the call itself fails.
std::string DecryptPlatformData(const EncryptDataRequest &request, std::string *errorOut = nullptr);

// One item of the gateway body.
struct GatewayRequestItem
{
    std::string platMethod;
    std::string platBizContent; // a JSON text or empty
    std::vector<std::pair<std::string, std::string>> platParams; // paramKey, paramValue
};
// {"requestItems":[{"platMethod":…,"platRequestId":"","platBizContent":…,"platParams":[{"paramKey":…,"paramValue":…}]}]}
std::string GatewayBody(const std::vector<GatewayRequestItem> &items);
// The given member of every reply item when "code" is "10000"; nothing otherwise or when the
// reply is not JSON.
std::vector<std::string> GatewayReplyValues(const std::string &reply, const std::string &member);

// Buyer identifiers; "" when the platform gave none.
std::string TaobaoBuyerOpenUid(const std::string &nick);
// Reads the buyer's stored identifier first and sends it as the login name when there is one.
std::string AlibabaBuyerOpenUid(const std::string &nick);
std::string JdBuyerXid(const std::string &buyerPin);

} // namespace orva
