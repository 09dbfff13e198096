// The notification plug-in as an installation carries it: it records the entry points called,
// for the tests to read through FakePostCalls().
#include "orva/logisticinterface.h"

#include <string>

namespace {

std::string g_calls;

void Record(const std::string &call)
{
    g_calls += (g_calls.empty() ? "" : ";") + call;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool CreateInstance()
{
    Record("CreateInstance");
    return true;
}

#ifndef FAKE_WITHOUT_FREEINSTANCE
__attribute__((visibility("default"))) void FreeInstance()
{
    Record("FreeInstance");
}
#endif

__attribute__((visibility("default"))) void CacheChanged(orva::DataService *connection, const char *tableName)
{
    Record(std::string("CacheChanged(") + (connection ? "data" : "null") + "," + tableName + ")");
}

__attribute__((visibility("default"))) const char *FakePostCalls()
{
    return g_calls.c_str();
}

} // extern "C"
