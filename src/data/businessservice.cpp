/*
 * Wraps calls to the host's business web service. A request renders itself as compact JSON
 * {"path", "contentType", "body"}, and form-style requests put url-encoded JSON into the body.
 * CallBusinessService sends that text through the host's data service and parses the reply's code,
 * msg and data. It turns host failures, unparsable replies and non-200 codes into OrvaError with
 * user-facing words from BusinessErrorText.
 */
#include "data/businessservice.h"

#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/error.h"

#include <json/json.h>

#include <algorithm>
#include <memory>

namespace orva {

namespace {

// Lowers only ASCII A–Z; bytes from 128 upwards pass unchanged, so UTF-8 text is not altered.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

bool Contains(const std::string &text, const char *word)
{
    return text.find(word) != std::string::npos;
}

} // namespace

std::string JsonText(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool ParseJsonText(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Parser error text is discarded; the caller only sees false.
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

std::string FormEncode(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble, then low nibble: a space (0x20) becomes "%20", and each byte of a
            // multi-byte UTF-8 character gets its own "%XX".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TBaseJavaRequest::Render() const
{
    Json::Value request(Json::objectValue);
    request["path"] = Path();
    request["contentType"] = ContentType();
    request["body"] = Body();
    return JsonText(request);
}

std::string TBaseJavaOpenRequest::Body() const
{
    return FieldName() + "=" + FormEncode(JsonText(Data()));
}

std::string BusinessErrorText(const std::string &errorText)
{
    const std::string lower = Lower(errorText);
    // Checked before the general "com.mysql.jdbc." test, which would also match this text.
    if (Contains(lower, "com.mysql.jdbc.mysqldatatruncation"))
        return "输入内容超过数据库最大值，写入数据库失败";
    if (Contains(lower, "com.mysql.jdbc."))
        return "操作数据库异常，请重试";
    // Network and HTTP 4xx/5xx failures keep the raw text after the prefix so the detail is still
    // visible.
    if (Contains(lower, "socket error") || Contains(lower, "http/1.1 40") || Contains(lower, "http/1.1 50"))
        return "请求业务服务器失败，请重试。" + errorText;
    return errorText;
}

BusinessReply CallBusinessService(const TBaseJavaRequest &request)
{
    std::string replyText;
    try {
        replyText = HostData().CallService(kBusinessServiceCode, kBusinessServiceKind, request.Render()).Value();
    } catch (const std::exception &error) {
        // Any exception from the host call becomes an OrvaError carrying the mapped words.
        throw OrvaError(BusinessErrorText(error.what()));
    }
    Json::Value root;
    if (!ParseJsonText(replyText, root) || !root.isObject() || !root.isMember("code"))
        throw OrvaError("解析失败");
    BusinessReply reply;
    const Json::Value &code = root["code"];
    // The code may arrive as a number or as a numeric string; atoi turns a non-numeric string into
    // 0, which then fails the success check.
    if (code.isIntegral())
        reply.code = code.asInt();
    else if (code.isString())
        reply.code = std::atoi(code.asCString());
    else
        throw OrvaError("解析失败");
    // A missing or non-string msg leaves the message empty.
    reply.msg = root.get("msg", "").isString() ? root.get("msg", "").asString() : std::string();
    // "data" wins when present; otherwise "result", otherwise a null value.
    reply.data = root.isMember("data") ? root["data"] : root.get("result", Json::Value());
    if (reply.code != kBusinessSuccess)
        throw OrvaError(BusinessErrorText(reply.msg.empty() ? "code " + std::to_string(reply.code) : reply.msg));
    return reply;
}

} // namespace orva
