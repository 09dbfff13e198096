/*
 * Reads the logistics interface catalogue once and then serves it. LoadList fills the libraries,
 * shop types and shop categories, and each accessor calls LoadList before answering. Find searches
 * the loaded libraries, and Interface and LoadedInterface go through Find to the library's Load or
 * Loaded. LogisticIntManager hands out the single shared instance.
 */
#include "plugins/logisticintmanager.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"

namespace orva {

void TLogisticIntManager::LoadList()
{
    if (m_listLoaded)
        return;
    // Everything is read into locals and moved into the members only after the last query. A query
    // that raises therefore leaves the members untouched and m_listLoaded false, so the next call
    // tries again.
    std::vector<TLogisticIntLibrary> libraries;
    {
        QueryGuard query = OpenSQL("select * from G_Cfg_LogisticInt");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TLogisticIntLibrary library;
            library.recId = rows.FieldByName("RecID").AsInteger();
            library.dllName = rows.FieldByName("DLLName").AsString();
            library.dllDesc = rows.FieldByName("DLLDesc").AsString();
            library.errorHint = rows.FieldByName("ErrorHint").AsString();
            library.newHelpLink = rows.FieldByName("NewHelpLink").AsString();
            library.deadline = rows.FieldByName("Deadline").AsString();
            // Only the value 1 counts as set; 0 or any other number reads as false.
            library.blockUp = rows.FieldByName("bBlockUp").AsInteger() == 1;
            library.interceptErrorHint = rows.FieldByName("InterceptErrorHint").AsString();
            library.enable = rows.FieldByName("bEnable").AsInteger() == 1;
            library.silentPost = rows.FieldByName("bSilentPost").AsInteger() == 1;
            libraries.push_back(std::move(library));
        }
    }
    std::vector<std::string> shopTypes;
    {
        QueryGuard query = OpenSQL("select DictKey,DictValue from g_cfg_dict where  dicttype = 'Lgc_cfg_shoptype' order by OrderPos");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            shopTypes.push_back(rows.FieldByName("DictKey").AsString() + "=" + rows.FieldByName("DictValue").AsString());
    }
    std::vector<std::string> shopCategories;
    {
        QueryGuard query = OpenSQL("select ShopID,ShopType from G_Cfg_ShopList");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            shopCategories.push_back(rows.FieldByName("ShopID").AsString() + "=" + rows.FieldByName("ShopType").AsString());
    }
    {
        // The LEFT JOIN also returns each interface that has no assignment, with an empty
        // LogisticID; the loop below skips those rows.
        QueryGuard query = OpenSQL("SELECT  a.DLLName, a.DLLDesc, b.LogisticID, b.ShopTypeList FROM  g_cfg_logisticint a LEFT JOIN "
                                   " g_cfg_logisticintmapper b ON a.recid = b.logisticintid");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (rows.FieldByName("LogisticID").AsString().empty())
                continue; // an interface no company uses
            const std::string dllName = rows.FieldByName("DLLName").AsString();
            // Only the first library with that DLLName receives the assignment, which matches
            // Find, since Find also returns the first match.
            for (TLogisticIntLibrary &library : libraries) {
                if (library.dllName == dllName) {
                    library.logisticList.emplace_back(rows.FieldByName("LogisticID").AsInteger(),
                                                      rows.FieldByName("ShopTypeList").AsString());
                    break;
                }
            }
        }
    }
    m_libraries = std::move(libraries);
    m_shopTypes = std::move(shopTypes);
    m_shopCategories = std::move(shopCategories);
    // Only LoadList assigns m_libraries, and only once, so the pointers that Find returns stay
    // valid for the manager's life.
    m_listLoaded = true;
}

const std::vector<TLogisticIntLibrary> &TLogisticIntManager::Libraries()
{
    LoadList();
    return m_libraries;
}

const std::vector<std::string> &TLogisticIntManager::ShopTypes()
{
    LoadList();
    return m_shopTypes;
}

const std::vector<std::string> &TLogisticIntManager::ShopCategories()
{
    LoadList();
    return m_shopCategories;
}

TLogisticIntLibrary *TLogisticIntManager::Find(const std::string &dllName)
{
    LoadList();
    for (TLogisticIntLibrary &library : m_libraries) {
        if (library.dllName == dllName)
            return &library;
    }
    return nullptr;
}

LogisticInterface *TLogisticIntManager::Interface(const std::string &dllName)
{
    TLogisticIntLibrary *library = Find(dllName);
    // The library is loaded from the host session's installation folder; an unknown name returns
    // null and shows no notice.
    return library ? library->Load(HostSession().installDir) : nullptr;
}

LogisticInterface *TLogisticIntManager::LoadedInterface(const std::string &dllName)
{
    TLogisticIntLibrary *library = Find(dllName);
    return library ? library->Loaded() : nullptr;
}

TLogisticIntManager &LogisticIntManager()
{
    // A function-local static is created on the first call, and C++ runs its initialisation once
    // even when threads race.
    static TLogisticIntManager manager;
    return manager;
}

} // namespace orva
