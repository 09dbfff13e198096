/*
 * Keeps three maps from lower-cased names to call, open and service handlers. Each Register and
 * Find method lowers the name through Key, so lookups ignore case. Find returns a pointer into the
 * map, which stays valid while the registry lives, since inserting into a std::map moves no
 * existing entry.
 */
#include "serverfunctionregistry.h"

#include <algorithm>
#include <cctype>

namespace orva::host {

namespace {

std::string Key(const std::string &name)
{
    std::string key = name;
    // tolower works byte by byte, so in the default C locale only ASCII letters fold; other bytes
    // compare as they are.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

template<typename Map>
const typename Map::mapped_type *Find(const Map &map, const std::string &name)
{
    // Example: FindCall("SAVECFGSYS") finds the handler stored under savecfgsys.
    const auto it = map.find(Key(name));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

void ServerFunctionRegistry::RegisterCall(const std::string &name, CallHandler handler)
{
    m_calls[Key(name)] = std::move(handler);
}

void ServerFunctionRegistry::RegisterOpen(const std::string &name, OpenHandler handler)
{
    m_opens[Key(name)] = std::move(handler);
}

void ServerFunctionRegistry::RegisterService(const std::string &code, ServiceHandler handler)
{
    m_services[Key(code)] = std::move(handler);
}

const ServerFunctionRegistry::CallHandler *ServerFunctionRegistry::FindCall(const std::string &name) const
{
    return Find(m_calls, name);
}

const ServerFunctionRegistry::OpenHandler *ServerFunctionRegistry::FindOpen(const std::string &name) const
{
    return Find(m_opens, name);
}

const ServerFunctionRegistry::ServiceHandler *ServerFunctionRegistry::FindService(const std::string &code) const
{
    return Find(m_services, code);
}

} // namespace orva::host
