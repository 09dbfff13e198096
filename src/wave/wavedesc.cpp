/*
 * Turns a saved scheme into the one-line summary texts the list shows. Exclusion parts are
 * collected first and then joined by single spaces. Each filter part instead carries its own
 * leading space and label. Both texts end with the stock-area names, or "无" when there are none,
 * so neither text is ever empty.
 */
#include "wave/wavedesc.h"

namespace orva {

namespace {

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool Positive(const std::string &text)
{
    // Only a trimmed run of digits with at least one non-zero digit counts. So "007" is positive,
    // while "0", "00", "-3", "1.5" and "" are not.
    const std::string t = Trim(text);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos &&
           t.find_first_not_of('0') != std::string::npos;
}

std::string AreaNames(const std::vector<WaveArea> &areas)
{
    std::string names;
    for (const WaveArea &area : areas)
        names += (names.empty() ? "" : ",") + area.name;
    // Names are joined by commas in the given order, so areas named A and B read "A,B". "无"
    // appears when the list is empty or every name is empty.
    return names.empty() ? std::string("无") : names;
}

// The shown text of a choice, its keys when no text is known.
std::string Shown(const WaveChoice &choice)
{
    return choice.texts.empty() ? choice.keys : choice.texts;
}

} // namespace

std::string WaveExSkusDesc(const WaveSchema &s)
{
    std::vector<std::string> parts;
    if (Positive(s.exSkusKindGT))
        parts.push_back("货品种类超过" + Trim(s.exSkusKindGT));
    if (Positive(s.exSkusTotalGT))
        parts.push_back("货品总数超过" + Trim(s.exSkusTotalGT));
    if (s.noPostID)
        parts.push_back("无物流单号");
    if (!s.exGoodsProperty.empty())
        parts.push_back("货品包含属性:" + s.exGoodsProperty);
    // Any symbol other than "<=" takes the greater-or-equal wording.
    if (Positive(s.sameTradeGoodsMin))
        parts.push_back((s.sameTradeGoodsSymbol == "<=" ? "相同货品的订单数小于等于" : "相同货品的订单数大于等于") +
                        Trim(s.sameTradeGoodsMin));
    // A prepackage value other than 1 or 2 adds no part.
    if (s.prepackage == 1)
        parts.push_back("非预包装订单");
    else if (s.prepackage == 2)
        parts.push_back("预包装订单");
    // Only the label is added, not which order flags are chosen.
    if (!s.includeTradeFlag.keys.empty())
        parts.push_back("订单标记");
    if (s.includeRemark)
        parts.push_back("包含客服备注");
    if (s.includeCustomerRemark)
        parts.push_back("包含客户备注");
    if (s.noPositionGoods)
        parts.push_back("包含无货位货品");
    if (s.haveFitGoods)
        parts.push_back("包含组合装货品");
    // The area part is appended in every case, so the text always ends with it.
    parts.push_back("库区：" + AreaNames(s.excludeAreas));
    std::string text;
    for (const std::string &part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

std::string WaveFilterDesc(const WaveFilter &f)
{
    std::string text;
    const auto choice = [&](const char *label, const WaveChoice &value) {
        if (!value.keys.empty())
            text += std::string(label) + Shown(value);
    };
    const auto range = [&](const char *label, const std::string &min, const std::string &max) {
        // A range appears when either side is set. A min of "2" with an empty max reads "2-", and
        // an empty min with a max of "5" reads "-5".
        if (!Trim(min).empty() || !Trim(max).empty())
            text += std::string(label) + Trim(min) + "-" + Trim(max);
    };
    choice(" 仓库:", f.warehouse);
    choice(" 店铺:", f.shop);
    choice(" 物流:", f.logistic);
    choice(" 标记:", f.tradeFlag);
    choice(" 地址省份:", f.province);
    range(" 货品种类:", f.goodsKindsMin, f.goodsKindsMax);
    range(" 货品总数:", f.goodsTotalMin, f.goodsTotalMax);
    range(" 货品重量:", f.goodsWeightMin, f.goodsWeightMax);
    range(" 预估重量:", f.estimateWeightMin, f.estimateWeightMax);
    range(" 货品体积:", f.goodsVolumeMin, f.goodsVolumeMax);
    // Whether a goods part appears is decided by its goods list, but the part shows the stored
    // text of that list.
    if (!f.contain.goods.empty())
        text += " 包含货品:" + f.contain.text;
    if (!f.notContain.goods.empty())
        text += " 不包含货品:" + f.notContain.text;
    choice(" 货品标记:", f.goodsFlag);
    choice(" 货品分类:", f.goodsClass);
    choice(" 货品品牌:", f.goodsBrand);
    // Either payment time alone is enough to add the part, and the "~" separator is kept even when
    // one side is empty.
    if (!Trim(f.tradeTimeStart).empty() || !Trim(f.tradeTimeEnd).empty())
        text += " 付款时间:" + Trim(f.tradeTimeStart) + "~" + Trim(f.tradeTimeEnd);
    choice(" 过道:", f.routeWayNo);
    choice(" 货架:", f.shelf);
    if (f.exPrinted)
        text += " 排除已打印";
    if (!f.shopTypes.empty()) {
        std::string types;
        for (const std::string &type : f.shopTypes)
            types += (types.empty() ? "" : ",") + type;
        text += " 店铺类型：" + types;
    }
    text += " 库区：" + AreaNames(f.areas);
    return text;
}

} // namespace orva
