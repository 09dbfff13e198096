#pragma once

#include "interfaces/interfacelibrary.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orva {

// The libraries of one kind as its registry table lists them, in table order, each under its
// binding text (WarehouseList, ProviderList or PayCodeList + "|" + CompanyCode). Owned by the
// settings window that created it; the libraries it loaded stay loaded after it goes.
class InterfaceLibraryRegistry
{
public:
    explicit InterfaceLibraryRegistry(InterfaceKind kind);
    ~InterfaceLibraryRegistry();

    InterfaceKind Kind() const { return m_kind; }
    // Reads the registry table once; a failing read raises and leaves the list unread, so that the
    // next lookup reads again.
    void LoadList();
    bool ListLoaded() const { return m_listLoaded; }
    // The first entry named exactly so (after LoadList), or null.
    InterfaceLibrary *Find(const std::string &name);
    std::vector<std::pair<std::string, InterfaceLibrary *>> Entries() const;
    // Warehouse-system libraries named by the dictionary 'wms_batchcanceltradeinfo_dllnames'.
    bool InBatchCancelList(const std::string &name) const { return m_batchCancel.count(name) > 0; }
    // Drops every entry (the libraries stay loaded).
    void Destroy();

    // The registry query of a kind.
    static std::string ListQuery(InterfaceKind kind);

private:
    InterfaceKind m_kind;
    bool m_listLoaded = false;
    std::vector<std::pair<std::string, std::unique_ptr<InterfaceLibrary>>> m_entries;
    std::set<std::string> m_batchCancel;
};

} // namespace orva
