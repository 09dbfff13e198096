#pragma once

#include <string>
#include <vector>

namespace orva {

// One insured-value rule as the editor holds it: amounts, priority and value as typed, lists as
// ids with the names the operator saw (for the list texts and the log).
struct InsureValueRule
{
    // When the rule applies (RuleActiveStep bits).
    static constexpr int kStepNewOrder = 1; // "新建订单"
    static constexpr int kStepReview = 2;   // "订单审核"
    // What the declared value is (InsureType).
    static constexpr int kPercentOfGoods = 0; // "货款合计"
    static constexpr int kPercentOfAll = 1;   // "合计应收"
    static constexpr int kFixed = 2;          // "固定值"
    // The address rows' useType in g_cfg_addruseinfo.
    static constexpr int kAddressUseType = 1;
    static constexpr int kMaxAddresses = 100;

    long long id = 0; // 0 for a new rule
    std::string ruleName;
    std::string pri;
    std::string remark;
    int activeStep = kStepNewOrder;
    bool blockUp = false;
    std::string lowGoodsTotal, upGoodsTotal;
    std::string lowAllTotal, upAllTotal;
    std::string logisticIds;   // comma-separated
    std::string logisticNames;
    // Ticked destinations: a whole province by its name ("广东省"), one city "<province>/<city>".
    std::vector<std::string> addresses;
    std::string flagIds;       // comma-separated goods flag ids
    std::string flagNames;
    std::string brands;        // comma-separated brand names
    int insureType = kPercentOfGoods;
    std::string insureValue;
};

} // namespace orva
