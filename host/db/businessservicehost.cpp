/*
 * Answers service "JAVA" requests from a path table. Serve parses the JSON request, looks the path
 * up under a mutex, and decodes a form body when the content type names one. It then calls the
 * handler and wraps its result, or its exception text, in reply JSON placed in text slot 1. The
 * table starts with the warehouse-rule update path, and RegisterBusinessPath adds or replaces
 * entries at run time.
 */
#include "core/urlcoding.h"
#include "businessservicehost.h"

#include "warehouseruleservice.h"

#include "orva/error.h"

#include <json/json.h>

#include <memory>
#include <mutex>

namespace orva::host {

namespace {

std::mutex g_pathsMutex;

std::map<std::string, BusinessPathHandler> &Paths()
{
    // The table is a function-local static built on first use, so it exists before any
    // registration, however early that runs.
    static std::map<std::string, BusinessPathHandler> paths = [] {
        std::map<std::string, BusinessPathHandler> initial;
        initial["/orvayun-basiccfg/cfgWarehouseRule/updateWarehouseRule"] = &UpdateWarehouseRule;
        return initial;
    }();
    return paths;
}

std::string Compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    // With no indentation and raw UTF-8, the reply is one line with Chinese text left unescaped.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

BusinessFormFields ParseForm(const std::string &body)
{
    BusinessFormFields fields;
    std::size_t start = 0;
    // Splits on '&', so "a=1&b&c=v" gives a with "1", b with an empty value and c with "v", each
    // decoded; a repeated name keeps its last value.
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const auto equals = pair.find('=');
        if (equals == std::string::npos)
            fields[FormDecode(pair)] = std::string();
        else
            fields[FormDecode(pair.substr(0, equals))] = FormDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

FunctionResult Serve(DataService &service, std::int32_t kind, const std::string &request)
{
    Json::Value parsed;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Malformed JSON or a request that is not an object throws an HTTP 400 text instead of
    // answering with a reply.
    if (!reader->parse(request.data(), request.data() + request.size(), &parsed, &errors) || !parsed.isObject())
        throw OrvaError("HTTP/1.1 400 Bad Request");
    const std::string path = parsed.get("path", "").asString();
    BusinessPathHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_pathsMutex);
        const auto it = Paths().find(path);
        if (it == Paths().end())
            throw OrvaError("HTTP/1.1 404 Not Found: " + path);
        // The handler is copied out so it runs after the lock is released; a handler that
        // registers paths therefore does not block on the mutex.
        handler = it->second;
    }
    const std::string body = parsed.get("body", "").asString();
    const std::string contentType = parsed.get("contentType", "").asString();
    const BusinessFormFields fields =
        contentType.find("x-www-form-urlencoded") != std::string::npos ? ParseForm(body) : BusinessFormFields();
    Json::Value reply(Json::objectValue);
    try {
        reply["data"] = handler(service, fields, body);
        reply["code"] = 200;
        reply["msg"] = "success";
    } catch (const std::exception &error) {
        // Starting from a fresh object keeps the 500 reply to code and msg only.
        reply = Json::Value(Json::objectValue);
        reply["code"] = 500;
        reply["msg"] = error.what();
    }
    FunctionResult result;
    result.texts[1] = Compact(reply);
    return result;
}

} // namespace

void RegisterBusinessPath(const std::string &path, BusinessPathHandler handler)
{
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    Paths()[path] = std::move(handler);
}

void RegisterBusinessService(ServerFunctionRegistry &registry)
{
    registry.RegisterService("JAVA", &Serve);
}

} // namespace orva::host
