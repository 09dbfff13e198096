#pragma once

#include <string>

namespace orva {

// The query kinds of the rule search, in the order of the kind box.
enum class WarehouseRuleSearchKind {
    Country,  // "按国家/地区查询"
    Province, // "按州省查询"
    City,     // "按区市查询"
    District, // "按区县查询"
    Street,   // "按街道查询"
    GoodsNo,  // "按货品编号查询"
    Any,      // "模糊查询"
};

// The clause (" and …") the rule list query of `a` (g_cfg_new_warehouserule) gets for a search:
// rules with an address condition whose country name or area level holds the keyword, or with a
// goods condition whose goods item or combination has a number holding it.
std::string WarehouseRuleSearchClause(WarehouseRuleSearchKind kind, const std::string &keyword);

// The query kinds of the log search, in the order of the kind box.
enum class WarehouseLogSearchKind {
    Operator, // "按操作员查询"
    Event,    // "按事件查询"
    Any,      // "模糊查询"
    All,      // "显示全部"
};

// The condition of the log query for a search ("1 = 1" for every entry).
std::string WarehouseLogSearchCondition(WarehouseLogSearchKind kind, const std::string &keyword);

} // namespace orva
