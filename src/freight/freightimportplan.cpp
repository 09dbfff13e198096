/*
 * Gives each distinct province, city list and country one area index, so rows that share an area
 * share one plan entry.
 */
#include "freight/freightimportplan.h"

namespace orva {

int FreightImportPlan::Area(const std::string &province, const std::string &byName, const std::string &country,
                            long long existingId)
{
    // The separator keeps "ab"+"c" and "a"+"bc" as different keys.
    const std::string key = province + '\x1f' + byName + '\x1f' + country;
    const auto found = m_areaIndex.find(key);
    if (found != m_areaIndex.end())
        return found->second;
    PlannedArea area;
    area.province = province;
    area.byName = byName;
    area.country = country;
    area.areaId = existingId;
    // An existingId of 0 marks an area to create; later calls with the same values return the
    // first index unchanged.
    area.isNew = existingId == 0;
    areas.push_back(area);
    m_areaIndex.emplace(key, static_cast<int>(areas.size() - 1));
    return static_cast<int>(areas.size() - 1);
}

} // namespace orva
