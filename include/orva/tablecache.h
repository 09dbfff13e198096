#pragma once

#include "orva/dataset.h"

#include <cstdint>
#include <string>

class QWidget;

namespace orva {

// The host's in-memory copies of configuration tables. Datasets it hands out are shared: callers
// may set their filter and never free them. Table names are matched case-insensitively.
class TableCache
{
public:
    virtual ~TableCache() = default;

    // The value of valueField in the first row whose keyField equals keyValue; "" when none.
    virtual std::string LookupValue(const std::string &table, const std::string &keyField,
                                    const std::string &keyValue, const std::string &valueField) = 0;
    virtual Dataset *GetTable(const std::string &table) = 0;
    // Fills a list or combo control (QComboBox, QListWidget) with the rows of the cached table
    // that pass the filter; each item shows the table's display column and carries its key.
    virtual void FillList(QWidget *control, const std::string &table, const std::string &filter,
                          std::int32_t first, std::int32_t second) = 0;
    // Fills a QTreeWidget with the rows of the cached table, each item showing the table's display
    // column and carrying its key (first column) in Qt::UserRole. With withRoot the rows hang
    // under one root item captioned rootCaption whose key is empty; with expand the root is opened.
    virtual void FillTree(QWidget *control, const std::string &table, std::int32_t withRoot, std::int32_t expand,
                          const std::string &rootCaption) = 0;
    // Reloads the table from the database after the module changed it.
    virtual void Refresh(const std::string &table) = 0;
    virtual void FillCombo(QWidget *control, const std::string &table, const std::string &filter) = 0;
    // The cached table with the filter applied (the shared dataset, filtered).
    virtual Dataset *FilterTable(const std::string &table, const std::string &filter) = 0;
};

} // namespace orva
