/*
 * Validates a split-strategy page's values before saving. For each known key, the value is
 * normalised, split on commas into fields, and the fields are tested as positive numbers, positive
 * whole numbers or an ordered amount pair. Keys are checked in a fixed order, and the first
 * failing key is returned with its message, so one save reports at most one problem.
 */
#include "rules/splitstrategycheck.h"

#include "rules/ruleitembase.h"

#include <vector>

namespace orva {

namespace {

// The fields of a value, or nothing when the rule is off.
bool Fields(const std::map<std::string, std::string> &values, const std::string &key, std::vector<std::string> &out)
{
    // A key absent from the map counts as off, the same as "", "-1" or "0".
    const auto it = values.find(key);
    if (it == values.end())
        return false;
    const std::string value = TrimText(NormaliseSeparators(it->second));
    if (value.empty() || value == "-1" || value == "0")
        return false;
    // out is cleared only when the rule is on, so on false the vector still holds the previous
    // key's fields; every caller tests the return value before reading it.
    out.clear();
    std::size_t start = 0;
    // Example: "5,10" gives {"5","10"}, and "5," gives {"5",""}, so the total check then fails on
    // the empty second field.
    for (;;) { // keep empty fields: "5," lacks its total
        const std::size_t comma = value.find(',', start);
        out.push_back(TrimText(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

// True only when the field exists and parses as a number above zero; index 1 of the single field
// "5" fails because it is out of range.
bool Positive(const std::vector<std::string> &fields, std::size_t index)
{
    double value = 0;
    return index < fields.size() && ParseNumber(fields[index], value) && value > 0;
}

// Same as Positive, but the field must pass ParseInteger instead of ParseNumber.
bool PositiveWhole(const std::vector<std::string> &fields, std::size_t index)
{
    long long value = 0;
    return index < fields.size() && ParseInteger(fields[index], value) && value > 0;
}

} // namespace

bool IsSplitStrategyKey(const std::string &key)
{
    return key == "SplitTradeByGoodsWeight" || key == "SplitTradeByGoodsCount" || key == "bLimitGoodsSpecCount" ||
           key == "SplitTradeByGoodsVol" || key == "bStopPurchaseCHKbyAllTotal";
}

std::pair<std::string, std::string> CheckSplitStrategy(const std::map<std::string, std::string> &values)
{
    std::vector<std::string> f;
    if (Fields(values, "SplitTradeByGoodsWeight", f)) {
        if (!Positive(f, 0))
            return {"SplitTradeByGoodsWeight", "请输入有效的重量！"};
        if (!Positive(f, 1))
            return {"SplitTradeByGoodsWeight", "请输入有效的总重量！"};
    }
    if (Fields(values, "SplitTradeByGoodsCount", f)) {
        if (!PositiveWhole(f, 0))
            return {"SplitTradeByGoodsCount", "请输入有效的数量！"};
        if (!PositiveWhole(f, 1))
            return {"SplitTradeByGoodsCount", "请输入有效的总数量！"};
    }
    // The spec-count limit and the purchase-total stop are checked only when their first field is
    // "1". f[0] always exists because Fields pushes at least one field.
    if (Fields(values, "bLimitGoodsSpecCount", f) && f[0] == "1" && !PositiveWhole(f, 1))
        return {"bLimitGoodsSpecCount", "请输入有效的数量！"};
    if (Fields(values, "SplitTradeByGoodsVol", f) && !Positive(f, 0))
        return {"SplitTradeByGoodsVol", "请输入有效的体积！"};
    if (Fields(values, "bStopPurchaseCHKbyAllTotal", f) && f[0] == "1") {
        double min = 0;
        double max = 0;
        // Three fields are required: "1,10,100" passes, while "1,10" fails with the amount
        // message. Negative amounts fail and zero is allowed.
        if (f.size() < 3 || !ParseNumber(f[1], min) || !ParseNumber(f[2], max) || min < 0 || max < 0)
            return {"bStopPurchaseCHKbyAllTotal", "请输入有效的金额！"};
        if (min > max)
            return {"bStopPurchaseCHKbyAllTotal", "最小金额不能大于最大金额！"};
    }
    // An empty key and message mean every check passed.
    return {};
}

} // namespace orva
