#pragma once

// The texts of the decryption requests: the gateway body ("JHGetEncryptData"), cut into batches
// that no argument of the call would cut, the agent service's request, and the local query of the
// address parts.

#include "data/businessservice.h"

#include <string>
#include <vector>

namespace orva {

// A JSON string literal of a text: in double quotes, with '"', '\' and the control characters
// escaped as JSON requires (UTF-8 passes unchanged).
std::string JsonStringLiteral(const std::string &text);

struct TDecryptItem
{
    std::string secret; // the stored (masked or encrypted) value
    std::string type;   // its kind
};

struct TDecryptOrder
{
    std::string tradeNo;    // platorderno
    std::string platShopId; // platshopid
    std::string oaid;       // the row's ReceiverMaskID
    std::string scene;      // "1004"; "2004" for the platform "huaweibop"
    std::vector<TDecryptItem> items;
};

// The items of one value: its kind, or for the telephone pair "mobile,phone" two items, "phone"
// then "mobile".
std::vector<TDecryptItem> DecryptItemsOf(const std::string &kind, const std::string &secret);
// The scene of a platform.
std::string DecryptScene(const std::string &platform);

// {"orders":[{"platorderno":…,"platshopid":…,"oaid":…,"scene":…,"items":[{"secret":…,"type":…}]}],
//  "isvAccount":…,"isvAccountType":…} — members in this order, no blanks, strings escaped.
std::string GatewayDecryptBody(const std::vector<TDecryptOrder> &orders, const std::string &isvAccount,
                               const std::string &isvAccountType);

// The call text limits: the body is the first argument (2,000 characters), the trade numbers the
// third (500).
inline constexpr std::size_t kDecryptBodyChars = 2000;
inline constexpr std::size_t kDecryptTradeNoChars = 500;

// The orders split into batches whose body and trade-number list each fit their argument: a batch
// is closed before an order would make either too long. An order too long for a batch of its own
// is left out (it is returned in `tooLong`), never sent cut.
std::vector<std::vector<TDecryptOrder>> DecryptBatches(const std::vector<TDecryptOrder> &orders,
                                                       const std::string &isvAccount,
                                                       const std::string &isvAccountType,
                                                       std::vector<TDecryptOrder> *tooLong = nullptr);
// The trade numbers of a batch, comma-separated.
std::string BatchTradeNos(const std::vector<TDecryptOrder> &orders);

// The call text of one batch: "Func(JHGetEncryptData,<body>,<platform>,<trade numbers>,<account>,batch)".
std::string GatewayDecryptCallText(const std::vector<TDecryptOrder> &batch, const std::string &platform,
                                   const std::string &isvAccount, const std::string &isvAccountType);

// The agent service's request: path "/jd-agent/order/sensitive_data/get", a form body of
// "userName=", "fields=", "tradeNos=", "hasFuzzy=", "dataType=", "operation=" with the values
// URL-encoded.
class TJavaRequestSensitiveDataGet final : public TBaseJavaRequest
{
public:
    std::string userName;
    std::vector<std::string> fields;
    std::vector<std::string> tradeNos;
    bool hasFuzzy = false;
    std::string dataType = "0"; // "0" orders, "1" original orders, "2" after-sale bills
    std::string operation;      // "view" or "export"

    std::string Path() const override { return "/jd-agent/order/sensitive_data/get"; }
    std::string ContentType() const override { return "application/x-www-form-urlencoded"; }
    std::string Body() const override;
};

// The address parts that are not sensitive, for the orders' trade numbers (each quoted).
std::string LocalAddressPartsSql(const std::vector<std::string> &tradeNos);

} // namespace orva
