/*
 * Checks the condition text that AreaRuleConditionText builds for each rule type, using one table
 * of cases in which every case fills only the fields its type reads. It then checks the handling
 * text that AreaRuleHandlingText builds from the logistic name.
 */
#include "sndmap/sndmaparearule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orva::test {
namespace {

// The "条件" text of every kind, from the stored values and the looked-up names.
TEST(AreaRuleTextTest, ConditionTextOfEveryKind)
{
    // Each case pairs a type with a filler lambda, so every row starts fresh. Type 19 appears
    // twice, so that both the goods-with-SKU form "6001(s1;s2)" and the plain id list are covered.
    struct Case
    {
        int type;
        std::function<void(SndMapAreaRuleRow &)> fill;
        std::string expected;
    };
    // Stored decimals lose trailing zeros: "200.2500" gives "200.25" and "2.0000" gives "2". The
    // operator sign keeps its spaces. Type 1 keeps only the date part and type 10 only the time
    // part.
    const std::vector<Case> cases = {
        {0, [](auto &r) { r.adr = "科技园,软件园"; }, "包含地址:科技园,软件园"},
        {1, [](auto &r) { r.dateStart = "2026-01-01 00:00:00"; r.dateEnd = "2026-02-01 00:00:00"; }, "日期段:2026-01-01-2026-02-01"},
        {2, [](auto &r) { r.weight = "1500.0000"; }, "超重:1500克"},
        {3, [](auto &r) { r.goodsType = 7; }, "货品包含属性:不能走航空"},
        {4, [](auto &r) { r.shopName = "甲店"; }, "所在店铺:甲店"},
        {5, [](auto &r) { r.warehouseName = "一号仓"; }, "所在仓库:一号仓"},
        {6, [](auto &r) { r.flagNames = "易碎"; }, "货品包含标记:易碎"},
        {7, [](auto &r) { r.operationSign = "  >  "; r.allTotal = "99.5000"; }, "交易金额:  >  99.5"},
        {8, [](auto &r) { r.weight = "100.0000"; r.weight2 = "200.2500"; }, "货重区间:100-200.25"},
        {9, [](auto &r) { r.flagNames = "红,蓝"; }, "包含规格标记:红,蓝"},
        {10, [](auto &r) { r.dateStart = "1900-01-01 08:30:00"; r.dateEnd = "1900-01-01 17:00:00"; }, "时间段:08:30:00-17:00:00"},
        {11, [](auto &r) { r.gradeName = "金卡"; }, "会员等级:金卡"},
        {12, [](auto &r) { r.vol = "0.5000"; r.vol2 = "2.0000"; }, "体积区间:0.5-2"},
        {13, [](auto &r) { r.shopType = "天猫"; }, "店铺类别:天猫"},
        {14, [](auto &r) { r.param1 = "150.0000"; }, "三边之和超过:150"},
        {15, [](auto &r) { r.platBusType = "分销订单"; }, "所属渠道:分销订单"},
        {16, [](auto &r) { r.classNames = "服装,鞋帽"; }, "包含货品分类:服装,鞋帽"},
        {17, [](auto &r) { r.brand = "甲牌"; }, "货品品牌:甲牌"},
        {18, [](auto &r) { r.operationSign = "  <  "; r.tradeGoodsCount = "3"; }, "货品总数（排除赠品）:  <  3"},
        {19, [](auto &r) { r.goodsIds = "6001"; r.skuIds = "s1;s2"; }, "平台商品ID:6001(s1;s2)"},
        {19, [](auto &r) { r.goodsIds = "6001,6002"; }, "平台商品ID:6001,6002"},
    };
    // The loop indexes the name list by type for its failure message, so it needs 20 entries to
    // reach index 19.
    ASSERT_EQ(AreaRuleTypeNames().size(), 20u);
    for (const Case &c : cases) {
        // A new row per case keeps fields set by one case out of the next case's text.
        SndMapAreaRuleRow rule;
        rule.ruleType = c.type;
        c.fill(rule);
        // The type's name is streamed only into the failure output, to show which case broke.
        EXPECT_EQ(AreaRuleConditionText(rule), c.expected) << AreaRuleTypeNames()[static_cast<std::size_t>(c.type)];
    }
    SndMapAreaRuleRow rule;
    rule.logisticName = "顺丰速运";
    EXPECT_EQ(AreaRuleHandlingText(rule), "改用物流:顺丰速运");
}

} // namespace
} // namespace orva::test
