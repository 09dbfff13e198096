/*
 * Builds the Func(...) call texts for the server's platform functions, sends them through the data
 * service's CallService, and reads the JSON replies. Request bodies are built with JsonCpp and
 * written compactly. Replies are read with member names matched regardless of case, and a reply of
 * unexpected shape gives an empty result rather than an exception. Only DecryptPlatformData
 * catches exceptions from the call itself. The buyer-id lookups combine these pieces: each builds
 * one gateway item or JSON request, calls, and takes the first value found.
 */
#include "data/platformapi.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace orva {

namespace {

// The text is cut to the width in characters and then escaped. The one-argument form below escapes
// without cutting.
std::string Arg(const std::string &text, std::size_t width)
{
    return EscapeFuncArg(CutToChars(text, width));
}

std::string Arg(const std::string &text)
{
    return EscapeFuncArg(text);
}

std::string Compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool ParseJson(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// Strings are returned as they are, null as empty, integers in decimal, and anything else as
// compact JSON. This way a code of 10000 and "10000" compare the same.
std::string AsText(const Json::Value &value)
{
    if (value.isString())
        return value.asString();
    if (value.isNull())
        return std::string();
    if (value.isIntegral())
        return std::to_string(value.asLargestInt());
    return Compact(value);
}

// Finds a member by name regardless of case (the gateway spells "platresponse"/"platResponse").
const Json::Value *Member(const Json::Value &object, const std::string &name)
{
    if (!object.isObject())
        return nullptr;
    auto lower = [](std::string s) {
        for (char &c : s)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s;
    };
    const std::string wanted = lower(name);
    // Only ASCII letters are folded, byte by byte, and the first member whose folded name matches
    // is returned.
    for (const std::string &key : object.getMemberNames()) {
        if (lower(key) == wanted)
            return &object[key];
    }
    return nullptr;
}

// The shop that calls the gateway: an authorised shop of the type, the latest session first.
std::string AuthorisedShop(const std::string &shopType)
{
    QueryGuard query = OpenSQL("SELECT ShopID FROM G_Cfg_ShopList WHERE shoptype = " + QuotedStr(shopType) +
                               " AND setapi = 1 and AuthStatus = 0 Order by sessiondate desc");
    Dataset &data = query.dataset();
    // When several shops match, the newest sessiondate wins. With none, an empty shop id is still
    // passed on to the call.
    if (data.IsEmpty())
        return std::string();
    return data.FieldByName("ShopID").AsString();
}

std::string FirstGatewayValue(const std::string &platformName, const std::string &shopType,
                              const std::string &platformCode, const GatewayRequestItem &item, const std::string &member)
{
    (void)platformName;
    const std::string shopId = AuthorisedShop(shopType);
    const std::string reply =
        CallPlatformApi("JH", 62, GatewayCallText(GatewayBody({item}), shopType, platformCode, shopId));
    // Values are taken from every reply item. The result is empty when no item carries the member
    // or the reply's code is not 10000.
    const std::vector<std::string> values = GatewayReplyValues(reply, member);
    return values.empty() ? std::string() : values.front();
}

} // namespace

std::string CallPlatformApi(const std::string &platformCode, std::int32_t kind, const std::string &text)
{
    return HostData().CallService(platformCode, kind, text).Value();
}

std::string JsonApiHttpText(int callKind, const std::string &requestJson, int resultKind, const std::string &extra)
{
    // The request JSON is escaped without a width limit, while the extra argument is cut to 200
    // characters.
    return "Func(JsonAPIHttp," + std::to_string(callKind) + "," + Arg(requestJson) + "," + std::to_string(resultKind) +
           "," + Arg(extra, 200) + ")";
}

std::string GatewayCallText(const std::string &body, const std::string &shopType, const std::string &platformCode,
                            const std::string &shopId)
{
    // The body is passed whole, while shop type, platform code and shop id are each cut to 50
    // characters.
    return "Func(JHBusinessBatchCommon," + Arg(body) + "," + Arg(shopType, 50) + "," + Arg(platformCode, 50) + "," +
           Arg(shopId, 50) + ")";
}

std::string EncryptDataText(const std::string &text1, const std::string &text2, const std::string &text3,
                            const std::string &text4, const std::string &text5)
{
    return "Func(JHGetEncryptData," + Arg(text1, 2000) + "," + Arg(text2, 50) + "," + Arg(text3, 500) + "," +
           Arg(text4, 500) + "," + Arg(text5, 20) + ")";
}

std::string GatewayBody(const std::vector<GatewayRequestItem> &items)
{
    Json::Value root(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const GatewayRequestItem &item : items) {
        Json::Value entry(Json::objectValue);
        entry["platMethod"] = item.platMethod;
        // platRequestId is always sent empty. platBizContent goes in as given, and JdBuyerXid
        // fills it with compact JSON text, so that content travels as a string.
        entry["platRequestId"] = "";
        entry["platBizContent"] = item.platBizContent;
        Json::Value params(Json::arrayValue);
        // Each parameter becomes an object of its own in iteration order. For example,
        // {"loginId","x"} gives {"paramKey":"loginId","paramValue":"x"}.
        for (const auto &[key, value] : item.platParams) {
            Json::Value param(Json::objectValue);
            param["paramKey"] = key;
            param["paramValue"] = value;
            params.append(param);
        }
        entry["platParams"] = params;
        list.append(entry);
    }
    root["requestItems"] = list;
    return Compact(root);
}

std::vector<std::string> GatewayReplyValues(const std::string &reply, const std::string &member)
{
    std::vector<std::string> values;
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject())
        return values;
    // A reply counts only with code 10000, as text or as a number. Values are read from
    // platresponse.responseitems, and items without the member are skipped rather than giving an
    // empty entry.
    const Json::Value *code = Member(root, "code");
    if (!code || AsText(*code) != "10000")
        return values;
    const Json::Value *response = Member(root, "platresponse");
    const Json::Value *items = response ? Member(*response, "responseitems") : nullptr;
    if (!items || !items->isArray())
        return values;
    for (const Json::Value &item : *items) {
        if (const Json::Value *value = Member(item, member))
            values.push_back(AsText(*value));
    }
    return values;
}

std::string DecryptPlatformData(const EncryptDataRequest &request, std::string *errorOut)
{
    // Every failure returns an empty string and, when errorOut is given, the reason. errorOut is
    // cleared first, so a success leaves it empty.
    auto fail = [errorOut](const std::string &reason) {
        if (errorOut)
            *errorOut = reason;
        return std::string();
    };
    if (errorOut)
        errorOut->clear();
    std::string reply;
    try {
        // Exceptions from the call are caught here and returned as the reason, while the other
        // lookups in this file let them pass.
        reply = CallPlatformApi("JH", 48, EncryptDataText(request.encryptedText, request.platformCode, request.tradeNos,
                                                          request.buyer, request.dataType));
    } catch (const std::exception &error) {
        return fail(error.what());
    }
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject())
        return fail("解析失败");
    const Json::Value *code = Member(root, "code");
    if (!code || AsText(*code) != "10000") {
        // A rejected reply gives its msg as the reason, or the generic parse-failure text when
        // there is no msg.
        const Json::Value *message = Member(root, "msg");
        return fail(message ? AsText(*message) : "解析失败");
    }
    const Json::Value *data = Member(root, "data");
    const Json::Value *plain = data ? Member(*data, "decryptData") : nullptr;
    if (!plain)
        return fail("解析失败");
    return AsText(*plain);
}

std::string TaobaoBuyerOpenUid(const std::string &nick)
{
    Json::Value request(Json::objectValue);
    request["method"] = "taobao.user.openuid.getbynick";
    request["format"] = "json";
    request["buyer_nicks"] = nick;
    const std::string reply = CallPlatformApi("TB", 69, JsonApiHttpText(0, Compact(request), 2, ""));
    Json::Value root;
    // A reply that is not JSON gives an empty id. The path
    // user_openuid_getbynick_response.open_uids.open_uid_info is then followed, with each step
    // allowed to be missing.
    if (!ParseJson(reply, root))
        return std::string();
    const Json::Value *response = Member(root, "user_openuid_getbynick_response");
    const Json::Value *uids = response ? Member(*response, "open_uids") : nullptr;
    const Json::Value *info = uids ? Member(*uids, "open_uid_info") : nullptr;
    if (!info)
        return std::string();
    // open_uid_info may be a list or a single object. From a list, the first entry that has
    // buyer_open_uid wins.
    if (info->isArray()) {
        for (const Json::Value &entry : *info) {
            if (const Json::Value *uid = Member(entry, "buyer_open_uid"))
                return AsText(*uid);
        }
        return std::string();
    }
    const Json::Value *uid = Member(*info, "buyer_open_uid");
    return uid ? AsText(*uid) : std::string();
}

std::string AlibabaBuyerOpenUid(const std::string &nick)
{
    std::string loginId = nick;
    {
        // A non-empty NickUid stored for the nickname replaces it as loginId. Otherwise the
        // nickname itself is sent.
        QueryGuard query = OpenSQL("SELECT NickUid FROM G_Customer_Customerlist WHERE NickName = " + QuotedStr(nick));
        Dataset &data = query.dataset();
        if (!data.IsEmpty() && !data.FieldByName("NickUid").AsString().empty())
            loginId = data.FieldByName("NickUid").AsString();
    }
    GatewayRequestItem item;
    item.platMethod = "param2/1/com.alibaba.account/loginid.openuid.encrypt";
    item.platParams = {{"loginId", loginId}};
    return FirstGatewayValue("诚信通", "52", "CXT", item, "openUid");
}

std::string JdBuyerXid(const std::string &buyerPin)
{
    Json::Value content(Json::objectValue);
    content["userPin"] = buyerPin;
    // userPin travels inside the biz content, and only the xid member of the reply items is read.
    content["appKey"] = "qvx";
    GatewayRequestItem item;
    item.platMethod = "jingdong.jos.oauth.rpc.xid.pin2Xid";
    item.platBizContent = Compact(content);
    return FirstGatewayValue("京东商城", "2", "JD", item, "xid");
}

} // namespace orva
