#pragma once

#include "freight/feeperiod.h"

#include <map>
#include <string>
#include <vector>

namespace orva {

// An area the rows of an import refer to: an existing one (areaId) or one to create.
struct PlannedArea
{
    std::string province; // the tree's spelling; empty for a foreign area
    std::string byName;   // cities joined by ","
    std::string country;
    long long areaId = 0; // 0 until created
    bool isNew = false;
};

// A checked fee row: written as an update of updateRecId (the stored rule with the same area,
// company, range and period) or as a new rule.
struct PlannedFee
{
    int row = 0;
    int area = 0; // index into the plan's areas
    long long logisticId = 0;
    long long beginWeight = 0;
    long long endWeight = 0;
    double weight1 = 0, fee = 0, weight2 = 0, fee2 = 0;
    OptionalFeePeriod period;
    long long updateRecId = 0;
};

// A checked supplementary row.
struct PlannedExtra
{
    int row = 0;
    int area = 0;
    long long logisticId = 0;
    double weight1 = 0, weight2 = 0, fee = 0;
    OptionalFeePeriod period;
};

struct FreightImportPlan
{
    std::vector<PlannedArea> areas;
    std::vector<PlannedFee> fees;
    std::vector<PlannedExtra> extras;

    // The index of the area with these values, added when new.
    int Area(const std::string &province, const std::string &byName, const std::string &country, long long existingId);

private:
    std::map<std::string, int> m_areaIndex;
};

} // namespace orva
