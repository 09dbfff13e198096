#pragma once

#include "serverfunctionregistry.h"

namespace orva::host {

// The stand-in for the application server's platform gateway (the real platforms are out of
// reach): services "TB" (kind 69, "Func(JsonAPIHttp,…)") and "JH" (kind 62,
// "Func(JHBusinessBatchCommon,…)") answer the buyer-identifier requests with identifiers derived
// deterministically from the buyer's name:
//  taobao.user.openuid.getbynick                       buyer_open_uid "AAE" + hash
//  param2/1/com.alibaba.account/loginid.openuid.encrypt openUid "BBE" + hash of loginId
//  jingdong.jos.oauth.rpc.xid.pin2Xid                  xid "o*AA" + hash of userPin
// A gateway call without a shop answers code "40001"; an unknown method "40004".
//
// "TB" also answers the smart-delivery price offer of a shop, "cainiao.smartdelivery.priceoffer.i.update"
// (member "cp_price_info") and ".query" (member "query_cp_price_info_request", optional "cp_code"),
// for the shop named by the request's "shop_id": the gateway adds the shop's SessionKey itself and
// refuses a request that carries a "session" ("40003"). It keeps the last offer per shop and
// carrier code, so a query answers what was uploaded, and refuses a malformed offer (no carrier,
// no send province or city, no destination, a destination without price rules, a negative price
// or a first weight of zero) with "error_response" code "41".
//
// "JH" kind 48, "Func(JHGetEncryptData,<encrypted 2000>,<platform 50>,<order numbers 500>,
// <buyer 500>,<data kind 20>)", decrypts one value the platform handed over encrypted (a buyer's
// name, telephone or address). The stand-in platforms encrypt with GatewayEncrypt below, so the
// answer is deterministic: {"code":"10000","msg":"success","data":{"decryptData":<plain text>,
// "dataType":<data kind>}}. An empty value answers "40002"; a value that is not such a text, or that
// another platform encrypted, answers "40005" "无法解密：密文无效或不属于该平台".
void RegisterPlatformGateway(ServerFunctionRegistry &registry);

// The stand-in platforms' encrypted form of a value: "~ORVA~<platform>~<hex of the UTF-8 text>~"
// followed by 8 hex digits that bind the platform and the text.
std::string GatewayEncrypt(const std::string &platformCode, const std::string &plain);

// The identifier part shared by the three answers (16 hex digits of a 64-bit FNV-1a hash).
std::string GatewayHash(const std::string &text);

} // namespace orva::host
