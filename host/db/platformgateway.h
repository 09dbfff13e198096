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
void RegisterPlatformGateway(ServerFunctionRegistry &registry);

// The identifier part shared by the three answers (16 hex digits of a 64-bit FNV-1a hash).
std::string GatewayHash(const std::string &text);

} // namespace orva::host
