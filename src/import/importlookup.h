#pragma once

#include <map>
#include <string>

namespace orva {

// Names of a table read once for a whole import (one query, whatever the sheet's size), compared
// the way the shop database's default collation compares them: case and surrounding blanks ignored.
class TImportNameLookup
{
public:
    // "select <keyField>,<nameField> from <table>[ where <condition>]"
    TImportNameLookup(const std::string &table, const std::string &keyField, const std::string &nameField,
                      const std::string &condition = std::string());

    // The key of the name, "" when absent.
    std::string Find(const std::string &name) const;
    bool Contains(const std::string &name) const { return !Find(name).empty(); }
    // Adds a name (a line of the same sheet that will be written).
    void Add(const std::string &name, const std::string &key);

    static std::string Normalised(const std::string &name);

private:
    std::map<std::string, std::string> m_keys;
};

// A decimal number as an import accepts it ("12", "-3.5"); false for anything else.
bool IsImportNumber(const std::string &text);
// The number as SQL text with two decimals (the cell parsed, never spliced as typed).
std::string ImportMoneySql(const std::string &text);

} // namespace orva
