/*
 * A name lookup filled by one query, plus the number checks imports use on cells. Every name is
 * normalised the same way on insert and on lookup.
 */
#include "import/importlookup.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"

#include <QString>

namespace orva {

TImportNameLookup::TImportNameLookup(const std::string &table, const std::string &keyField, const std::string &nameField,
                                     const std::string &condition)
{
    // The condition is added only when given, e.g. "select ProviderID,ProviderName from
    // G_Cfg_ProviderList".
    QueryGuard query = OpenSQL("select " + keyField + "," + nameField + " from " + table
                               + (condition.empty() ? std::string() : " where " + condition));
    Dataset &ds = query.dataset();
    // Column 1 is the name and column 0 the key; when a name repeats, emplace keeps the first row
    // read.
    for (ds.First(); !ds.Eof(); ds.Next())
        m_keys.emplace(Normalised(ds.FieldAt(1).AsString()), ds.FieldAt(0).AsString());
}

std::string TImportNameLookup::Normalised(const std::string &name)
{
    // " Acme " and "ACME" both map to the same key.
    return QString::fromStdString(name).trimmed().toCaseFolded().toStdString();
}

std::string TImportNameLookup::Find(const std::string &name) const
{
    const auto found = m_keys.find(Normalised(name));
    // An empty key stands for "not found".
    return found == m_keys.end() ? std::string() : found->second;
}

void TImportNameLookup::Add(const std::string &name, const std::string &key)
{
    // Does not replace a name that is already present.
    m_keys.emplace(Normalised(name), key);
}

bool IsImportNumber(const std::string &text)
{
    bool ok = false;
    QString::fromStdString(text).toDouble(&ok);
    // Both tests must pass: "-3.5" passes, while "1e5" fails the character filter and "" fails the
    // parse.
    return ok && text.find_first_not_of("0123456789.-+") == std::string::npos;
}

} // namespace orva

namespace orva {

std::string ImportMoneySql(const std::string &text)
{
    // "3.5" gives "3.50"; text that does not parse becomes "0.00".
    return QString::number(QString::fromStdString(text).toDouble(), 'f', 2).toStdString();
}

} // namespace orva
