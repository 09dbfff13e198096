#pragma once

#include "plugins/logisticintlibrary.h"
#include "plugins/logisticpost.h"

#include <string>
#include <vector>

namespace orva {

class LogisticInterface;

// The logistics interface libraries of the installation: the catalogue (G_Cfg_LogisticInt) with
// the companies and shop categories each interface serves, the shop categories and each shop's
// category as "key=value" lists, the libraries loaded on first use, and the notification
// plug-in. The module keeps one for its whole life (LogisticIntManager()); the catalogue is read
// once, so changed assignments reach it when the client starts again.
class TLogisticIntManager
{
public:
    TLogisticIntManager() = default;
    TLogisticIntManager(const TLogisticIntManager &) = delete;
    TLogisticIntManager &operator=(const TLogisticIntManager &) = delete;

    // Reads the catalogue, the categories and the assignments once. A failed read raises the data
    // service's error and is tried again on the next call.
    void LoadList();
    const std::vector<TLogisticIntLibrary> &Libraries();
    const std::vector<std::string> &ShopTypes();      // "DictKey=DictValue"
    const std::vector<std::string> &ShopCategories(); // "ShopID=ShopType"

    // The first catalogue entry with this file name (exact match), or null.
    TLogisticIntLibrary *Find(const std::string &dllName);
    // The interface object of the library, loading it on first use (see TLogisticIntLibrary::Load).
    LogisticInterface *Interface(const std::string &dllName);
    // The interface object only when an earlier use loaded it.
    LogisticInterface *LoadedInterface(const std::string &dllName);

    TLogisticPost &Post() { return m_post; }

private:
    bool m_listLoaded = false;
    std::vector<TLogisticIntLibrary> m_libraries;
    std::vector<std::string> m_shopTypes;
    std::vector<std::string> m_shopCategories;
    TLogisticPost m_post;
};

// The module-wide manager, created on first use and kept until the library unloads.
TLogisticIntManager &LogisticIntManager();

} // namespace orva
