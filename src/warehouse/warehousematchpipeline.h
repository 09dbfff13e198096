#pragma once

// How the order pipeline chooses a warehouse from the stored rules, in one place. The preview
// follows these steps and nothing else; the hints of the warehouse matching screen are the
// contract ("*值越大优先级越高", "*存在多个仓库匹配策略规则优先级一致的情况，优先匹配编号小的策略",
// "*匹配规则的例外处理优先级高于仓库的例外处理", "*优先级数值越大越优先",
// "*启用组合条件后需满足所有相同优先级的条件").
//
// 1. Template: the templates in their display order (OrderPos, then WareRuleTmpID); the first one
//    other than "默认模板" whose shop list holds the order's shop — JITX or ordinary alike — is the
//    order's template; otherwise "默认模板"; without that template no rule applies.
// 2. Rules: every rule of the template, whatever its warehouse, by PRI descending, then the
//    smaller BillID first. A disabled rule and a rule whose warehouse is disabled or unknown are
//    skipped. A rule holds when all its conditions hold (ItemType 0, "满足以下所有条件") or any
//    of them (1, "满足以下任一条件"); a rule without conditions never holds. A condition holds
//    when "SELECT <ConditionSql>" (":TradeID" replaced by the order's number) gives a non-zero
//    value; NULL counts as false. A condition whose SQL fails leaves its rule undecided unless
//    the other conditions decide it (a false one under "all", a true one under "any"); an
//    undecided rule is not chosen and the walk goes on. The first rule that holds is chosen;
//    the rules after it are not considered.
// 3. Exceptions of the chosen rule's warehouse: first the rule-level ones of the chosen rule,
//    then the warehouse-level ones of its template and warehouse; within each level by PRI
//    descending, then the smaller RecID. Exceptions with "启用组合条件" of the same level and
//    priority count as one, which applies only when all of them hold. The first that applies
//    changes the warehouse to its "改用仓库"; the stock kinds ("可订购量不足", "可发货量不足")
//    depend on stock the preview cannot see and change nothing here.

#include "warehouse/warehousematchmodel.h"

#include <optional>
#include <string>
#include <vector>

namespace orva::warehousematch {

inline constexpr const char *kDefaultTemplateName = "默认模板";

// The ids of a ShopIDs text ("2,3"); "不限", blanks and anything not a number are ignored.
std::vector<long long> ParseShopIds(const std::string &shopIds);

// Step 1: the index of the order's template in `templates` (given in display order), or none.
std::optional<std::size_t> ChooseTemplate(const std::vector<MatchTemplate> &templates, long long shopId);

// Step 2's order (PRI descending, then BillID ascending) as the rules are read in it.
inline constexpr const char *kRuleOrderBy = "PRI desc, BillID";

// Why a rule is skipped ("" when it is evaluated), and the outcome it is skipped with.
std::string SkipReason(const MatchRule &rule, const std::map<long long, MatchWarehouse> &warehouses,
                       RuleOutcome &outcome);

// Step 2's rule verdict from its conditions' verdicts.
RuleOutcome CombineConditions(int itemType, const std::vector<Verdict> &verdicts);

// Step 3's order within a level: PRI descending, then RecID ascending.
void SortExceptions(std::vector<MatchException> &exceptions);

} // namespace orva::warehousematch
