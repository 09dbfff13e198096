/*
 * Builds the texts of the decryption requests: gateway JSON bodies, the split of orders into
 * batches that fit the call's arguments, the agent service's form body, and an SQL query for
 * address parts. DecryptBatches measures each order with the same OrderText and BodyAround that
 * GatewayDecryptBody uses. So a measured batch has exactly the length of the body later sent.
 * Lengths are counted in UTF-8 code points, not bytes.
 */
#include "masking/decryptrequest.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/platformapi.h"

#include <cstdio>

namespace orva {

namespace {

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), e.g. "订单" is 6 bytes but counts 2.
std::size_t CharCount(const std::string &text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// No trailing separator: an empty vector gives an empty text, a single part gives itself.
std::string Joined(const std::vector<std::string> &parts)
{
    std::string text;
    for (const std::string &part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}

} // namespace

std::string JsonStringLiteral(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::vector<TDecryptItem> DecryptItemsOf(const std::string &kind, const std::string &secret)
{
    // The pair kind asks for both readings of the same secret, "phone" first.
    if (kind == "mobile,phone")
        return {{secret, "phone"}, {secret, "mobile"}};
    return {{secret, kind}};
}

std::string DecryptScene(const std::string &platform)
{
    return platform == "huaweibop" ? "2004" : "1004";
}

namespace {

std::string OrderText(const TDecryptOrder &order)
{
    std::string text = "{\"platorderno\":" + JsonStringLiteral(order.tradeNo) +
                       ",\"platshopid\":" + JsonStringLiteral(order.platShopId) +
                       ",\"oaid\":" + JsonStringLiteral(order.oaid) + ",\"scene\":" + JsonStringLiteral(order.scene) +
                       ",\"items\":[";
    for (std::size_t i = 0; i < order.items.size(); ++i)
        text += (i ? "," : "") + std::string("{\"secret\":") + JsonStringLiteral(order.items[i].secret) +
                ",\"type\":" + JsonStringLiteral(order.items[i].type) + "}";
    return text + "]}";
}

std::string BodyAround(const std::string &orderTexts, const std::string &isvAccount, const std::string &isvAccountType)
{
    return "{\"orders\":[" + orderTexts + "],\"isvAccount\":" + JsonStringLiteral(isvAccount) +
           ",\"isvAccountType\":" + JsonStringLiteral(isvAccountType) + "}";
}

} // namespace

std::string GatewayDecryptBody(const std::vector<TDecryptOrder> &orders, const std::string &isvAccount,
                               const std::string &isvAccountType)
{
    std::string texts;
    for (std::size_t i = 0; i < orders.size(); ++i)
        texts += (i ? "," : "") + OrderText(orders[i]);
    return BodyAround(texts, isvAccount, isvAccountType);
}

std::vector<std::vector<TDecryptOrder>> DecryptBatches(const std::vector<TDecryptOrder> &orders,
                                                       const std::string &isvAccount,
                                                       const std::string &isvAccountType,
                                                       std::vector<TDecryptOrder> *tooLong)
{
    // The envelope with no orders; every batch starts at this length, and a lone order must fit
    // beside it.
    const std::size_t frame = CharCount(BodyAround("", isvAccount, isvAccountType));
    std::vector<std::vector<TDecryptOrder>> batches;
    std::vector<TDecryptOrder> batch;
    std::size_t bodyChars = frame;
    std::size_t tradeNoChars = 0;
    for (const TDecryptOrder &order : orders) {
        const std::size_t orderChars = CharCount(OrderText(order));
        const std::size_t numberChars = CharCount(order.tradeNo);
        // An order that cannot fit even alone in a fresh batch is skipped and never sent; without
        // `tooLong` nothing records it.
        if (frame + orderChars > kDecryptBodyChars || numberChars > kDecryptTradeNoChars) {
            if (tooLong)
                tooLong->push_back(order);
            continue;
        }
        // Every order after a batch's first adds one comma to both the body and the trade-number
        // list. E.g. with a batch at 1,990 characters, a 20-character order needs 1990+1+20 = 2011
        // > 2000, so the batch is closed first.
        const std::size_t separator = batch.empty() ? 0 : 1;
        if (bodyChars + separator + orderChars > kDecryptBodyChars ||
            tradeNoChars + separator + numberChars > kDecryptTradeNoChars) {
            batches.push_back(std::move(batch));
            // clear() turns the moved-from vector into a known empty one before it is reused.
            batch.clear();
            bodyChars = frame;
            tradeNoChars = 0;
        }
        // After a close the batch is empty, so the new batch's first order counts no comma.
        bodyChars += (batch.empty() ? 0 : 1) + orderChars;
        tradeNoChars += (batch.empty() ? 0 : 1) + numberChars;
        batch.push_back(order);
    }
    // The last open batch is kept; an empty input, or one where every order is too long, gives no
    // batches.
    if (!batch.empty())
        batches.push_back(std::move(batch));
    return batches;
}

std::string BatchTradeNos(const std::vector<TDecryptOrder> &orders)
{
    std::vector<std::string> numbers;
    for (const TDecryptOrder &order : orders)
        numbers.push_back(order.tradeNo);
    return Joined(numbers);
}

std::string GatewayDecryptCallText(const std::vector<TDecryptOrder> &batch, const std::string &platform,
                                   const std::string &isvAccount, const std::string &isvAccountType)
{
    // BatchTradeNos joins the same numbers DecryptBatches counted, so the trade-number argument
    // stays within kDecryptTradeNoChars.
    return EncryptDataText(GatewayDecryptBody(batch, isvAccount, isvAccountType), platform, BatchTradeNos(batch),
                           isvAccount, "batch");
}

std::string TJavaRequestSensitiveDataGet::Body() const
{
    // The lists are comma-joined before encoding, so each comma is encoded as well; hasFuzzy is
    // sent as "YES" or "NO".
    return "userName=" + FormEncode(userName) + "&fields=" + FormEncode(Joined(fields)) +
           "&tradeNos=" + FormEncode(Joined(tradeNos)) + "&hasFuzzy=" + (hasFuzzy ? "YES" : "NO") +
           "&dataType=" + FormEncode(dataType) + "&operation=" + FormEncode(operation);
}

std::string LocalAddressPartsSql(const std::vector<std::string> &tradeNos)
{
    std::string numbers;
    for (const std::string &number : tradeNos)
        numbers += (numbers.empty() ? "" : ",") + QuotedStr(number);
    // With no trade numbers the IN list becomes '' so the statement is still valid SQL.
    if (numbers.empty())
        numbers = "''";
    // The live and archive tables are both read; UNION also drops duplicate rows between them.
    return "select TradeNO,Province,City,Town,Street from G_Api_TradeList where TradeNO in (" + numbers +
           ") union select TradeNO,Province,City,Town,Street from G_Api_TradeList_arc where TradeNO in (" + numbers +
           ")";
}

} // namespace orva
