#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orva {

struct FreightSql;

// The carrier codes of the price-comparison service by short name (g_cfg_kdncarriercode).
class CarrierCodes
{
public:
    using Entry = std::pair<std::string, std::string>; // code, short name

    explicit CarrierCodes(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
    static CarrierCodes Load(const FreightSql &sql);

    // The code of a company name: the name itself against every short name, then again after each
    // of the suffixes "E物流", "物流", "速递", "快运", "快递", "速运" is taken off its end in turn
    // ("E物流" before "物流", or "京东E物流" would be left as "京东E"). "-1" when nothing matches.
    std::string CodeByName(const std::string &companyName) const;

private:
    std::string Exact(const std::string &name) const;
    std::vector<Entry> m_entries;
};

} // namespace orva
