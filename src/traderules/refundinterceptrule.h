#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The two forms of the refund amount condition, as stored in RefundMoneyType.
constexpr int kRefundMoneyRange = 0;   // "固定区间范围：" low - up
constexpr int kRefundMoneyFormula = 1; // refund amount <cmp> "原订单应收合计" <op> amount

// One refund auto-intercept strategy as the edit form shows it: numbers as typed, the chosen list
// items by id (or dictionary key) with the names shown beside them, which the change log prints.
struct RefundInterceptRule
{
    long long recId = 0; // 0 for a new strategy
    std::string ruleName;
    std::string pri = "0";
    bool blockUp = false;
    std::string remark;

    std::vector<long long> logisticIds;
    std::vector<std::string> logisticNames;
    std::vector<std::string> refundStatus; // Service_ReturnStatus keys
    std::vector<std::string> refundStatusNames;
    std::vector<long long> warehouseIds;
    std::vector<std::string> warehouseNames;
    std::vector<long long> shopIds;
    std::vector<std::string> shopNames;

    bool refundMoney = false;
    int refundMoneyType = kRefundMoneyRange;
    std::string lowMoney;
    std::string upperMoney;
    std::string ruleSymbol = ">";
    std::string operateSymbol = "*";
    std::string ruleMoney;

    bool autoIntercept = false;
    std::string interceptType; // RefundIntercept_Type key
    std::string interceptTypeName;
    std::string interceptReason;
    bool addFlag = false;
    long long flagId = 0;
    std::string flagName;
    bool mergeAllRefund = false;
};

// A refused save: the message and the object name of the control it concerns.
struct RefundInterceptProblem
{
    std::string message;
    std::string control;
};

// The save checks in their order; the first failing one is returned. nameTaken tells whether
// another strategy already bears the (trimmed) name.
std::optional<RefundInterceptProblem> ValidateRefundInterceptRule(const RefundInterceptRule &rule,
                                                                  const std::function<bool(const std::string &)> &nameTaken);

// A typed amount: digits with an optional sign and decimal point. nullopt for anything else.
std::optional<double> ParseAmount(const std::string &text);
// The amount as SQL number and log text: no exponent, no trailing zeros ("10", "0.1").
std::string AmountText(double value);
// A typed priority (an integer); nullopt for anything else.
std::optional<long long> ParsePriority(const std::string &text);

// "应退金额 > 原订单应收合计 * 0.1"
std::string RefundFormulaText(const RefundInterceptRule &rule);

// The log lines of a modification, one per changed item in the form's order; an empty new value
// is written "空", list values are joined by "；".
std::vector<std::string> RefundInterceptChangeLog(const RefundInterceptRule &before, const RefundInterceptRule &after);

} // namespace orva
