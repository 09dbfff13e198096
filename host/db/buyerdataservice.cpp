#include "buyerdataservice.h"

#include "businessservicehost.h"
#include "queryutil.h"

#include "core/sqlquote.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <json/json.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace orva::host {

namespace {

std::atomic<long long> g_requests{0};
std::atomic<int> g_delay{-1}; // -1: not set, read the environment
std::mutex g_failureLock;
std::string g_failure;

std::string Compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool Parse(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// Counts the request, waits the delay (outside every lock) and raises the set failure.
void ServeRequest()
{
    ++g_requests;
    int delay = g_delay.load();
    if (delay < 0) {
        const char *text = std::getenv("ORVA_DECRYPT_DELAY_MS");
        delay = text ? std::atoi(text) : 0;
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    std::lock_guard<std::mutex> lock(g_failureLock);
    if (!g_failure.empty())
        throw OrvaError(g_failure);
}

std::vector<std::string> SplitComma(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

struct Secret
{
    std::string secret;
    std::string clear;
};

// The stored secrets of the orders: TradeNO → ItemType → secrets.
std::map<std::string, std::multimap<std::string, Secret>> SecretsOf(DataService &service,
                                                                     const std::vector<std::string> &tradeNos)
{
    std::map<std::string, std::multimap<std::string, Secret>> secrets;
    if (tradeNos.empty())
        return secrets;
    std::string list;
    for (const std::string &number : tradeNos)
        list += (list.empty() ? "" : ",") + QuotedStr(number);
    Dataset rows =
        QueryRows(service, "select TradeNO,ItemType,Secret,ClearText from G_Host_PlatformSecret where TradeNO in (" +
                               list + ")");
    for (rows.First(); !rows.Eof(); rows.Next())
        secrets[rows.FieldByName("TradeNO").AsString()].emplace(
            rows.FieldByName("ItemType").AsString(),
            Secret{rows.FieldByName("Secret").AsString(), rows.FieldByName("ClearText").AsString()});
    return secrets;
}

Json::Value AgentSensitiveData(DataService &service, const BusinessFormFields &fields, const std::string &)
{
    ServeRequest();
    const auto field = [&fields](const char *name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    if (field("userName").empty())
        throw OrvaError("userName不能为空");
    static const std::map<std::string, std::string> itemTypes{
        {"receiverName", "receiverName"}, {"receiverPhone", "mobile"}, {"receiverAddress", "address"},
        {"street", "town"},               {"cardname", "idCardName"},  {"cardnum", "idCardNo"},
        {"customerAccount", "customerAccount"}};
    const std::vector<std::string> tradeNos = SplitComma(field("tradeNos"));
    const auto secrets = SecretsOf(service, tradeNos);
    Json::Value orders(Json::arrayValue);
    for (const std::string &tradeNo : tradeNos) {
        const auto order = secrets.find(tradeNo);
        if (order == secrets.end())
            continue;
        Json::Value answer(Json::objectValue);
        answer["tradeNo"] = tradeNo;
        for (const std::string &name : SplitComma(field("fields"))) {
            const auto type = itemTypes.find(name);
            if (type == itemTypes.end())
                continue;
            const auto value = order->second.find(type->second);
            if (value != order->second.end())
                answer[name] = value->second.clear;
        }
        orders.append(answer);
    }
    Json::Value data(Json::objectValue);
    data["orders"] = orders;
    return data;
}

// ---- second verification ----

struct VerifyCode
{
    std::string code;
    std::chrono::steady_clock::time_point sent;
    int wrongTries = 0;
};

std::mutex g_codesLock;
std::map<std::string, VerifyCode> g_codes;
std::atomic<int> g_codeLife{300};

FunctionResult Value(const std::string &text)
{
    FunctionResult result;
    result.texts[1] = text;
    return result;
}

FunctionResult SendVerifyCode(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    if (arguments.size() != 1 || arguments[0].empty())
        throw OrvaError("SendVerifyCode 需要参数：操作员");
    static std::mt19937 random{std::random_device{}()};
    std::string code;
    {
        std::lock_guard<std::mutex> lock(g_codesLock);
        code = std::to_string(std::uniform_int_distribution<int>(100000, 999999)(random));
        g_codes[arguments[0]] = {code, std::chrono::steady_clock::now(), 0};
    }
    service.ShowNotice("明文导出验证码：" + code + "（" + std::to_string(g_codeLife.load() / 60) + "分钟内有效）",
                       "二次验证", std::string(), 9, 0, 0, 0, 0, arguments[0], std::string());
    return Value("1");
}

FunctionResult CheckVerifyCode(DataService &, const ServerFunctionRegistry::Arguments &arguments)
{
    if (arguments.size() != 2)
        throw OrvaError("CheckVerifyCode 需要参数：操作员,验证码");
    std::lock_guard<std::mutex> lock(g_codesLock);
    const auto found = g_codes.find(arguments[0]);
    if (found == g_codes.end())
        return Value("验证码不存在或已失效，请重新获取");
    VerifyCode &sent = found->second;
    if (std::chrono::steady_clock::now() - sent.sent > std::chrono::seconds(g_codeLife.load())) {
        g_codes.erase(found);
        return Value("验证码不存在或已失效，请重新获取");
    }
    if (arguments[1] != sent.code) {
        if (++sent.wrongTries >= kVerifyCodeTries) {
            g_codes.erase(found);
            return Value("验证码错误次数过多，请重新获取");
        }
        return Value("验证码错误");
    }
    g_codes.erase(found); // one use only
    return Value("1");
}

} // namespace

FunctionResult AnswerDecryptBatch(DataService &service, const CallText &call)
{
    ServeRequest();
    Json::Value body;
    FunctionResult result;
    if (!Parse(call.arguments[0], body) || !body.isObject() || !body["orders"].isArray()) {
        Json::Value reply(Json::objectValue);
        reply["code"] = "40002";
        reply["msg"] = "请求不是JSON";
        result.texts[1] = Compact(reply);
        return result;
    }
    std::vector<std::string> tradeNos;
    for (const Json::Value &order : body["orders"])
        tradeNos.push_back(order.get("platorderno", "").asString());
    const auto secrets = SecretsOf(service, tradeNos);
    Json::Value orders(Json::arrayValue);
    for (const Json::Value &order : body["orders"]) {
        const std::string tradeNo = order.get("platorderno", "").asString();
        const auto stored = secrets.find(tradeNo);
        Json::Value answer(Json::objectValue);
        answer["platorderno"] = tradeNo;
        Json::Value items(Json::arrayValue);
        for (const Json::Value &item : order["items"]) {
            Json::Value itemAnswer(Json::objectValue);
            const std::string secret = item.get("secret", "").asString();
            const std::string type = item.get("type", "").asString();
            itemAnswer["secret"] = secret;
            itemAnswer["type"] = type;
            bool found = false;
            if (stored != secrets.end()) {
                const auto [begin, end] = stored->second.equal_range(type);
                for (auto it = begin; it != end && !found; ++it)
                    if (it->second.secret == secret) {
                        itemAnswer["code"] = "10000";
                        itemAnswer["value"] = it->second.clear;
                        found = true;
                    }
            }
            if (!found) {
                itemAnswer["code"] = "40005";
                itemAnswer["msg"] = "无法解密：密文不属于该订单";
            }
            items.append(itemAnswer);
        }
        answer["items"] = items;
        orders.append(answer);
    }
    Json::Value reply(Json::objectValue);
    reply["code"] = "10000";
    reply["msg"] = "success";
    reply["data"]["orders"] = orders;
    result.texts[1] = Compact(reply);
    return result;
}

long long DecryptRequestCount() { return g_requests.load(); }
void ResetDecryptRequestCount() { g_requests = 0; }
void SetDecryptDelay(int milliseconds) { g_delay = milliseconds; }
void SetDecryptFailure(const std::string &errorText)
{
    std::lock_guard<std::mutex> lock(g_failureLock);
    g_failure = errorText;
}
void SetVerifyCodeLife(int seconds) { g_codeLife = seconds; }

void RegisterBuyerDataFunctions(ServerFunctionRegistry &registry)
{
    registry.RegisterCall("SendVerifyCode", &SendVerifyCode);
    registry.RegisterCall("CheckVerifyCode", &CheckVerifyCode);
    RegisterBusinessPath("/jd-agent/order/sensitive_data/get", &AgentSensitiveData);
}

} // namespace orva::host
