/*
 * Finds a carrier's code by company name from the carrier table, first by exact short name and
 * then after stripping known suffixes.
 */
#include "freight/carriercode.h"

#include "freight/freightimportsql.h"
#include "orva/dataset.h"

namespace orva {

CarrierCodes CarrierCodes::Load(const FreightSql &sql)
{
    Dataset rows = sql.read("select ShipperCode,ShipperName from g_cfg_kdncarriercode order by ShipperCode,ShipperName");
    std::vector<Entry> entries;
    for (rows.First(); !rows.Eof(); rows.Next())
        entries.emplace_back(rows.FieldByName("ShipperCode").AsString(), rows.FieldByName("ShipperName").AsString());
    return CarrierCodes(std::move(entries));
}

std::string CarrierCodes::Exact(const std::string &name) const
{
    // Entries are in code order, so when two codes share a short name the lower code wins.
    for (const Entry &entry : m_entries) {
        if (entry.second == name)
            return entry.first;
    }
    return std::string();
}

std::string CarrierCodes::CodeByName(const std::string &companyName) const
{
    std::string name = companyName;
    std::string code = Exact(name);
    if (!code.empty())
        return code;
    static const char *const suffixes[] = {"E物流", "物流", "速递", "快运", "快递", "速运"};
    for (const char *suffix : suffixes) {
        const std::string tail(suffix);
        // The "<=" keeps at least one character, so a name that is only a suffix is never cut to
        // empty. Stripping is cumulative: later suffixes are tested against the already shortened
        // name.
        if (name.size() <= tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        name.erase(name.size() - tail.size());
        code = Exact(name);
        if (!code.empty())
            return code;
    }
    return "-1";
}

} // namespace orva
