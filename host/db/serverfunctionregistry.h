#pragma once

#include "orva/dataservice.h"
#include "orva/dataset.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orva::host {

// The application server's named functions as this host runs them. A function may answer a
// call (CallFunction → FunctionResult), an open (OpenFunction → Dataset), or both. Names and
// service codes are matched case-insensitively. Handlers get the data service to run SQL on and
// the arguments already unescaped; they raise OrvaError for bad arguments.
class ServerFunctionRegistry
{
public:
    using Arguments = std::vector<std::string>;
    using CallHandler = std::function<FunctionResult(DataService &, const Arguments &)>;
    using OpenHandler = std::function<Dataset(DataService &, const Arguments &)>;
    using ServiceHandler = std::function<FunctionResult(DataService &, std::int32_t kind, const std::string &request)>;

    // A later registration under the same name replaces the earlier one.
    void RegisterCall(const std::string &name, CallHandler handler);
    void RegisterOpen(const std::string &name, OpenHandler handler);
    void RegisterService(const std::string &code, ServiceHandler handler);

    // Null when there is no such function.
    const CallHandler *FindCall(const std::string &name) const;
    const OpenHandler *FindOpen(const std::string &name) const;
    const ServiceHandler *FindService(const std::string &code) const;

    bool Contains(const std::string &name) const { return FindCall(name) || FindOpen(name); }

private:
    std::map<std::string, CallHandler> m_calls;
    std::map<std::string, OpenHandler> m_opens;
    std::map<std::string, ServiceHandler> m_services;
};

} // namespace orva::host
