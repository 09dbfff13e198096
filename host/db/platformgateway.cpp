/*
 * Answers the platform service calls that the registry routes to "TB" and "JH". Each handler
 * parses a Func(...) call text, checks its name, kind and argument count, and replies with compact
 * JSON in texts[1] of a FunctionResult. Buyer identifiers come from GatewayHash of the buyer's
 * name, so equal names always give equal identifiers. Price offers live in a process-wide store
 * guarded by a mutex and keyed by database and shop session, so a later query sees an earlier
 * update. Encrypted values are hex text with an eight-digit check, which GatewayEncrypt writes and
 * Decrypt verifies.
 */
#include "platformgateway.h"

#include "buyerdataservice.h"

#include "core/functext.h"
#include "queryutil.h"
#include "orva/error.h"

#include <json/json.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <cstdio>
#include <memory>

namespace orva::host {

namespace {

// Writes single-line JSON and emits UTF-8 as is rather than as escapes.
std::string Compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Parser errors are discarded; callers only learn whether parsing succeeded.
bool Parse(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// Callers read the reply from text slot 1.
FunctionResult Reply(const Json::Value &value)
{
    FunctionResult result;
    result.texts[1] = Compact(value);
    return result;
}

// Raises OrvaError with the whole text when the text is not a call text or names another function.
CallText ParseCall(const std::string &text, const std::string &expectedName)
{
    CallText call;
    if (!ParseCallText(text, call) || call.name != expectedName)
        throw OrvaError("平台接口请求无效：" + text);
    return call;
}

// Gateway-style refusal with code and msg at the top level, unlike PlatformError, which nests them
// under error_response.
Json::Value GatewayError(const std::string &code, const std::string &message)
{
    Json::Value reply(Json::objectValue);
    reply["code"] = code;
    reply["msg"] = message;
    return reply;
}

const char kPriceOfferUpdate[] = "cainiao.smartdelivery.priceoffer.i.update";
const char kPriceOfferQuery[] = "cainiao.smartdelivery.priceoffer.i.query";

// The platform's answer to a refused call.
Json::Value PlatformError(const std::string &code, const std::string &message)
{
    Json::Value reply(Json::objectValue);
    reply["error_response"]["code"] = code;
    reply["error_response"]["msg"] = message;
    return reply;
}

// The price offers the stand-in platform keeps: the last one per session (database and shop key)
// and carrier code.
struct OfferStore
{
    // Guards offers; PriceOffer holds it only around its reads and writes of the map.
    std::mutex mutex;
    // Outer key: database name, "|", session key. Inner key: carrier code. Value: the last offer
    // uploaded for that pair.
    std::map<std::string, std::map<std::string, Json::Value>> offers;
};

OfferStore &Offers()
{
    // A function-local static, built on first use and kept for the life of the process.
    static OfferStore store;
    return store;
}

bool IsWholeNumber(const std::string &text)
{
    // Accepts at most nine digits, so the text is a plain non-negative integer before it is
    // spliced into SQL; "", "12a" and "1234567890" are refused.
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsAmount(const Json::Value &value)
{
    // Accepts any JSON number from zero up; a string holding a number is refused.
    return value.isNumeric() && value.asDouble() >= 0;
}

bool NonEmptyText(const Json::Value &object, const char *member)
{
    return object.isObject() && object[member].isString() && !object[member].asString().empty();
}

// Why an offer cannot be kept, or "" when it is well formed: a carrier code, a send address with
// province and city, and at least one destination, each with a province and at least one price
// rule of non-negative numbers (weights above zero).
std::string OfferProblem(const Json::Value &offer)
{
    if (!offer.isObject())
        return "cp_price_info 不是对象";
    if (!NonEmptyText(offer, "cp_code"))
        return "缺少 cp_code";
    const Json::Value &send = offer["send_address"];
    if (!NonEmptyText(send, "province") || !NonEmptyText(send, "city"))
        return "send_address 缺少 province 或 city";
    const Json::Value &list = offer["price_offer_list"];
    if (!list.isArray() || list.empty())
        return "price_offer_list 为空";
    for (const Json::Value &entry : list) {
        if (!entry.isObject() || !NonEmptyText(entry["receive_area"], "province"))
            return "receive_area 缺少 province";
        const Json::Value &rules = entry["price_rule_list"];
        if (!rules.isArray() || rules.empty())
            return "price_rule_list 为空";
        for (const Json::Value &rule : rules) {
            // Every amount must be numeric and non-negative, and the first weight strictly
            // positive: a rule with first weight 0 is refused, while a continued weight of 0
            // passes.
            if (!rule.isObject() || !IsAmount(rule["first_measure_weight"]) || !IsAmount(rule["first_measure_price"]) ||
                !IsAmount(rule["continus_measure_weight"]) || !IsAmount(rule["continus_measure_price"]) ||
                rule["first_measure_weight"].asDouble() <= 0)
                return "price_rule_list 的重量或价格无效";
        }
    }
    return std::string();
}

// "cainiao.smartdelivery.priceoffer.i.update" / ".query" for the shop named by "shop_id": the
// gateway adds the shop's session key itself (a request that carries one is refused: the key
// never leaves the server); an update keeps the offer per carrier, a query answers the kept ones
// (one carrier's when "cp_code" is given).
Json::Value PriceOffer(DataService &service, const std::string &method, const Json::Value &body)
{
    // Checked before anything else, so a request carrying a session is refused even when its shop
    // is unknown.
    if (body.isMember("session"))
        return PlatformError("40003", "请求不能携带会话，会话由网关添加");
    const std::string shopId = body.get("shop_id", "").asString();
    if (!IsWholeNumber(shopId))
        return GatewayError("40001", "没有已授权的店铺");
    const std::string session = QueryScalar(service, "SELECT SessionKey FROM G_Cfg_ShopList WHERE ShopID = " + shopId);
    // An empty SessionKey gets the same answer as a malformed shop_id.
    if (session.empty())
        return GatewayError("40001", "没有已授权的店铺");
    // Prefixing the current database keeps apart two databases that share a session key.
    const std::string key = QueryScalar(service, "SELECT DATABASE()") + "|" + session;
    OfferStore &store = Offers();
    if (method == kPriceOfferUpdate) {
        Json::Value offer = body["cp_price_info"];
        // The offer may arrive as an object or as a string holding JSON; the string is parsed into
        // the same value.
        if (offer.isString() && !Parse(offer.asString(), offer))
            return PlatformError("41", "cp_price_info 不是JSON");
        const std::string problem = OfferProblem(offer);
        if (!problem.empty())
            return PlatformError("41", "报价无效：" + problem);
        {
            std::lock_guard<std::mutex> lock(store.mutex);
            // A second update for the same carrier replaces the first.
            store.offers[key][offer["cp_code"].asString()] = offer;
        }
        Json::Value reply(Json::objectValue);
        reply["cainiao_smartdelivery_priceoffer_i_update_response"]["success"] = true;
        return reply;
    }
    // Taobao sends only the update and query methods here, so every call that reaches this point
    // is a query.
    Json::Value request = body["query_cp_price_info_request"];
    if (request.isString() && !Parse(request.asString(), request))
        return PlatformError("41", "query_cp_price_info_request 不是JSON");
    const std::string cpCode = request.isObject() ? request.get("cp_code", "").asString() : std::string();
    Json::Value list(Json::arrayValue);
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        // std::map iterates in carrier-code order, so the list comes out sorted by code.
        // operator[] leaves an empty entry for a session that has no offers.
        for (const auto &[code, offer] : store.offers[key]) {
            if (cpCode.empty() || code == cpCode)
                list.append(offer);
        }
    }
    Json::Value reply(Json::objectValue);
    reply["cainiao_smartdelivery_priceoffer_i_query_response"]["cp_price_info_list"] = list;
    return reply;
}

FunctionResult Taobao(DataService &service, std::int32_t kind, const std::string &request)
{
    const CallText call = ParseCall(request, "JsonAPIHttp");
    // Kind and argument count are checked before the body, so a wrong call raises, while a bad
    // body only answers an error JSON.
    if (kind != 69 || call.arguments.size() != 4)
        throw OrvaError("JsonAPIHttp 需要参数：调用类型,请求,结果类型,附加信息");
    Json::Value body;
    if (!Parse(call.arguments[1], body) || !body.isObject())
        return Reply(GatewayError("40002", "请求不是JSON"));
    const std::string method = body.get("method", "").asString();
    if (method == kPriceOfferUpdate || method == kPriceOfferQuery)
        return Reply(PriceOffer(service, method, body));
    if (method != "taobao.user.openuid.getbynick")
        return Reply(GatewayError("40004", "不支持的接口：" + method));
    // The whole buyer_nicks string is hashed as one nick, and exactly one open_uid_info is
    // answered.
    const std::string nick = body.get("buyer_nicks", "").asString();
    Json::Value info(Json::objectValue);
    info["buyer_nick"] = nick;
    info["buyer_open_uid"] = "AAE" + GatewayHash(nick);
    Json::Value list(Json::arrayValue);
    list.append(info);
    Json::Value reply(Json::objectValue);
    reply["user_openuid_getbynick_response"]["open_uids"]["open_uid_info"] = list;
    return Reply(reply);
}

Json::Value AnswerItem(const Json::Value &item)
{
    // Returns null for an unsupported method, which Gateway turns into 40004. The two known
    // methods return an object, which is empty when a pin2Xid content does not parse.
    const std::string method = item.get("platMethod", "").asString();
    Json::Value answer(Json::objectValue);
    if (method == "param2/1/com.alibaba.account/loginid.openuid.encrypt") {
        std::string loginId;
        // The last loginId parameter wins; with none, the hash of the empty string is used.
        for (const Json::Value &param : item["platParams"]) {
            if (param.get("paramKey", "").asString() == "loginId")
                loginId = param.get("paramValue", "").asString();
        }
        answer["openUid"] = "BBE" + GatewayHash(loginId);
        return answer;
    }
    if (method == "jingdong.jos.oauth.rpc.xid.pin2Xid") {
        // Both spellings of the content member are accepted, and platBizContent is tried first.
        std::string content = item.get("platBizContent", "").asString();
        if (content.empty())
            content = item.get("platBizcontent", "").asString();
        Json::Value parsed;
        if (Parse(content, parsed) && parsed.isObject())
            answer["xid"] = "o*AA" + GatewayHash(parsed.get("userPin", "").asString());
        return answer;
    }
    return Json::Value();
}

FunctionResult Gateway(DataService &, std::int32_t kind, const std::string &request)
{
    const CallText call = ParseCall(request, "JHBusinessBatchCommon");
    if (kind != 62 || call.arguments.size() != 4)
        throw OrvaError("JHBusinessBatchCommon 需要参数：请求,店铺类型,平台,店铺");
    // arguments[3] names the shop; an empty one answers 40001 before the body is parsed.
    if (call.arguments[3].empty())
        return Reply(GatewayError("40001", "没有已授权的店铺"));
    Json::Value body;
    if (!Parse(call.arguments[0], body) || !body.isObject() || !body["requestItems"].isArray())
        return Reply(GatewayError("40002", "请求不是网关格式"));
    Json::Value items(Json::arrayValue);
    // One unsupported item refuses the whole batch and drops the answers built so far; otherwise
    // the answers keep the order of the items.
    for (const Json::Value &item : body["requestItems"]) {
        Json::Value answer = AnswerItem(item);
        if (answer.isNull())
            return Reply(GatewayError("40004", "不支持的接口：" + item.get("platMethod", "").asString()));
        items.append(answer);
    }
    Json::Value reply(Json::objectValue);
    reply["code"] = "10000";
    reply["msg"] = "success";
    reply["platresponse"]["responseitems"] = items;
    return Reply(reply);
}

const char kEncryptPrefix[] = "~ORVA~";

// Takes the first eight hex digits of the hash of platform, bar and plain text, so the same text
// under another platform gives another check.
std::string Check(const std::string &platformCode, const std::string &plain)
{
    return GatewayHash(platformCode + "|" + plain).substr(0, 8);
}

// The plain text of an encrypted value of this platform; false when it is none.
bool Decrypt(const std::string &platformCode, const std::string &encrypted, std::string &plain)
{
    // Example: GatewayEncrypt("X","A") gives "~ORVA~X~41~" followed by Check("X","A"). Here head
    // is "~ORVA~X~", end stops at the tilde after "41", the pair 4,1 gives 0x41 'A', and the
    // trailing eight digits must equal Check.
    const std::string head = kEncryptPrefix + platformCode + "~";
    if (encrypted.compare(0, head.size(), head) != 0)
        return false;
    const std::size_t end = encrypted.find('~', head.size());
    // An odd count of digits cannot form whole bytes.
    if (end == std::string::npos || (end - head.size()) % 2 != 0)
        return false;
    plain.clear();
    for (std::size_t at = head.size(); at < end; at += 2) {
        int value = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const char c = encrypted[at + i];
            // Only lowercase hex digits are read, as GatewayEncrypt writes them; an uppercase
            // digit fails.
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        plain.push_back(static_cast<char>(value));
    }
    // A value from another platform already fails at the head; a changed text fails here at the
    // check.
    return encrypted.substr(end + 1) == Check(platformCode, plain);
}

FunctionResult EncryptData(const std::string &request)
{
    const CallText call = ParseCall(request, "JHGetEncryptData");
    if (call.arguments.size() != 5)
        throw OrvaError("JHGetEncryptData 需要参数：密文,平台,订单号,买家,数据类型");
    const std::string &encrypted = call.arguments[0];
    if (encrypted.empty())
        return Reply(GatewayError("40002", "密文不能为空"));
    std::string plain;
    if (!Decrypt(call.arguments[1], encrypted, plain))
        return Reply(GatewayError("40005", "无法解密：密文无效或不属于该平台"));
    Json::Value reply(Json::objectValue);
    reply["code"] = "10000";
    reply["msg"] = "success";
    reply["data"]["decryptData"] = plain;
    reply["data"]["dataType"] = call.arguments[4];
    return Reply(reply);
}

// Service "JH": the gateway call (kind 62) and the decryption of platform data (kind 48).
FunctionResult Jh(DataService &service, std::int32_t kind, const std::string &request)
{
    if (kind == 48) {
        // a batch of orders' values (the lists' decryption) or one value
        const CallText call = ParseCall(request, "JHGetEncryptData");
        // The batch form is recognised by its fifth argument. Every other kind-48 call is parsed
        // again by EncryptData, which needs exactly five arguments.
        if (call.arguments.size() == 5 && call.arguments[4] == "batch")
            return AnswerDecryptBatch(service, call);
        return EncryptData(request);
    }
    // Any kind other than 48 goes to Gateway, which raises unless the kind is 62.
    return Gateway(service, kind, request);
}

} // namespace

std::string GatewayEncrypt(const std::string &platformCode, const std::string &plain)
{
    std::string hex;
    char pair[3];
    // Each byte becomes two lowercase hex digits, so UTF-8 text passes byte for byte; "A" gives
    // "41".
    for (unsigned char c : plain) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return kEncryptPrefix + platformCode + "~" + hex + "~" + Check(platformCode, plain);
}

std::string GatewayHash(const std::string &text)
{
    // 64-bit FNV-1a: each byte is XORed in and the result multiplied by the prime. An empty text
    // hashes to the offset basis itself.
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char buffer[17];
    // Zero-padded to 16 lowercase digits, which with the terminator fill the 17-byte buffer.
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

void RegisterPlatformGateway(ServerFunctionRegistry &registry)
{
    // Maps the service codes "TB" and "JH" to the dispatchers above.
    registry.RegisterService("TB", &Taobao);
    registry.RegisterService("JH", &Jh);
}

} // namespace orva::host
