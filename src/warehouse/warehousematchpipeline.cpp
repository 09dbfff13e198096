/*
 * Carries out the pipeline's steps that need no database, working only on the values passed in: it
 * parses shop lists, picks the template for a shop, tests whether a rule is skipped, combines
 * condition verdicts into a rule outcome, and sorts exceptions. The preview reads the data and
 * calls these in its own order.
 */
#include "warehouse/warehousematchpipeline.h"

#include <algorithm>

namespace orva::warehousematch {

// Splits on commas and trims only spaces. A part is kept only when it is all digits and at most 18
// long, which keeps stoll in range; e.g. " 2, x,3" gives {2, 3}, while "-1" or "不限" give nothing.
std::vector<long long> ParseShopIds(const std::string &shopIds)
{
    std::vector<long long> ids;
    std::string part;
    const auto flush = [&] {
        const auto first = part.find_first_not_of(' ');
        const auto last = part.find_last_not_of(' ');
        if (first != std::string::npos) {
            const std::string digits = part.substr(first, last - first + 1);
            if (digits.size() <= 18 && digits.find_first_not_of("0123456789") == std::string::npos)
                ids.push_back(std::stoll(digits));
        }
        part.clear();
    };
    for (const char c : shopIds) {
        if (c == ',')
            flush();
        else
            part += c;
    }
    flush();
    return ids;
}

// Only the first default template is remembered. A later template that lists the shop still wins
// over it, because a listing template returns at once. With neither, the result is none.
std::optional<std::size_t> ChooseTemplate(const std::vector<MatchTemplate> &templates, long long shopId)
{
    std::optional<std::size_t> fallback;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const MatchTemplate &t = templates[i];
        if (t.name == kDefaultTemplateName) {
            if (!fallback)
                fallback = i;
            continue;
        }
        if (std::find(t.shops.begin(), t.shops.end(), shopId) != t.shops.end())
            return i;
    }
    return fallback;
}

// The checks run in order, so a disabled rule reports SkippedRule even when its warehouse is also
// missing. outcome is written only when skipping, so callers preset it.
std::string SkipReason(const MatchRule &rule, const std::map<long long, MatchWarehouse> &warehouses,
                       RuleOutcome &outcome)
{
    if (rule.blockedUp) {
        outcome = RuleOutcome::SkippedRule;
        return "规则已停用";
    }
    const auto found = warehouses.find(rule.warehouseId);
    if (found == warehouses.end()) {
        outcome = RuleOutcome::SkippedWarehouse;
        return "仓库不存在（" + std::to_string(rule.warehouseId) + "）";
    }
    if (found->second.blockedUp) {
        outcome = RuleOutcome::SkippedWarehouse;
        return "仓库「" + found->second.name + "」已停用";
    }
    return {};
}

// Verdicts are read in order and the first deciding one returns. Under itemType 1, {Error, True}
// gives Chosen. Under any other itemType (treated as "all"), {True, Error} gives Failed and
// {Error, False} gives NotSatisfied.
RuleOutcome CombineConditions(int itemType, const std::vector<Verdict> &verdicts)
{
    if (verdicts.empty())
        return RuleOutcome::NotSatisfied;
    const bool any = itemType == 1;
    bool failed = false;
    for (const Verdict v : verdicts) {
        if (v == Verdict::Error)
            failed = true;
        else if (any && v == Verdict::True)
            return RuleOutcome::Chosen;
        else if (!any && v == Verdict::False)
            return RuleOutcome::NotSatisfied;
    }
    if (failed)
        return RuleOutcome::Failed;
    return any ? RuleOutcome::NotSatisfied : RuleOutcome::Chosen;
}

// stable_sort keeps entries that tie on both keys in input order; e.g. (PRI 5, rec 9), (5, 3), (8,
// 7) sorts to (8, 7), (5, 3), (5, 9).
void SortExceptions(std::vector<MatchException> &exceptions)
{
    std::stable_sort(exceptions.begin(), exceptions.end(), [](const MatchException &a, const MatchException &b) {
        if (a.priority != b.priority)
            return a.priority > b.priority;
        return a.recId < b.recId;
    });
}

} // namespace orva::warehousematch
