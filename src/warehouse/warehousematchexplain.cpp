/*
 * Turns the results of judging a rule into one-line explanation texts for its conditions, the
 * rule, its exceptions and the goods deliveries. ExplainCondition renders each condition according
 * to its type. It gathers the rule's values from the detail rows and the order's values from its
 * lines, both deduplicated in first-seen order, and joins them with a symbol chosen by the verdict
 * and bOnly. ExplainRule only joins the explanations already stored in each ConditionVerdict. Ids
 * are shown through the NameBook maps and fall back to the number itself.
 */
#include "warehouse/warehousematchexplain.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orva::warehousematch {

namespace {

std::string Lookup(const std::map<long long, std::string> &names, long long id)
{
    const auto found = names.find(id);
    // An empty name also falls back to the id, so no blank appears in the text.
    return found != names.end() && !found->second.empty() ? found->second : std::to_string(id);
}

long long ToId(const std::string &text)
{
    try {
        // Empty, non-numeric or out-of-range text gives 0 instead of throwing; std::stoll reads
        // leading digits, so "12abc" gives 12.
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception &) {
        return 0;
    }
}

void AddUnique(std::vector<std::string> &values, const std::string &value)
{
    // Empty values are dropped, so a line without a brand or tag adds nothing.
    if (!value.empty() && std::find(values.begin(), values.end(), value) == values.end())
        values.push_back(value);
}

std::string Join(const std::vector<std::string> &values, const char *separator)
{
    std::string out;
    for (const std::string &value : values) {
        if (!out.empty())
            out += separator;
        out += value;
    }
    return out;
}

std::string Set(const std::vector<std::string> &values)
{
    return "{" + Join(values, ", ") + "}";
}

// The order's side: one value as it is, several as a set, none as "（无）".
std::string OrderSide(const std::vector<std::string> &values)
{
    if (values.empty())
        return "（无）";
    return values.size() == 1 ? values.front() : Set(values);
}

std::string KindName(const MatchCondition &c)
{
    if (!c.kindName.empty())
        return c.kindName;
    return "条件" + std::to_string(c.type);
}

std::string AddressValue(const ConditionParams &row, const NameBook &names)
{
    // Params 1–4 are joined with "-". Only when all of them are empty is param 0 shown, through
    // the country name map or as it stands.
    std::vector<std::string> parts;
    for (int p = 1; p < 5; ++p)
        if (!row[p].empty())
            parts.push_back(row[p]);
    if (!parts.empty())
        return Join(parts, "-");
    const auto country = names.countryName.find(row[0]);
    return country != names.countryName.end() ? country->second : row[0];
}

std::string OrderAddress(const MatchCondition &c, const OrderFacts &order, const NameBook &names)
{
    // depth is the highest filled param index over all detail rows. A row filled up to param 2
    // gives depth 2, so the order's province and city are shown, matching the rule's level.
    int depth = 0;
    for (const ConditionParams &row : c.details)
        for (int p = 4; p >= 0; --p)
            if (!row[p].empty()) {
                depth = std::max(depth, p);
                break;
            }
    if (depth == 0) {
        const auto country = names.countryName.find(order.country);
        return country != names.countryName.end() ? country->second : order.country;
    }
    // Order part p corresponds to detail param p+1, which is why the loop runs below depth.
    const std::string parts[4] = {order.province, order.city, order.town, order.street};
    std::vector<std::string> shown;
    for (int p = 0; p < depth; ++p)
        if (!parts[p].empty())
            shown.push_back(parts[p]);
    return Join(shown, "-");
}

std::string Comparison(const ConditionParams &row, const char *unit)
{
    // Params 0 and 1 form the first bound, and params 2 and 3 a second one when param 2 is set.
    // For example, {">=", "100", "<=", "500"} with unit g gives ">= 100g 且 <= 500g".
    std::string text = row[0] + " " + row[1] + unit;
    if (!row[2].empty())
        text += " 且 " + row[2] + " " + row[3] + unit;
    return text;
}

std::string Membership(const std::string &kind, bool only, Verdict verdict, const std::string &order,
                       const std::vector<std::string> &rule)
{
    const bool holds = verdict == Verdict::True;
    // bOnly chooses the subset symbols over the element symbols, and any verdict other than True
    // gives the negated one.
    const char *symbol = only ? (holds ? "⊆" : "⊄") : (holds ? "∈" : "∉");
    return kind + " " + order + " " + symbol + " " + Set(rule);
}

} // namespace

std::string FormatNumber(double value)
{
    char buffer[64];
    // The number is printed with four decimals and then trimmed: 2.5 gives "2.5000" and then
    // "2.5"; 3 gives "3.", then "3"; -0.00001 gives "-0", which is returned as "0".
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string GoodsText(const GoodsKey &goods, const NameBook &names)
{
    // Combination goods are shown by their number alone, without a specification.
    if (goods.bFit == 1)
        return Lookup(names.fitNo, goods.goodsId);
    std::string text = Lookup(names.goodsNo, goods.goodsId);
    if (goods.specId < 0)
        text += "（不限规格）";
    else if (goods.specId > 0)
        text += "（" + Lookup(names.specName, goods.specId) + "）";
    return text;
}

std::string DestinationText(const OrderFacts &order)
{
    std::vector<std::string> parts;
    // Empty parts are skipped, and the country is never included.
    for (const std::string *part : {&order.province, &order.city, &order.town, &order.street})
        if (!part->empty())
            parts.push_back(*part);
    return Join(parts, "-");
}

std::string ExplainCondition(const MatchCondition &c, const ConditionVerdict &verdict, const OrderFacts &order,
                             const NameBook &names)
{
    const std::string kind = KindName(c) + (c.bOnly == 1 ? "（仅包含）" : "");
    // An error verdict is explained before any type-specific text, because the comparison has no
    // meaning then.
    if (verdict.verdict == Verdict::Error)
        return kind + " 出错：" + verdict.error;
    const bool only = c.bOnly == 1;
    std::vector<std::string> rule;
    std::vector<std::string> mine;
    switch (c.type) {
    case 0:
    case 9:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, AddressValue(row, names));
        // Address kinds 0 and 9 always use the element symbols, even with bOnly set.
        return Membership(kind, false, verdict.verdict, OrderAddress(c, order, names), rule);
    case 1: {
        for (const ConditionParams &row : c.details)
            AddUnique(rule, GoodsText({ToId(row[0]), row[1] == "-1" ? -1 : ToId(row[1]), static_cast<int>(ToId(row[2]))}, names));
        for (const OrderLine &line : order.lines)
            AddUnique(mine, GoodsText(line.goods, names));
        return Membership(kind, only, verdict.verdict, OrderSide(mine), rule);
    }
    case 2:
    case 3: {
        // Type 3 sums the line weights in grams and type 2 the sell counts; only the first detail
        // row gives the bound.
        const bool weight = c.type == 3;
        double total = 0;
        for (const OrderLine &line : order.lines)
            total += weight ? line.weight : line.sellCount;
        const char *unit = weight ? "g" : "";
        const std::string value = FormatNumber(total) + unit;
        const std::string bound = c.details.empty() ? std::string() : Comparison(c.details.front(), unit);
        if (verdict.verdict == Verdict::True)
            return kind + " " + value + " " + bound;
        return kind + " " + value + "，不满足 " + bound;
    }
    case 4:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, row[1] == "1" ? Lookup(names.fitClassName, ToId(row[0])) : Lookup(names.className, ToId(row[0])));
        for (const OrderLine &line : order.lines)
            AddUnique(mine, line.goods.bFit == 1 ? Lookup(names.fitClassName, line.classId) : Lookup(names.className, line.classId));
        return Membership(kind, only, verdict.verdict, OrderSide(mine), rule);
    case 5:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, row[0]);
        for (const OrderLine &line : order.lines)
            AddUnique(mine, line.brand);
        return Membership(kind, only, verdict.verdict, OrderSide(mine), rule);
    case 6:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, Lookup(names.flagName, ToId(row[0])));
        for (const OrderLine &line : order.lines)
            if (line.flagId != 0)
                AddUnique(mine, Lookup(names.flagName, line.flagId));
        return Membership(kind, only, verdict.verdict, OrderSide(mine), rule);
    case 7:
    case 10:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, Lookup(names.shopName, ToId(row[0])));
        // Shop kinds 7 and 10 compare the order's single shop and always use the element symbols.
        return Membership(kind, false, verdict.verdict, Lookup(names.shopName, order.shopId), rule);
    case 8:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, row[0]);
        for (const OrderLine &line : order.lines)
            AddUnique(mine, line.platSpec);
        // Type 8 puts a word between the order's specifications and the rule's set instead of a
        // set symbol.
        return kind + " " + OrderSide(mine) + (verdict.verdict == Verdict::True ? " 含 " : " 不含 ") + Set(rule);
    case 11:
        for (const ConditionParams &row : c.details)
            AddUnique(rule, row[0]);
        for (const std::string &tag : order.tags)
            AddUnique(mine, tag);
        return Membership(kind, only, verdict.verdict, OrderSide(mine), rule);
    default:
        // Unknown types fall back to the condition's stored text.
        return kind + (verdict.verdict == Verdict::True ? " 成立：" : " 不成立：") + c.text;
    }
}

std::string OutcomeText(RuleOutcome outcome)
{
    switch (outcome) {
    case RuleOutcome::Chosen: return "满足";
    case RuleOutcome::NotSatisfied: return "不满足";
    case RuleOutcome::Failed: return "无法判定";
    case RuleOutcome::SkippedRule:
    case RuleOutcome::SkippedWarehouse: return "跳过";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::string ExplainRule(const RuleVerdict &rule)
{
    std::string text = "规则「" + rule.name + "」（优先级 " + std::to_string(rule.priority) + "）：" + OutcomeText(rule.outcome);
    // Skipped rules show only the reason for skipping, not their conditions.
    if (rule.outcome == RuleOutcome::SkippedRule || rule.outcome == RuleOutcome::SkippedWarehouse)
        return text + " — " + rule.skipReason;
    if (rule.conditions.empty())
        return text + " — 没有匹配条件";
    std::vector<std::string> parts;
    for (const ConditionVerdict &c : rule.conditions)
        parts.push_back(c.explanation);
    return text + " — " + Join(parts, "；");
}

std::string ExplainException(const ExceptionFinding &f)
{
    std::string text = std::string(f.ruleLevel ? "规则例外" : "仓库例外") + "「" + f.hint + "」（优先级 " + std::to_string(f.priority)
                       + (f.group ? "，组合条件" : "") + "）：";
    switch (f.effect) {
    case ExceptionEffect::Applies: return text + "适用，改用仓库「" + f.newWarehouseName + "」";
    case ExceptionEffect::DoesNotApply: return text + "不适用";
    case ExceptionEffect::DependsOnStock: return text + "取决于库存，不足时改用仓库「" + f.newWarehouseName + "」";
    // Outranked means the exception held but a unit before it had already changed the warehouse.
    case ExceptionEffect::Outranked: return text + "满足，但更优先的例外已改用仓库";
    }
    return text;
}

std::string ExplainDelivery(const DeliveryFinding &f, const OrderFacts &order)
{
    // The destination text omits the country, matching DestinationText.
    return "货品例外配送：仓库「" + f.warehouseName + "」的 " + f.goodsText + " 只配送至 " + f.addrDesc + "；订单收货地 "
           + DestinationText(order) + (f.destinationListed ? " 在其中" : " 不在其中");
}

} // namespace orva::warehousematch
