#pragma once

#include <array>
#include <string>
#include <vector>

namespace orva {

// One value row of a condition (g_cfg_new_warehouserule_conditiondetail): Param1 … Param7,
// empty when unused.
struct TWarehouseMatchConditionDetail
{
    std::array<std::string, 7> Param;
    std::string &Param1() { return Param[0]; }
    const std::string &Param1() const { return Param[0]; }
    bool operator==(const TWarehouseMatchConditionDetail &) const = default;
};

// A condition kind of the catalogue (g_cfg_new_warehouserule_condition_info).
struct TWarehouseMatchConditionTypeInfo
{
    int ConditionType = -1;
    std::string ConditionName;
    std::string ParamSql;
    bool InUse = false;
};

// One condition as stored (g_cfg_new_warehouserule_condition) with its value rows.
struct TWarehouseMatchConditionInfo
{
    long long RecID = 0; // the stored row, 0 for a new condition
    int ConditionType = -1;
    std::string ConditionSql;
    std::string ConditionKey;
    std::string ConditionText;
    int bOnly = -1;
    std::string Summary;
    std::vector<TWarehouseMatchConditionDetail> Details;
};

} // namespace orva
