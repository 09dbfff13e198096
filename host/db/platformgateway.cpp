#include "platformgateway.h"

#include "buyerdataservice.h"

#include "core/functext.h"
#include "orva/error.h"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orva::host {

namespace {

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

FunctionResult Reply(const Json::Value &value)
{
    FunctionResult result;
    result.texts[1] = Compact(value);
    return result;
}

CallText ParseCall(const std::string &text, const std::string &expectedName)
{
    CallText call;
    if (!ParseCallText(text, call) || call.name != expectedName)
        throw OrvaError("平台接口请求无效：" + text);
    return call;
}

Json::Value GatewayError(const std::string &code, const std::string &message)
{
    Json::Value reply(Json::objectValue);
    reply["code"] = code;
    reply["msg"] = message;
    return reply;
}

FunctionResult Taobao(DataService &, std::int32_t kind, const std::string &request)
{
    const CallText call = ParseCall(request, "JsonAPIHttp");
    if (kind != 69 || call.arguments.size() != 4)
        throw OrvaError("JsonAPIHttp 需要参数：调用类型,请求,结果类型,附加信息");
    Json::Value body;
    if (!Parse(call.arguments[1], body) || !body.isObject())
        return Reply(GatewayError("40002", "请求不是JSON"));
    if (body.get("method", "").asString() != "taobao.user.openuid.getbynick")
        return Reply(GatewayError("40004", "不支持的接口：" + body.get("method", "").asString()));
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
    const std::string method = item.get("platMethod", "").asString();
    Json::Value answer(Json::objectValue);
    if (method == "param2/1/com.alibaba.account/loginid.openuid.encrypt") {
        std::string loginId;
        for (const Json::Value &param : item["platParams"]) {
            if (param.get("paramKey", "").asString() == "loginId")
                loginId = param.get("paramValue", "").asString();
        }
        answer["openUid"] = "BBE" + GatewayHash(loginId);
        return answer;
    }
    if (method == "jingdong.jos.oauth.rpc.xid.pin2Xid") {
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
    if (call.arguments[3].empty())
        return Reply(GatewayError("40001", "没有已授权的店铺"));
    Json::Value body;
    if (!Parse(call.arguments[0], body) || !body.isObject() || !body["requestItems"].isArray())
        return Reply(GatewayError("40002", "请求不是网关格式"));
    Json::Value items(Json::arrayValue);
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

std::string Check(const std::string &platformCode, const std::string &plain)
{
    return GatewayHash(platformCode + "|" + plain).substr(0, 8);
}

// The plain text of an encrypted value of this platform; false when it is none.
bool Decrypt(const std::string &platformCode, const std::string &encrypted, std::string &plain)
{
    const std::string head = kEncryptPrefix + platformCode + "~";
    if (encrypted.compare(0, head.size(), head) != 0)
        return false;
    const std::size_t end = encrypted.find('~', head.size());
    if (end == std::string::npos || (end - head.size()) % 2 != 0)
        return false;
    plain.clear();
    for (std::size_t at = head.size(); at < end; at += 2) {
        int value = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const char c = encrypted[at + i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        plain.push_back(static_cast<char>(value));
    }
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
        if (call.arguments.size() == 5 && call.arguments[4] == "batch")
            return AnswerDecryptBatch(service, call);
        return EncryptData(request);
    }
    return Gateway(service, kind, request);
}

} // namespace

std::string GatewayEncrypt(const std::string &platformCode, const std::string &plain)
{
    std::string hex;
    char pair[3];
    for (unsigned char c : plain) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return kEncryptPrefix + platformCode + "~" + hex + "~" + Check(platformCode, plain);
}

std::string GatewayHash(const std::string &text)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

void RegisterPlatformGateway(ServerFunctionRegistry &registry)
{
    registry.RegisterService("TB", &Taobao);
    registry.RegisterService("JH", &Jh);
}

} // namespace orva::host
