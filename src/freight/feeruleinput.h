#pragma once

#include "freight/feeperiod.h"
#include "freight/freightproblem.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orva {

// The fields of a fee rule ("资费") as typed.
struct FeeRuleText {
    std::vector<long long> logisticIds; // the chosen companies (valid ones only)
    std::string beginWeight, endWeight;
    std::string weight1, fee, weight2, fee2;
    std::string beginTime, endTime;     // "" or the empty date = no period
};

// The fields of a supplementary rule ("补充策略") as typed.
struct FeeExtraText {
    std::vector<long long> logisticIds;
    std::string beginWeight, endWeight; // stored as Weight1 / Weight2
    std::string fee;
    std::string beginTime, endTime;
};

struct FeeRuleValues {
    double beginWeight = 0, endWeight = 0;
    double weight1 = 0, fee = 0, weight2 = 0, fee2 = 0;
    OptionalFeePeriod period;
};

struct FeeExtraValues {
    double beginWeight = 0, endWeight = 0;
    double fee = 0;
    OptionalFeePeriod period;
};

// Which editor asks: the batch add words the company check its own way.
enum class FeeRuleEditor { Single, BatchAdd };

// The checks of a fee rule in their order; the first failing one is returned (its control is
// the field's object name: cbbLogistic, edtBeginWeight, edtEndWeight, edtWeight1, edtFee,
// edtWeight2, edtFee2, edtBeginTime, edtEndTime).
std::variant<FeeRuleValues, FreightProblem> ValidateFeeRule(const FeeRuleText &text,
                                                            FeeRuleEditor editor = FeeRuleEditor::Single);
// The checks of a supplementary rule in their order (controls cbbLogistic, edtExtraBeginWeight,
// edtExtraEndWeight, edtExtraFee, edtExtraBeginTime, edtExtraEndTime).
std::variant<FeeExtraValues, FreightProblem> ValidateFeeExtra(const FeeExtraText &text,
                                                              FeeRuleEditor editor = FeeRuleEditor::Single);

// The effective period from two typed ends: nullopt value = no period; a problem for a half or
// invalid period. Empty text and the empty date both mean "not given".
std::variant<OptionalFeePeriod, FreightProblem> ParseFeePeriod(const std::string &beginTime,
                                                               const std::string &endTime,
                                                               const std::string &beginControl,
                                                               const std::string &endControl);

// A typed decimal number ("12", "0.5"); nullopt for anything else.
std::optional<double> ParseFeeNumber(const std::string &text);

// "<b> 至 <e>" or "长期有效".
std::string FeePeriodText(const OptionalFeePeriod &period);

} // namespace orva
