#pragma once

#include "serverfunctionregistry.h"

#include "core/functext.h"

#include <string>

namespace orva::host {

// The stand-in platforms' decryption of buyers' data and the second verification of clear exports.
//
// The clear values live only behind the services, in G_Host_PlatformSecret (TradeNO, ItemType,
// Secret, ClearText): the order tables hold what the platforms deliver (masked or encrypted
// texts), and a secret is answered only for the order it belongs to.
//
// "JH" kind 48 with "Func(JHGetEncryptData,<body>,<platform>,<trade numbers>,<account>,batch)": the
// body {"orders":[{"platorderno","platshopid","oaid","scene","items":[{"secret","type"}]}],
// "isvAccount","isvAccountType"} is answered per order and item: {"code":"10000","msg":"success",
// "data":{"orders":[{"platorderno":…,"items":[{"secret","type","code":"10000","value":<clear>}]}]}};
// an item whose secret is not one of that order's answers "code":"40005".
//
// Business path "/jd-agent/order/sensitive_data/get" (form fields userName, fields, tradeNos,
// hasFuzzy, dataType, operation): data {"orders":[{"tradeNo":…,<field>:<clear>…}]} for the named
// request fields (receiverName, receiverPhone, receiverAddress, street, cardname, cardnum,
// customerAccount).
//
// "Func(SendVerifyCode,<operator>)" shows a one-time six-digit code in the notice window;
// "Func(CheckVerifyCode,<operator>,<code>)" answers "1" for the right code within its life (five
// minutes) and uses the code up; a wrong code answers its refusal, and after three wrong tries the
// code is void.
void RegisterBuyerDataFunctions(ServerFunctionRegistry &registry);
FunctionResult AnswerDecryptBatch(DataService &service, const CallText &call);

// For tests and the benchmark: every decryption request (a batch or an agent call) is counted; a
// delay (milliseconds) is waited before each answer; a failure text makes every request fail.
// The shell reads the delay from $ORVA_DECRYPT_DELAY_MS.
long long DecryptRequestCount();
void ResetDecryptRequestCount();
void SetDecryptDelay(int milliseconds);
void SetDecryptFailure(const std::string &errorText);
// The life of a verification code (seconds; default 300).
void SetVerifyCodeLife(int seconds);

inline constexpr int kVerifyCodeTries = 3;

} // namespace orva::host
