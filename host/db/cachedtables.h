#pragma once

#include "orva/dataservice.h"
#include "orva/tablecache.h"

#include <map>
#include <memory>

namespace orva::host {

// The host's cache of configuration tables over a data service: a table is read whole
// ("select * from <name>") on first use and kept. Each table has one Dataset for the life of the
// cache; Refresh reloads it in place (the pointer callers hold stays valid) and keeps the filter
// that was set on it. Table names are plain identifiers, matched case-insensitively.
class CachedTables final : public TableCache
{
public:
    explicit CachedTables(DataService &service);
    ~CachedTables() override;

    std::string LookupValue(const std::string &table, const std::string &keyField, const std::string &keyValue,
                            const std::string &valueField) override;
    Dataset *GetTable(const std::string &table) override;
    void FillList(QWidget *control, const std::string &table, const std::string &filter, std::int32_t first,
                  std::int32_t second) override;
    void FillTree(QWidget *control, const std::string &table, std::int32_t withRoot, std::int32_t expand,
                  const std::string &rootCaption) override;
    void Refresh(const std::string &table) override;
    void FillCombo(QWidget *control, const std::string &table, const std::string &filter) override;
    Dataset *FilterTable(const std::string &table, const std::string &filter) override;

    bool IsCached(const std::string &table) const;
    // Reloads every cached table in place.
    void RefreshAll();

private:
    Dataset Load(const std::string &table);
    std::string Key(const std::string &table) const; // validated, lower case

    DataService &m_service;
    std::map<std::string, std::unique_ptr<Dataset>> m_tables;
};

} // namespace orva::host
