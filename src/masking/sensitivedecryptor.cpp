/*
 * Turns encrypted buyer values, given as sensitive keys, into clear text for one operator. Answer
 * resolves each distinct key from the cache or, for encryptType "0", from the key itself, and
 * groups the rest by shop. Each shop is then asked once: through the agent service when its
 * platform is in SpecialDecryptPlats, otherwise through the platform gateway. Both paths fill the
 * shared answer map in place and store successful values in the cache. A failing call makes the
 * whole Answer throw, though values already stored in the cache stay there.
 */
#include "masking/sensitivedecryptor.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "data/platformapi.h"
#include "masking/decryptrequest.h"
#include "masking/maskingswitches.h"
#include "masking/sensitiveinfocacheentity.h"
#include "masking/sensitivekinds.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <json/json.h>

#include <algorithm>

namespace orva {

using SensitiveInfoTypes::TSensitiveKey;
using SensitiveInfoTypes::TSensitiveKeyList;

namespace {

bool Contains(const std::vector<std::string> &list, const std::string &value)
{
    // An empty value is never contained, so a shop without a platform never counts as a special
    // platform.
    return !value.empty() && std::find(list.begin(), list.end(), value) != list.end();
}

std::string ItemId(const std::string &tradeNo, const std::string &secret, const std::string &type)
{
    // Joins trade number, secret and item type with the 0x1F control character. An id built from a
    // key and one built from a reply item match exactly when all three parts do.
    return tradeNo + '\x1f' + secret + '\x1f' + type;
}

} // namespace

TDecryptContext TDecryptContext::Read(const std::string &operation)
{
    TDecryptContext context;
    // A shop with no Userid uses its own ShopID as its platform shop id.
    QueryGuard query = OpenSQL("select ShopID,ShopType,Userid from G_Cfg_ShopList");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TDecryptShop shop;
        shop.platform = rows.FieldByName("ShopType").AsString();
        shop.platShopId = rows.FieldByName("Userid").AsString();
        const std::string id = rows.FieldByName("ShopID").AsString();
        if (shop.platShopId.empty())
            shop.platShopId = id;
        context.shops[id] = shop;
    }
    context.specialPlats = ShopListOfRule(ReadCfgSys("SpecialDecryptPlats"), {});
    context.wphmpShops = ShopListOfRule(ReadCfgSys("WPHMPDecryptShop"), {});
    context.account = HostSession().operatorName;
    context.operation = operation;
    return context;
}

bool TDecryptContext::UsesAgent(const std::string &shopId) const
{
    // An unknown shop id is never sent to the agent.
    const auto shop = shops.find(shopId);
    return shop != shops.end() && Contains(specialPlats, shop->second.platform);
}

std::string TDecryptContext::PlatformOf(const std::string &shopId) const
{
    // Shops listed in WPHMPDecryptShop count as the wphmp platform whatever their ShopType; an
    // unknown shop gives an empty platform.
    if (Contains(wphmpShops, shopId))
        return "wphmp";
    const auto shop = shops.find(shopId);
    return shop == shops.end() ? std::string() : shop->second.platform;
}

TSensitiveDecryptor::TSensitiveDecryptor(TDecryptContext context, TSensitiveInfoCacheEntity &cache, TDecryptLog *log)
    : m_context(std::move(context)), m_cache(cache), m_log(log)
{
}

TDecryptAnswer TSensitiveDecryptor::AnswerOne(const TSensitiveKey &key)
{
    if (key.IsNull())
        throw OrvaError(SensitiveInfoTypes::kSensitiveKeyNull);
    // Answer fills an entry for every non-null key, so this lookup finds the key's own answer.
    auto answers = Answer({key});
    return answers[key.Text()];
}

std::map<std::string, TDecryptAnswer> TSensitiveDecryptor::Answer(const TSensitiveKeyList &keys)
{
    std::map<std::string, TDecryptAnswer> answers;
    std::map<std::string, TSensitiveKeyList> byShop;
    for (const TSensitiveKey &key : keys) {
        if (key.IsNull())
            throw OrvaError(SensitiveInfoTypes::kSensitiveKeyNull);
        const std::string text = key.Text();
        // A key whose text was already handled is skipped, so each distinct key is resolved once.
        if (answers.count(text))
            continue;
        if (const auto cached = m_cache.Find(text)) {
            answers[text] = {true, *cached, {}};
            continue;
        }
        if (key.encryptType == "0") { // kept in clear by the system itself
            answers[text] = {true, key.secret, {}};
            m_cache.Store(text, key.secret);
            continue;
        }
        // Each key still open starts as a failure carrying the "未解密" error. AskGateway and
        // AskAgent overwrite it with a value or a more precise error.
        answers[text] = {false, {}, "未解密"};
        byShop[key.shopId].push_back(key);
    }
    // The map walks shops in id order, and each shop's keys go through one path only.
    for (const auto &[shopId, shopKeys] : byShop) {
        if (m_context.UsesAgent(shopId))
            AskAgent(shopId, shopKeys, answers);
        else
            AskGateway(shopId, shopKeys, answers);
    }
    return answers;
}

void TSensitiveDecryptor::AskGateway(const std::string &shopId, const TSensitiveKeyList &keys,
                                     std::map<std::string, TDecryptAnswer> &answers)
{
    const std::string platform = m_context.PlatformOf(shopId);
    const auto shop = m_context.shops.find(shopId);
    // An unknown shop sends its own id as the platform shop id.
    const std::string platShopId = shop == m_context.shops.end() ? shopId : shop->second.platShopId;

    // one order per trade number, its values as items
    std::vector<TDecryptOrder> orders;
    // Maps each trade number to its position in orders, so keys of one trade share one order and
    // orders keep the order in which trades first appear.
    std::map<std::string, std::size_t> orderOf;
    for (const TSensitiveKey &key : keys) {
        auto found = orderOf.find(key.tradeNo);
        if (found == orderOf.end()) {
            found = orderOf.emplace(key.tradeNo, orders.size()).first;
            orders.push_back({key.tradeNo, platShopId, key.maskId, DecryptScene(platform), {}});
        }
        for (const TDecryptItem &item : DecryptItemsOf(key.kind, key.secret)) {
            auto &items = orders[found->second].items;
            // An item with the same secret and type as one already in the order is not added
            // twice.
            if (std::none_of(items.begin(), items.end(), [&item](const TDecryptItem &have) {
                    return have.secret == item.secret && have.type == item.type;
                }))
                items.push_back(item);
        }
    }
    std::vector<TDecryptOrder> tooLong;
    std::map<std::string, std::string> values; // ItemId → clear text
    std::map<std::string, std::string> refusals;
    // Orders that DecryptBatches returns in tooLong are reported below as too long.
    for (const auto &batch : DecryptBatches(orders, m_context.account, m_context.accountType, &tooLong)) {
        const std::string callText = GatewayDecryptCallText(batch, platform, m_context.account, m_context.accountType);
        if (m_log)
            m_log->Write("JHLog", "请求费润派接口：" + callText);
        const std::string reply = CallPlatformApi("JH", 48, callText);
        Json::Value parsed;
        // A reply that is not a JSON object, or whose code is not "10000", aborts the whole
        // decryption. Values from earlier batches of this shop are not cached either, because
        // caching happens only after all batches.
        if (!ParseJsonText(reply, parsed) || !parsed.isObject())
            throw OrvaError("费润派接口异常：解析失败");
        if (parsed.get("code", "").asString() != "10000") {
            const std::string message = "费润派接口异常：" + parsed.get("msg", "").asString();
            if (m_log)
                m_log->Write("JHLog", message);
            throw OrvaError(message);
        }
        for (const Json::Value &order : parsed["data"]["orders"]) {
            const std::string tradeNo = order.get("platorderno", "").asString();
            for (const Json::Value &item : order["items"]) {
                const std::string id =
                    ItemId(tradeNo, item.get("secret", "").asString(), item.get("type", "").asString());
                // An item code of "10000" means success; any other code keeps the item's message
                // as a refusal.
                if (item.get("code", "").asString() == "10000")
                    values[id] = item.get("value", "").asString();
                else
                    refusals[id] = item.get("msg", "").asString();
            }
        }
    }
    // A key may expand to several items. The first item with a value wins and is cached. A refusal
    // only sets the error and the search goes on, so a later refusal replaces an earlier message.
    for (const TSensitiveKey &key : keys) {
        TDecryptAnswer &answer = answers[key.Text()];
        for (const TDecryptItem &item : DecryptItemsOf(key.kind, key.secret)) {
            const std::string id = ItemId(key.tradeNo, item.secret, item.type);
            if (const auto value = values.find(id); value != values.end()) {
                answer = {true, value->second, {}};
                m_cache.Store(key.Text(), value->second);
                break;
            }
            if (const auto refusal = refusals.find(id); refusal != refusals.end())
                answer.error = refusal->second;
        }
        // A key that is still failing and whose trade was returned as too long gets the "请求过长"
        // error, replacing any refusal.
        if (!answer.ok && std::any_of(tooLong.begin(), tooLong.end(),
                                      [&key](const TDecryptOrder &order) { return order.tradeNo == key.tradeNo; }))
            answer.error = "请求过长";
    }
}

// The shop id is not used: all keys are sent in one request and matched back by trade number.
void TSensitiveDecryptor::AskAgent(const std::string &, const TSensitiveKeyList &keys,
                                   std::map<std::string, TDecryptAnswer> &answers)
{
    TJavaRequestSensitiveDataGet request;
    request.userName = m_context.account;
    request.dataType = m_context.dataType;
    request.operation = m_context.operation;
    for (const TSensitiveKey &key : keys) {
        // The combined kind "mobile,phone" is asked as mobile. A kind with no request field adds
        // no field but still adds its trade number.
        const std::string field = DecryptRequestField(key.kind == "mobile,phone" ? "mobile" : key.kind);
        if (!field.empty() && std::find(request.fields.begin(), request.fields.end(), field) == request.fields.end())
            request.fields.push_back(field);
        if (std::find(request.tradeNos.begin(), request.tradeNos.end(), key.tradeNo) == request.tradeNos.end())
            request.tradeNos.push_back(key.tradeNo);
    }
    if (m_log)
        m_log->Write("AgentLog", request.Path() + "?" + request.Body());
    BusinessReply reply;
    try {
        reply = CallBusinessService(request);
    } catch (const std::exception &error) {
        const std::string message = std::string("维莫云接口异常：") + error.what();
        if (m_log)
            m_log->Write("AgentLog", message);
        throw OrvaError(message);
    }
    // Orders are indexed by tradeNo; a later order with the same number replaces the earlier one.
    std::map<std::string, Json::Value> byTradeNo;
    for (const Json::Value &order : reply.data["orders"])
        byTradeNo[order.get("tradeNo", "").asString()] = order;
    for (const TSensitiveKey &key : keys) {
        TDecryptAnswer &answer = answers[key.Text()];
        const std::string field = DecryptRequestField(key.kind == "mobile,phone" ? "mobile" : key.kind);
        const auto order = byTradeNo.find(key.tradeNo);
        // A kind without a request field, a trade missing from the reply, or an order without the
        // field leaves the key failed with "无此数据".
        if (field.empty() || order == byTradeNo.end() || !order->second.isMember(field)) {
            answer.error = "无此数据";
            continue;
        }
        answer = {true, order->second[field].asString(), {}};
        m_cache.Store(key.Text(), answer.clearText);
    }
}

} // namespace orva
