#pragma once

#include <string>
#include <vector>

namespace orva::wmsint {

// A warehouse-system library offered by the add dialog.
struct OfferedLibrary
{
    std::string dllName;
    std::string dllDesc;
    int intType = 1;
};

// A child connection of a multi-connection library: "<library>/<n>" and its shown name.
struct ChildConnection
{
    std::string dllName;
    std::string customName;
};

// The libraries the add dialog offers: visible, not yet added, not consignment posting, and not
// one of those already in the tree.
std::string OfferedQuery(const std::vector<std::string> &shownNames);
std::vector<OfferedLibrary> Offered(const std::vector<std::string> &shownNames);
std::vector<ChildConnection> Children(const std::string &libraryName);

// The log row of a change (for the change's own batch).
std::string StorageLogSql(const std::string &dllName, const std::string &dllDesc, const std::string &event);

// Adds / removes a library with its log row, in one batch.
void AddLibrary(const std::string &dllName, const std::string &dllDesc);
void RemoveLibrary(const std::string &dllName, const std::string &dllDesc);
// Logs a child connection's removal (the library itself removed what it keeps).
void LogChildRemoved(const std::string &dllName, const std::string &dllDesc);

// The shop types a library may be bound to, and those it is bound to.
std::vector<std::string> ShopTypeChoices();
std::vector<std::string> BoundShopTypes(const std::string &dllName);
// Replaces the library's shop types and logs it, in one batch; none chosen clears them.
void SaveShopTypes(const std::string &dllName, const std::string &dllDesc, const std::vector<std::string> &types);

// The log list's rows: interface type 0 all, 1 ordinary, 2 bonded, 3 consignment; events containing
// the text.
std::string StorageLogListSql(int intType, const std::string &eventText);

} // namespace orva::wmsint
