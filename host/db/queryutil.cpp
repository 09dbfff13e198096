/*
 * Helpers for running a query through a DataService. QueryRows opens a handle and copies out its
 * dataset, and a scope guard releases the handle on every path, including a throwing copy.
 * QueryScalar builds on QueryRows, and IsPlainIdentifier screens names that go into SQL unquoted.
 */
#include "queryutil.h"

namespace orva::host {

namespace {

class HandleGuard
{
public:
    HandleGuard(DataService &service, QueryHandle *handle) : m_service(service), m_handle(handle) {}
    ~HandleGuard() { m_service.Release(m_handle); }
    HandleGuard(const HandleGuard &) = delete;
    HandleGuard &operator=(const HandleGuard &) = delete;

private:
    DataService &m_service;
    QueryHandle *m_handle;
};

} // namespace

Dataset QueryRows(DataService &service, const std::string &sql)
{
    QueryHandle *handle = service.OpenQuery(sql, 0, 0, true);
    HandleGuard guard(service, handle);
    // The rows are copied before the guard's destructor releases the handle, so the returned
    // dataset outlives it.
    Dataset copy = *service.GetDataSet(handle);
    copy.First();
    return copy;
}

std::string QueryScalar(DataService &service, const std::string &sql)
{
    Dataset rows = QueryRows(service, sql);
    if (rows.IsEmpty() || rows.FieldCount() == 0)
        return std::string();
    rows.First();
    return rows.FieldAt(0).AsString();
}

bool IsPlainIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace orva::host
