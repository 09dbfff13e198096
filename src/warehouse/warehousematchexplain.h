#pragma once

// The explanation texts of a warehouse match preview: one line per rule considered, each
// condition with the rule's values (from the condition's stored value rows) and the order's
// values (from the order's rows) side by side, never read back from the SQL text.

#include "warehouse/warehousematchmodel.h"

#include <string>

namespace orva::warehousematch {

// A number without trailing zeros ("12.5", "3").
std::string FormatNumber(double value);

// The goods text: number, then the specification name in "（" "）" for a single goods item with a
// specification ("（不限规格）" for -1), the combination's number alone for a combination.
std::string GoodsText(const GoodsKey &goods, const NameBook &names);

// The order's destination ("浙江省-杭州市-西湖区-西溪街道", empty parts left out).
std::string DestinationText(const OrderFacts &order);

// One condition, e.g. "收货区域 浙江省 ∈ {浙江省, 江苏省}" or "货品重量 1200g，不满足 > 3000g".
std::string ExplainCondition(const MatchCondition &condition, const ConditionVerdict &verdict, const OrderFacts &order,
                             const NameBook &names);

// The outcome word of a rule ("满足", "不满足", "无法判定", "跳过").
std::string OutcomeText(RuleOutcome outcome);

// One rule, e.g. "规则「华东大件」（优先级 10）：满足 — 收货区域 浙江省 ∈ {浙江省, 江苏省}；货品重量 12500g > 10000g".
std::string ExplainRule(const RuleVerdict &rule);

std::string ExplainException(const ExceptionFinding &finding);
std::string ExplainDelivery(const DeliveryFinding &finding, const OrderFacts &order);

} // namespace orva::warehousematch
