/*
 * Reads one kind's registry table into owned library entries, each keyed by its binding text, and
 * for warehouse systems it also reads the dictionary of batch-cancel library names. LoadList
 * builds both into locals and moves them in only after every query has returned. A query that
 * raises therefore leaves the previous state and the unread flag untouched. Find triggers the read
 * lazily, while Entries only reports what has already been read. Destroy empties the entries and
 * clears the flag, so the next Find reads the table again.
 */
#include "interfaces/interfacelibraryregistry.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"

namespace orva {

namespace {

// A missing column yields an empty string instead of failing, so a table without a given field
// still loads.
std::string Text(const Dataset &rows, const char *field)
{
    const int index = rows.FieldIndex(field);
    return index < 0 ? std::string() : rows.FieldAt(index).AsString();
}

std::string BindingText(InterfaceKind kind, const Dataset &rows)
{
    switch (kind) {
    case InterfaceKind::Hardware: return Text(rows, "WarehouseList");
    case InterfaceKind::Provider: return Text(rows, "ProviderList");
    // Customs-pay bindings join two columns with "|"; for example PayCodeList "P1" and CompanyCode
    // "C1" give "P1|C1", and a missing column leaves its side empty.
    case InterfaceKind::CustomsPay: return Text(rows, "PayCodeList") + "|" + Text(rows, "CompanyCode");
    case InterfaceKind::Wms: return Text(rows, "WarehouseList");
    }
    return std::string();
}

} // namespace

InterfaceLibraryRegistry::InterfaceLibraryRegistry(InterfaceKind kind) : m_kind(kind) {}

InterfaceLibraryRegistry::~InterfaceLibraryRegistry() = default;

std::string InterfaceLibraryRegistry::ListQuery(InterfaceKind kind)
{
    switch (kind) {
    case InterfaceKind::Hardware: return "select * from G_Cfg_HardwareInt";
    case InterfaceKind::Provider: return "select * from G_Cfg_ProviderInt";
    case InterfaceKind::CustomsPay:
        // The join adds each library's 'DsCode' value from the basic table as CompanyCode; the
        // left join keeps libraries that have no such row.
        return " SELECT a.*, b.Value AS CompanyCode FROM G_CPS_Cfg_Int a                      LEFT JOIN G_CPS_Cfg_Basic b "
               "ON b.Code='DsCode' AND a.DllName=b.DllName";
    case InterfaceKind::Wms: return "select * from G_Cfg_WmsInt";
    }
    return std::string();
}

void InterfaceLibraryRegistry::LoadList()
{
    if (m_listLoaded)
        return;
    std::vector<std::pair<std::string, std::unique_ptr<InterfaceLibrary>>> entries;
    std::set<std::string> batchCancel;
    {
        // The inner scope closes this dataset before the dictionary query opens.
        QueryGuard guard = OpenSQL(ListQuery(m_kind));
        Dataset &rows = guard.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            entries.emplace_back(BindingText(m_kind, rows),
                                 std::make_unique<InterfaceLibrary>(m_kind, Text(rows, "DLLName"),
                                                                    Text(rows, "bEnable") == "1"));
    }
    if (m_kind == InterfaceKind::Wms) {
        QueryGuard guard = OpenSQL("select DictKey from g_cfg_dict where DictType = 'wms_batchcanceltradeinfo_dllnames'");
        Dataset &rows = guard.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            batchCancel.insert(rows.FieldAt(0).AsString());
    }
    m_entries = std::move(entries);
    m_batchCancel = std::move(batchCancel);
    m_listLoaded = true;
}

InterfaceLibrary *InterfaceLibraryRegistry::Find(const std::string &name)
{
    LoadList();
    // The scan follows table order and compares names exactly, so with duplicate names the first
    // entry wins.
    for (const auto &[binding, library] : m_entries)
        if (library->Name() == name)
            return library.get();
    return nullptr;
}

std::vector<std::pair<std::string, InterfaceLibrary *>> InterfaceLibraryRegistry::Entries() const
{
    std::vector<std::pair<std::string, InterfaceLibrary *>> entries;
    for (const auto &[binding, library] : m_entries)
        entries.emplace_back(binding, library.get());
    return entries;
}

void InterfaceLibraryRegistry::Destroy()
{
    m_entries.clear();
    // m_batchCancel is left as it is here; LoadList replaces it on the next read.
    m_listLoaded = false;
}

} // namespace orva
