/*
 * Turns the typed fields of a fee rule or a supplementary rule into numbers and an optional
 * period. Checking stops at the first failure, which returns a FreightProblem naming the message
 * and the control to focus. ValidateFeeRule and ValidateFeeExtra run their checks in a fixed
 * order: company, weight range, the fee and weight numbers, then the period. The Check helpers
 * write the parsed value to their out-parameter only when the check passes. ParseFeeNumber and
 * ParseFeePeriod do the parsing for these checks and can also be called on their own.
 */
#include "freight/feeruleinput.h"

#include "orva/datetime.h"

#include <boost/regex.hpp>

#include <cstdlib>

namespace orva {

namespace {

// An all-blank text gives an empty string, which callers treat as "not typed".
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// One number field: "请输入<label>！", "<label>必须为数字！", then the sign check.
std::optional<FreightProblem> CheckNumber(const std::string &text, const std::string &label, bool positive,
                                          const std::string &control, double &value)
{
    const std::string typed = Trimmed(text);
    if (typed.empty())
        return FreightProblem{"请输入" + label + "！", control};
    const auto number = ParseFeeNumber(typed);
    if (!number)
        return FreightProblem{label + "必须为数字！", control};
    // When positive is set, the value must be above 0; otherwise 0 is allowed. For example, "0"
    // passes for 首重 but fails for 结束重量, which is checked with positive set.
    if (positive ? *number <= 0 : *number < 0)
        return FreightProblem{label + (positive ? "必须为大于0的数值！" : "必须为大于等于0的数值！"), control};
    value = *number;
    return std::nullopt;
}

// Only emptiness is checked here; the ids are taken as already valid. The batch add gets its own
// wording, and both messages focus cbbLogistic.
std::optional<FreightProblem> CheckCompany(const std::vector<long long> &ids, FeeRuleEditor editor)
{
    if (!ids.empty())
        return std::nullopt;
    return FreightProblem{editor == FeeRuleEditor::BatchAdd ? "货运方式为空或无效，请重新选择！" : "请选择有效的货运方式！",
                          "cbbLogistic"};
}

// The start may be 0, the end must be above 0, and the start must be strictly below the end. For
// example, 0 and 1000 pass, while 1000 and 1000 fail with the focus on the start field.
std::optional<FreightProblem> CheckRange(const std::string &begin, const std::string &end, const std::string &beginControl,
                                         const std::string &endControl, double &beginValue, double &endValue)
{
    if (auto problem = CheckNumber(begin, "起始重量", false, beginControl, beginValue))
        return problem;
    if (auto problem = CheckNumber(end, "结束重量", true, endControl, endValue))
        return problem;
    if (!(beginValue < endValue))
        return FreightProblem{"起始重量需小于结束重量，请重新输入！", beginControl};
    return std::nullopt;
}

} // namespace

// The pattern accepts an optional sign, then either digits with an optional fraction or a fraction
// with a leading dot: "12", "5.", ".5", "-3". It refuses "1e3", "1,000" and "". Because the whole
// text matched, strtod converts all of it. A minus sign is allowed here; the callers check the
// sign.
std::optional<double> ParseFeeNumber(const std::string &text)
{
    // The function-local static compiles the pattern once, on the first call.
    static const boost::regex decimal(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)");
    const std::string typed = Trimmed(text);
    if (!boost::regex_match(typed, decimal))
        return std::nullopt;
    return std::strtod(typed.c_str(), nullptr);
}

std::variant<OptionalFeePeriod, FreightProblem> ParseFeePeriod(const std::string &beginTime, const std::string &endTime,
                                                               const std::string &beginControl,
                                                               const std::string &endControl)
{
    // The lambda returns nullopt for unparseable text and an empty DateTime for blank text. It
    // sets given only when a date other than the empty date was parsed, so a typed empty date
    // counts as not given.
    const auto read = [](const std::string &text, bool &given) -> std::optional<DateTime> {
        const std::string typed = Trimmed(text);
        given = false;
        if (typed.empty())
            return DateTime{};
        const auto parsed = DateTime::Parse(typed);
        if (parsed && !parsed->IsEmptyDate())
            given = true;
        return parsed;
    };
    bool beginGiven = false;
    bool endGiven = false;
    const auto begin = read(beginTime, beginGiven);
    const auto end = read(endTime, endGiven);
    // Unparseable text on either end gets the general message. The focus goes to the start field
    // if the start is bad, otherwise to the end field.
    if (!begin || !end)
        return FreightProblem{"请输入有效的生效时间！", !begin ? beginControl : endControl};
    // When both ends are not given, the result is an empty optional, meaning the rule has no
    // period. That differs from a problem.
    if (!beginGiven && !endGiven)
        return OptionalFeePeriod{};
    // If only one end is given, the problem points at the missing end.
    if (!beginGiven)
        return FreightProblem{"请输入有效的生效起始时间！", beginControl};
    if (!endGiven)
        return FreightProblem{"请输入有效的生效结束时间！", endControl};
    // The start must be strictly earlier than the end, so equal ends are refused, with the focus
    // on the end field.
    if (!(*begin < *end))
        return FreightProblem{"生效时间无效！", endControl};
    return OptionalFeePeriod{FeePeriod{begin->ToString(), end->ToString()}};
}

// values is filled step by step as each check passes. It is returned only if all checks pass, in
// the order listed in the header.
std::variant<FeeRuleValues, FreightProblem> ValidateFeeRule(const FeeRuleText &text, FeeRuleEditor editor)
{
    FeeRuleValues values;
    if (auto problem = CheckCompany(text.logisticIds, editor))
        return *problem;
    if (auto problem = CheckRange(text.beginWeight, text.endWeight, "edtBeginWeight", "edtEndWeight",
                                  values.beginWeight, values.endWeight))
        return *problem;
    if (auto problem = CheckNumber(text.weight1, "首重", false, "edtWeight1", values.weight1))
        return *problem;
    if (auto problem = CheckNumber(text.fee, "首重邮资", false, "edtFee", values.fee))
        return *problem;
    if (auto problem = CheckNumber(text.weight2, "续重", false, "edtWeight2", values.weight2))
        return *problem;
    if (auto problem = CheckNumber(text.fee2, "续重邮资", false, "edtFee2", values.fee2))
        return *problem;
    auto period = ParseFeePeriod(text.beginTime, text.endTime, "edtBeginTime", "edtEndTime");
    if (auto *problem = std::get_if<FreightProblem>(&period))
        return *problem;
    values.period = std::get<OptionalFeePeriod>(period);
    return values;
}

std::variant<FeeExtraValues, FreightProblem> ValidateFeeExtra(const FeeExtraText &text, FeeRuleEditor editor)
{
    FeeExtraValues values;
    if (auto problem = CheckCompany(text.logisticIds, editor))
        return *problem;
    if (auto problem = CheckRange(text.beginWeight, text.endWeight, "edtExtraBeginWeight", "edtExtraEndWeight",
                                  values.beginWeight, values.endWeight))
        return *problem;
    // The supplementary fee is checked inline. It follows CheckNumber's steps with the label 邮资
    // and allows 0, but its messages focus edtExtraFee.
    const std::string fee = Trimmed(text.fee);
    if (fee.empty())
        return FreightProblem{"请输入邮资！", "edtExtraFee"};
    const auto number = ParseFeeNumber(fee);
    if (!number)
        return FreightProblem{"邮资必须为数字！", "edtExtraFee"};
    if (*number < 0)
        return FreightProblem{"邮资必须为大于等于0的数值！", "edtExtraFee"};
    values.fee = *number;
    auto period = ParseFeePeriod(text.beginTime, text.endTime, "edtExtraBeginTime", "edtExtraEndTime");
    if (auto *problem = std::get_if<FreightProblem>(&period))
        return *problem;
    values.period = std::get<OptionalFeePeriod>(period);
    return values;
}

// The text is used both in log details and for showing a period.
std::string FeePeriodText(const OptionalFeePeriod &period)
{
    return period ? period->begin + " 至 " + period->end : std::string("长期有效");
}

} // namespace orva
