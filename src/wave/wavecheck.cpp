/*
 * Validates schemes as the edit dialogs hold them, as text, and returns the first problem found
 * together with the object name of the control to focus. CheckWaveSchema and
 * CheckPopularWaveSchema check their own fields in a fixed order, then both use CheckWaveFilter
 * for the ranges and the payment times. WaveNumber and WaveTime parse the free-text values, and
 * the last two functions write and read the first character of the extended switch string.
 */
#include "wave/wavecheck.h"

#include "orva/datetime.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orva {

namespace {

// Strips spaces, tabs and line breaks from both ends; text that is all blank becomes empty.
std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Accepts only a base-10 integer that fills the whole trimmed text. "12" passes; "12.0", "1e3" and
// "" fail. from_chars also fails on values outside the long long range.
bool WholeNumber(const std::string &text, long long &value)
{
    const std::string t = Trim(text);
    if (t.empty())
        return false;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size();
}

// Holds references to the scheme's strings, so a Range must not outlive the filter it was built
// from.
struct Range
{
    const std::string &min;
    const std::string &max;
    const char *minControl;
    const char *maxControl;
    const char *invalid;
    const char *dotOnly; // nullptr: whole numbers, no decimal point to type
};

// A lone "." is checked first, so it gets its own message and focuses the control that holds it. A
// blank end is open. Each filled end must parse, and a minimum above the maximum fails: "5" to "3"
// fails, while "3" to blank passes. Every range fault focuses the minimum control.
std::optional<WaveProblem> CheckRange(const Range &range)
{
    if (range.dotOnly) {
        for (const auto &[text, control] : {std::pair{&range.min, range.minControl}, std::pair{&range.max, range.maxControl}})
            if (Trim(*text) == ".")
                return WaveProblem{range.dotOnly, control};
    }
    double min = 0;
    double max = 0;
    const bool hasMin = !Trim(range.min).empty();
    const bool hasMax = !Trim(range.max).empty();
    if ((hasMin && !WaveNumber(range.min, min)) || (hasMax && !WaveNumber(range.max, max)) ||
        (hasMin && hasMax && min > max))
        return WaveProblem{range.invalid, range.minControl};
    return std::nullopt;
}

} // namespace

// Only digits, '.' and '-' pass the character check, so '+', spaces inside the text and exponents
// are rejected. strtod must then consume the whole text and give a finite value, so "1-2" and
// "1.2.3" fail, while "-0.5" gives -0.5.
bool WaveNumber(const std::string &text, double &value)
{
    const std::string t = Trim(text);
    if (t.empty() || t == "." || t.find_first_not_of("0123456789.-") != std::string::npos)
        return false;
    char *end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(value);
}

// Blank text is valid and gives no value; text that does not parse sets valid to false. A parsed
// time with an empty date also gives no value, so it sets no bound. Otherwise the result is the
// ToString text, which the filter check compares as strings.
std::optional<std::string> WaveTime(const std::string &text, bool &valid)
{
    valid = true;
    const std::string t = Trim(text);
    if (t.empty())
        return std::nullopt;
    const std::optional<DateTime> time = DateTime::Parse(t);
    if (!time) {
        valid = false;
        return std::nullopt;
    }
    if (time->IsEmptyDate())
        return std::nullopt;
    return time->ToString();
}

// Ranges are checked in array order and the first fault wins, all before the payment times. An
// invalid start is reported before an invalid end, and a start later than the end by string order
// is a range fault.
std::optional<WaveProblem> CheckWaveFilter(const WaveFilter &f)
{
    const Range ranges[] = {
        {f.goodsKindsMin, f.goodsKindsMax, "edtGoodsKindsMin", "edtGoodsKindsMax", "货品种类区间无效！", nullptr},
        {f.goodsTotalMin, f.goodsTotalMax, "edtGoodsTotalMin", "edtGoodsTotalMax", "货品总数区间无效！", nullptr},
        {f.goodsWeightMin, f.goodsWeightMax, "edtGoodsWeightMin", "edtGoodsWeightMax", "货品重量区间无效！", "货品重量不能只填小数点！"},
        {f.estimateWeightMin, f.estimateWeightMax, "edtEstimateWeightMin", "edtEstimateWeightMax", "预估重量区间无效！", "预估重量不能只填小数点！"},
        {f.goodsVolumeMin, f.goodsVolumeMax, "edtGoodsVolumeMin", "edtGoodsVolumeMax", "货品体积区间无效！", "货品体积不能只填小数点！"},
    };
    for (const Range &range : ranges)
        if (auto problem = CheckRange(range))
            return problem;
    bool startValid = true;
    bool endValid = true;
    const std::optional<std::string> start = WaveTime(f.tradeTimeStart, startValid);
    const std::optional<std::string> end = WaveTime(f.tradeTimeEnd, endValid);
    if (!startValid || !endValid)
        return WaveProblem{"付款时间无效！", startValid ? "edtTradeTimeEnd" : "edtTradeTimeStart"};
    if (start && end && *start > *end)
        return WaveProblem{"付款时间范围无效！", "edtTradeTimeStart"};
    return std::nullopt;
}

// The name must not be blank before nameTaken is called, and nameTaken gets the trimmed name; an
// empty callback skips the clash check. The single-item order count is checked only when
// sepSkusNum is set, while the multi-item count must always be a whole number above zero.
std::optional<WaveProblem> CheckWaveSchema(const WaveSchema &s, const WaveNameTaken &nameTaken)
{
    if (Trim(s.name).empty())
        return WaveProblem{"策略名称不能为空！", "edtWaveSchemaName"};
    if (nameTaken && nameTaken(Trim(s.name)))
        return WaveProblem{"策略名称已存在！", "edtWaveSchemaName"};
    long long count = 0;
    if (s.sepSkusNum && (!WholeNumber(s.singleSkuTotal, count) || count <= 0))
        return WaveProblem{"一单一品订单数必须大于0！", "edtSingleSkuTotal"};
    if (!WholeNumber(s.multiSkusTotal, count) || count <= 0)
        return WaveProblem{"一单多品订单数必须大于0！", "edtMultiSkusTotal"};
    if (s.bicTrade && !s.sameShop)
        return WaveProblem{"抖店BIC订单生成波次时，同波次必须是相同店铺的订单，请勾选相同店铺！", "chkSameShop"};
    return CheckWaveFilter(s.filter);
}

// Both limits are required and must be whole numbers of zero or more; the priority may be left
// blank.
std::optional<WaveProblem> CheckPopularWaveSchema(const PopularWaveSchema &s, const WaveNameTaken &nameTaken)
{
    if (Trim(s.name).empty())
        return WaveProblem{"策略名称不能为空！", "edtWaveSchemaName"};
    if (nameTaken && nameTaken(Trim(s.name)))
        return WaveProblem{"策略名称已存在！", "edtWaveSchemaName"};
    long long value = 0;
    if (Trim(s.minHotCake).empty())
        return WaveProblem{"请输入爆款数量下限！", "edtMinHotCake"};
    if (!WholeNumber(s.minHotCake, value) || value < 0)
        return WaveProblem{"爆款数量下限必须为数字！", "edtMinHotCake"};
    if (Trim(s.maxGoodsKind).empty())
        return WaveProblem{"请输入波次包含货品样数上限！", "edtMaxGoodsKind"};
    if (!WholeNumber(s.maxGoodsKind, value) || value < 0)
        return WaveProblem{"波次包含货品样数上限必须为数字！", "edtMaxGoodsKind"};
    if (!Trim(s.pri).empty() && (!WholeNumber(s.pri, value) || value < 0))
        return WaveProblem{"优先级必须为数字！", "edtPRI"};
    return CheckWaveFilter(s.filter);
}

// Returns exactly ten characters, cutting longer input and padding shorter input with '0', and
// sets only the first one. For example, "1" with on false becomes "0000000000".
std::string WithSameGoodsSameCount(const std::string &extendedSwitch, bool on)
{
    std::string value = extendedSwitch.substr(0, 10);
    value.resize(10, '0');
    value[0] = on ? '1' : '0';
    return value;
}

// Reads the same first character; an empty switch counts as off.
bool SameGoodsSameCount(const std::string &extendedSwitch)
{
    return !extendedSwitch.empty() && extendedSwitch[0] == '1';
}

} // namespace orva
