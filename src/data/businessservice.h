#pragma once

#include "core/urlcoding.h" // FormDecode, used with FormEncode

#include <json/value.h>

#include <string>

namespace orva {

// A request to the business web service: a service path and a body. The request text handed to
// the host (its business-service operation, CallService "JAVA" kind 38) is a JSON object
// {"path":…, "contentType":…, "body":…}.
class TBaseJavaRequest
{
public:
    virtual ~TBaseJavaRequest() = default;
    virtual std::string Path() const = 0;
    virtual std::string ContentType() const { return "application/json"; }
    virtual std::string Body() const = 0;
    std::string Render() const;
};

// A request whose body is a form: "<field>=" followed by the url-encoded JSON text.
class TBaseJavaOpenRequest : public TBaseJavaRequest
{
public:
    std::string ContentType() const override { return "application/x-www-form-urlencoded"; }
    std::string Body() const override;

protected:
    virtual std::string FieldName() const = 0;
    virtual Json::Value Data() const = 0;
};

// The reply of the business service: "code", "msg" and "data" (or "result").
struct BusinessReply
{
    int code = 0;
    std::string msg;
    Json::Value data;
};

constexpr const char *kBusinessServiceCode = "JAVA";
constexpr int kBusinessServiceKind = 38;
constexpr int kBusinessSuccess = 200;

// Sends the request and returns the reply. Raises OrvaError with the error words: "解析失败" for a
// reply that is not a JSON object, the mapped message (BusinessErrorText) of a failed call or of a
// reply whose code is not 200.
BusinessReply CallBusinessService(const TBaseJavaRequest &request);

// The words shown for a business-service error text.
std::string BusinessErrorText(const std::string &errorText);

// Compact UTF-8 JSON text of a value; the parser the business calls use.
std::string JsonText(const Json::Value &value);
bool ParseJsonText(const std::string &text, Json::Value &out);
// Form encoding of a value ("%XX" for everything but letters, digits and "-_.~") and its inverse.
std::string FormEncode(const std::string &text);

} // namespace orva
