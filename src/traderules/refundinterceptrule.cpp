/*
 * Checks and describes refund auto-intercept strategies as the edit form holds them. Amounts and
 * priorities stay as typed strings in RefundInterceptRule. ParseAmount, ParsePriority and
 * AmountText turn them into numbers and back into one canonical text, and the checks and the
 * change log compare or print that text rather than the raw input. ValidateRefundInterceptRule
 * stops at the first failing check and names its control. RefundInterceptChangeLog compares two
 * versions field by field, treating id lists as sets and amounts by value, so reordering a list or
 * retyping "10.0" as "10" logs nothing.
 */
#include "traderules/refundinterceptrule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace orva {

namespace {

std::string Trimmed(const std::string &text)
{
    // Only space, tab, CR and LF count as blank; an empty or all-blank text gives an empty string,
    // and " 12 " gives "12".
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Joined(const std::vector<std::string> &items)
{
    std::string text;
    // The full-width separator goes only between items, so one item gives itself and no items give
    // an empty string, which OrEmptyWord then replaces with its placeholder.
    for (const std::string &item : items)
        text += (text.empty() ? "" : "；") + item;
    return text;
}

std::string OrEmptyWord(const std::string &text) { return text.empty() ? std::string("空") : text; }

// Order and duplicates are dropped, so {3,1,1} and {1,3} compare equal in the change log.
template <typename T> std::set<T> AsSet(const std::vector<T> &items) { return std::set<T>(items.begin(), items.end()); }

// What the refund amount condition amounts to: nothing while it is off, else its form and values.
std::string MoneyCondition(const RefundInterceptRule &rule)
{
    if (!rule.refundMoney)
        return std::string();
    // A parsable amount is normalised through AmountText, so "5.50" and "5.5" give the same key;
    // unparsable text is kept trimmed, so a change to it still shows.
    const auto amount = [](const std::string &text) {
        const auto value = ParseAmount(text);
        return value ? AmountText(*value) : Trimmed(text);
    };
    // The leading "0|" or "1|" keeps a range and a formula from ever giving the same key. The
    // unused form's fields are left out, so editing only them changes nothing.
    if (rule.refundMoneyType == kRefundMoneyRange)
        return "0|" + amount(rule.lowMoney) + "|" + amount(rule.upperMoney);
    return "1|" + rule.ruleSymbol + "|" + rule.operateSymbol + "|" + amount(rule.ruleMoney);
}

bool OneOf(const std::string &value, std::initializer_list<const char *> choices)
{
    return std::any_of(choices.begin(), choices.end(), [&](const char *choice) { return value == choice; });
}

} // namespace

// Accepts an optional sign, any digits and at most one point anywhere, so "-.5" and "3." pass
// while "1e3", "1,000" and a lone "-" fail. strtod runs only on text that passed this shape check,
// and a digit string too long for a double, which becomes infinity, is refused.
std::optional<double> ParseAmount(const std::string &text)
{
    const std::string value = Trimmed(text);
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < value.size(); ++i) {
        if (IsDigit(value[i]))
            ++digits;
        else if (value[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    const double parsed = std::strtod(value.c_str(), nullptr);
    if (!std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

std::string AmountText(double value)
{
    char buffer[64];
    // Four decimals are printed, then the trailing zeros and a bare point are removed: 0.1 gives
    // "0.1000" and then "0.1"; 10 gives "10.0000", then "10.", then "10". Finer fractions are
    // rounded to four places.
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative value prints as "-0.0000", which trimming turns into "-0", so that case is
    // mapped to "0".
    return text == "-0" ? std::string("0") : text;
}

std::optional<long long> ParsePriority(const std::string &text)
{
    const std::string value = Trimmed(text);
    long long parsed = 0;
    // from_chars takes an optional minus but no plus, and the whole trimmed text must be used. So
    // " 12 " gives 12, while "1.5", "+3" and "12a" give nullopt, and so does a value beyond long
    // long.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return parsed;
}

std::string RefundFormulaText(const RefundInterceptRule &rule)
{
    // Uses the same normalised amount as the change-log key, so ">", "*" and "0.10" give a formula
    // ending in "* 0.1".
    const auto value = ParseAmount(rule.ruleMoney);
    return "应退金额 " + rule.ruleSymbol + " 原订单应收合计 " + rule.operateSymbol + " " +
           (value ? AmountText(*value) : Trimmed(rule.ruleMoney));
}

std::optional<RefundInterceptProblem> ValidateRefundInterceptRule(const RefundInterceptRule &rule,
                                                                  const std::function<bool(const std::string &)> &nameTaken)
{
    // Checks run in the form's order: name, priority, logistics, amount condition, then the
    // actions. Only the first failure is reported, so fixing one can reveal the next. An empty
    // nameTaken skips the uniqueness check.
    const std::string name = Trimmed(rule.ruleName);
    if (name.empty())
        return RefundInterceptProblem{"策略名称不能为空！", "edtRuleName"};
    if (nameTaken && nameTaken(name))
        return RefundInterceptProblem{"策略名称已存在！", "edtRuleName"};
    // The priority box takes digits only: anything else is no priority at all.
    if (!ParsePriority(rule.pri))
        return RefundInterceptProblem{"优先级不能为空！", "edtPri"};
    if (rule.logisticIds.empty())
        return RefundInterceptProblem{"物流方式不能为空！", "cbbLogistic"};
    // Only the chosen form of the amount condition is checked; the other form's fields may hold
    // anything. Emptiness is tested before parsing, so a blank box and a malformed box get
    // different messages, and a low bound equal to the upper bound is allowed.
    if (rule.refundMoney && rule.refundMoneyType == kRefundMoneyRange) {
        if (Trimmed(rule.lowMoney).empty())
            return RefundInterceptProblem{"应退金额 - 固定区间范围不能为空！", "edtLowMoney"};
        if (Trimmed(rule.upperMoney).empty())
            return RefundInterceptProblem{"应退金额 - 固定区间范围不能为空！", "edtUpperMoney"};
        const auto low = ParseAmount(rule.lowMoney);
        const auto up = ParseAmount(rule.upperMoney);
        if (!low)
            return RefundInterceptProblem{"应退金额 - 固定区间范围不正确！", "edtLowMoney"};
        if (!up || *low > *up)
            return RefundInterceptProblem{"应退金额 - 固定区间范围不正确！", "edtUpperMoney"};
    } else if (rule.refundMoney) {
        if (Trimmed(rule.ruleMoney).empty())
            return RefundInterceptProblem{"应退金额 - 计算公式不能为空！", "edtRuleMoney"};
        const auto amount = ParseAmount(rule.ruleMoney);
        // Dividing the order total by zero gives no amount to compare with.
        if (!amount || (rule.operateSymbol == "/" && *amount == 0) || !OneOf(rule.ruleSymbol, {"<", ">", "="}) ||
            !OneOf(rule.operateSymbol, {"+", "-", "*", "/"}))
            return RefundInterceptProblem{"应退金额 - 计算公式不正确！", "edtRuleMoney"};
    }
    // At least one action is required, and each chosen action then needs its own setting; for
    // example, addFlag with flagId 0 is refused.
    if (!rule.autoIntercept && !rule.addFlag)
        return RefundInterceptProblem{"拦截处理中至少勾选:“自动发起物流拦截”和“订单自动标记”的其中一项！", "chkAutoIntercept"};
    if (rule.addFlag && rule.flagId == 0)
        return RefundInterceptProblem{"订单自动标记不能为空！", "cbbFlag"};
    if (rule.autoIntercept && Trimmed(rule.interceptType).empty())
        return RefundInterceptProblem{"自动发起物流拦截必须选择：“拦截类型”！", "cbbInterceptType"};
    return std::nullopt;
}

std::vector<std::string> RefundInterceptChangeLog(const RefundInterceptRule &before, const RefundInterceptRule &after)
{
    // Each item compares normalised forms, so cosmetic edits log nothing: names and types trimmed,
    // priorities parsed ("007" equals "7"), id lists as sets. List lines print the names held in
    // after, not the ids.
    std::vector<std::string> lines;
    const auto toggle = [&](bool was, bool now, const char *on, const char *off) {
        if (was != now)
            lines.emplace_back(now ? on : off);
    };
    const std::string name = Trimmed(after.ruleName);
    if (Trimmed(before.ruleName) != name)
        lines.push_back("修改策略名称为：" + OrEmptyWord(name));
    // Two unparsable priorities both give nullopt and count as unchanged.
    if (ParsePriority(before.pri) != ParsePriority(after.pri))
        lines.push_back("修改优先级为：" + OrEmptyWord(Trimmed(after.pri)));
    toggle(before.blockUp, after.blockUp, "停用策略", "启用策略");
    if (before.remark != after.remark)
        lines.push_back("修改备注为：" + OrEmptyWord(after.remark));
    if (AsSet(before.logisticIds) != AsSet(after.logisticIds))
        lines.push_back("修改物流方式为：" + OrEmptyWord(Joined(after.logisticNames)));
    if (AsSet(before.refundStatus) != AsSet(after.refundStatus))
        lines.push_back("修改退货状态为：" + OrEmptyWord(Joined(after.refundStatusNames)));
    if (AsSet(before.warehouseIds) != AsSet(after.warehouseIds))
        lines.push_back("修改订单仓库为：" + OrEmptyWord(Joined(after.warehouseNames)));
    if (AsSet(before.shopIds) != AsSet(after.shopIds))
        lines.push_back("修改订单店铺为：" + OrEmptyWord(Joined(after.shopNames)));
    toggle(before.refundMoney, after.refundMoney, "开启应退金额计算匹配", "关闭应退金额计算匹配");
    // Amount values are logged only while the condition is on. Turning it off logs just the toggle
    // line; turning it on also logs the values, since the key of a condition that is off is empty.
    if (after.refundMoney && MoneyCondition(before) != MoneyCondition(after)) {
        if (after.refundMoneyType == kRefundMoneyRange) {
            const auto low = ParseAmount(after.lowMoney);
            const auto up = ParseAmount(after.upperMoney);
            lines.push_back("修改应退金额的固定区间为：" + (low ? AmountText(*low) : Trimmed(after.lowMoney)) + " - " +
                            (up ? AmountText(*up) : Trimmed(after.upperMoney)));
        } else {
            lines.push_back("修改应退金额计算公式为：" + RefundFormulaText(after));
        }
    }
    toggle(before.autoIntercept, after.autoIntercept, "开启自动发起物流拦截", "关闭自动发起物流拦截");
    toggle(before.addFlag, after.addFlag, "开启订单自动标记", "关闭订单自动标记");
    // flagId is compared even while addFlag is off, and 0 prints as the empty placeholder whatever
    // flagName holds.
    if (before.flagId != after.flagId)
        lines.push_back("修改订单自动标记为：" + OrEmptyWord(after.flagId == 0 ? std::string() : after.flagName));
    if (Trimmed(before.interceptType) != Trimmed(after.interceptType))
        lines.push_back("修改拦截类型为：" + OrEmptyWord(Trimmed(after.interceptType).empty() ? std::string()
                                                                                            : after.interceptTypeName));
    if (Trimmed(before.interceptReason) != Trimmed(after.interceptReason))
        lines.push_back("修改拦截原因为：" + OrEmptyWord(Trimmed(after.interceptReason)));
    toggle(before.mergeAllRefund, after.mergeAllRefund, "开启订单全部退款才发起拦截", "关闭订单全部退款才发起拦截");
    return lines;
}

} // namespace orva
