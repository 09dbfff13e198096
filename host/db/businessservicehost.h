#pragma once

#include "serverfunctionregistry.h"

#include <json/value.h>

#include <functional>
#include <map>
#include <string>

namespace orva::host {

// The stand-in for the business web service: service "JAVA" (kind 38). The request text is
// {"path":…, "contentType":…, "body":…}; the body of a form request is "name=value&…" with the
// values url-encoded. The answer is {"code":200,"msg":"success","data":…}; a handler's failure
// answers code 500 with its text as "msg"; an unknown path fails like the web server would,
// with "HTTP/1.1 404 Not Found".
using BusinessFormFields = std::map<std::string, std::string>;
using BusinessPathHandler = std::function<Json::Value(DataService &, const BusinessFormFields &, const std::string &body)>;

void RegisterBusinessService(ServerFunctionRegistry &registry);
// The paths the service answers; a later registration under the same path replaces the earlier.
void RegisterBusinessPath(const std::string &path, BusinessPathHandler handler);

} // namespace orva::host
