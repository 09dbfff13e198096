/*
 * Tests the wave-scheme checks and descriptions. CheckWaveSchema and CheckPopularWaveSchema run
 * over tables of one-change cases, and each case starts from a passing scheme. WaveExSkusDesc and
 * WaveFilterDesc are compared with exact texts for an empty scheme and a full one. The switch
 * helpers are tested on the first character of the extended switch string. Many failing cases also
 * break a later check, so the expected message shows which check runs first.
 */
#include "wave/wavecheck.h"
#include "wave/wavedesc.h"
#include "wave/waveschema.h"

#include "wavefixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orva::test {
namespace {

// Smallest scheme that passes CheckWaveSchema: a name and a nonzero multi-item count, with every
// other field left at its default.
WaveSchema Valid()
{
    WaveSchema s;
    s.name = "策略";
    s.multiSkusTotal = "30";
    return s;
}

TEST(WaveSchemaCheckTest, ChecksInTheirOrderWithTheirTextsAndControls)
{
    struct Case
    {
        const char *what;
        std::function<void(WaveSchema &)> change;
        const char *message; // "" = accepted
        // Name of the input the problem points at; it is only compared when the message is not
        // empty.
        const char *control;
    };
    // Builds a change that sets both weight bounds together, so each weight case reads as a
    // min/max pair.
    const auto weight = [](const char *min, const char *max) {
        return [=](WaveSchema &s) {
            s.filter.goodsWeightMin = min;
            s.filter.goodsWeightMax = max;
        };
    };
    // The name checks run before the counts, the BIC same-shop check before the ranges, and the
    // ranges before the pay times. Weights compare as numbers, so 10.5 over 10 fails while equal
    // bounds or an empty bound pass. A lone point is reported on the bound that holds it. An end
    // of 1900-01-01 counts as no end, so a later start is still accepted.
    const Case cases[] = {
        {"valid", [](WaveSchema &) {}, "", ""},
        {"empty name before everything", [](WaveSchema &s) { s.name = "  "; s.multiSkusTotal = "0"; },
         "策略名称不能为空！", "edtWaveSchemaName"},
        {"taken name before the counts", [](WaveSchema &s) { s.name = "已有"; s.multiSkusTotal = "0"; },
         "策略名称已存在！", "edtWaveSchemaName"},
        {"single count with the split", [](WaveSchema &s) { s.sepSkusNum = true; s.singleSkuTotal = "0"; s.multiSkusTotal = "0"; },
         "一单一品订单数必须大于0！", "edtSingleSkuTotal"},
        {"single count ignored without the split", [](WaveSchema &s) { s.singleSkuTotal = "0"; }, "", ""},
        {"multi count always", [](WaveSchema &s) { s.multiSkusTotal = "0"; }, "一单多品订单数必须大于0！", "edtMultiSkusTotal"},
        {"multi count empty", [](WaveSchema &s) { s.multiSkusTotal = ""; }, "一单多品订单数必须大于0！", "edtMultiSkusTotal"},
        {"BIC without the same shop", [](WaveSchema &s) { s.bicTrade = true; s.filter.goodsKindsMin = "5"; s.filter.goodsKindsMax = "1"; },
         "抖店BIC订单生成波次时，同波次必须是相同店铺的订单，请勾选相同店铺！", "chkSameShop"},
        {"BIC with the same shop", [](WaveSchema &s) { s.bicTrade = true; s.sameShop = true; }, "", ""},
        {"kinds range", [](WaveSchema &s) { s.filter.goodsKindsMin = "5"; s.filter.goodsKindsMax = "1"; }, "货品种类区间无效！",
         "edtGoodsKindsMin"},
        {"total range", [](WaveSchema &s) { s.filter.goodsTotalMin = "9"; s.filter.goodsTotalMax = "8"; }, "货品总数区间无效！",
         "edtGoodsTotalMin"},
        {"weight range", weight("10.5", "10"), "货品重量区间无效！", "edtGoodsWeightMin"},
        {"weight of a point only", weight(".", ""), "货品重量不能只填小数点！", "edtGoodsWeightMin"},
        {"weight max of a point only", weight("1", "."), "货品重量不能只填小数点！", "edtGoodsWeightMax"},
        {"equal weights", weight("10", "10"), "", ""},
        {"open weight range", weight("", "10"), "", ""},
        {"estimated weight of a point", [](WaveSchema &s) { s.filter.estimateWeightMin = "."; }, "预估重量不能只填小数点！",
         "edtEstimateWeightMin"},
        {"estimated range", [](WaveSchema &s) { s.filter.estimateWeightMin = "3"; s.filter.estimateWeightMax = "2.5"; },
         "预估重量区间无效！", "edtEstimateWeightMin"},
        {"volume of a point", [](WaveSchema &s) { s.filter.goodsVolumeMax = "."; }, "货品体积不能只填小数点！", "edtGoodsVolumeMax"},
        {"volume range", [](WaveSchema &s) { s.filter.goodsVolumeMin = "2"; s.filter.goodsVolumeMax = "1"; }, "货品体积区间无效！",
         "edtGoodsVolumeMin"},
        {"ranges before times", [](WaveSchema &s) { s.filter.goodsTotalMin = "9"; s.filter.goodsTotalMax = "1"; s.filter.tradeTimeStart = "x"; },
         "货品总数区间无效！", "edtGoodsTotalMin"},
        {"unparsable time", [](WaveSchema &s) { s.filter.tradeTimeStart = "2026-13-01"; }, "付款时间无效！", "edtTradeTimeStart"},
        {"start after end", [](WaveSchema &s) { s.filter.tradeTimeStart = "2026-12-02 00:00:00"; s.filter.tradeTimeEnd = "2026-12-01 23:59:59"; },
         "付款时间范围无效！", "edtTradeTimeStart"},
        {"the same day", [](WaveSchema &s) { s.filter.tradeTimeStart = "2026-12-01 00:00:00"; s.filter.tradeTimeEnd = "2026-12-01 23:59:59"; },
         "", ""},
        {"the empty date stands for no time", [](WaveSchema &s) { s.filter.tradeTimeStart = "2026-12-02 00:00:00"; s.filter.tradeTimeEnd = "1900-01-01 00:00:00"; },
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WaveSchema s = Valid();
        c.change(s);
        // Only "已有" counts as a taken name, which the taken-name case relies on.
        const auto problem = CheckWaveSchema(s, [](const std::string &name) { return name == "已有"; });
        if (c.message[0] == '\0') {
            // The streamed message is evaluated only when the expectation fails, that is when
            // problem holds a value, so an empty optional is never read.
            EXPECT_FALSE(problem.has_value()) << problem->message;
            continue;
        }
        // ASSERT ends the whole test when no problem comes back, which keeps the two checks below
        // from reading an empty optional; the remaining cases then do not run.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->control, c.control);
    }
}

TEST(WaveSchemaCheckTest, HotSellerChecksInTheirOrder)
{
    struct Case
    {
        const char *what;
        std::function<void(PopularWaveSchema &)> change;
        const char *message;
    };
    // Each failing case also breaks the next check in line, so only the first failure may be
    // reported. A blank lower bound counts as missing, "5a" and "1.5" are not accepted as numbers,
    // and a kinds limit of 0 passes. The default priority passes, since the valid case leaves it
    // untouched.
    const Case cases[] = {
        {"valid", [](PopularWaveSchema &) {}, ""},
        {"empty name", [](PopularWaveSchema &s) { s.name = ""; s.minHotCake = ""; }, "策略名称不能为空！"},
        {"taken name", [](PopularWaveSchema &s) { s.name = "已有"; s.minHotCake = ""; }, "策略名称已存在！"},
        {"no lower bound", [](PopularWaveSchema &s) { s.minHotCake = " "; s.maxGoodsKind = ""; }, "请输入爆款数量下限！"},
        {"lower bound not a number", [](PopularWaveSchema &s) { s.minHotCake = "5a"; s.maxGoodsKind = ""; }, "爆款数量下限必须为数字！"},
        {"no kinds bound", [](PopularWaveSchema &s) { s.maxGoodsKind = ""; s.pri = "x"; }, "请输入波次包含货品样数上限！"},
        {"kinds bound not a number", [](PopularWaveSchema &s) { s.maxGoodsKind = "1.5"; s.pri = "x"; },
         "波次包含货品样数上限必须为数字！"},
        {"priority not a number", [](PopularWaveSchema &s) { s.pri = "高"; s.filter.goodsKindsMin = "3"; s.filter.goodsKindsMax = "1"; },
         "优先级必须为数字！"},
        {"then the ranges", [](PopularWaveSchema &s) { s.filter.goodsKindsMin = "3"; s.filter.goodsKindsMax = "1"; },
         "货品种类区间无效！"},
        {"then the times", [](PopularWaveSchema &s) { s.filter.tradeTimeEnd = "昨天"; }, "付款时间无效！"},
        {"no kinds limit is 0", [](PopularWaveSchema &s) { s.maxGoodsKind = "0"; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Base scheme for every case: a name, a lower bound of 50 and a kinds limit of 3. Only the
        // problem text is compared here, not the control.
        PopularWaveSchema s;
        s.name = "爆款";
        s.minHotCake = "50";
        s.maxGoodsKind = "3";
        c.change(s);
        const auto problem = CheckPopularWaveSchema(s, [](const std::string &name) { return name == "已有"; });
        EXPECT_EQ(problem ? problem->message : std::string(), c.message);
    }
}

TEST(WaveSchemaCheckTest, ExclusionAndFilterTextsNameWhatIsSet)
{
    WaveSchema none = Valid();
    // With nothing set, the exclusion text is only the stock-area part, and the filter text holds
    // the same part with a leading space.
    EXPECT_EQ(WaveExSkusDesc(none), "库区：无");
    EXPECT_EQ(WaveFilterDesc(none.filter), " 库区：无");

    // The full scheme's sameTradeGoodsMin of 0 does not appear in its exclusion text, while the 20
    // set below does.
    const WaveSchema full = FullWaveSchema();
    EXPECT_EQ(WaveExSkusDesc(full), "货品种类超过5 货品总数超过12 无物流单号 货品包含属性:带电 预包装订单 订单标记 包含客服备注 "
                                    "包含客户备注 包含无货位货品 包含组合装货品 库区：暂存区");
    EXPECT_EQ(WaveFilterDesc(full.filter),
              " 仓库:上海仓,广州仓 店铺:淘宝店,天猫店 物流:顺丰速运 标记:无,加急 地址省份:上海市,浙江省 货品种类:1-3 货品总数:2-9"
              " 货品重量:0.5-1500.25 预估重量:10-2000 货品体积:0.001-3 包含货品:G0001[_不限规格_],G0002"
              " 不包含货品:G0001（黑色） 货品标记:易碎 货品分类:货品分类为空（未设置分类）,杯具 货品品牌:晨光"
              " 付款时间:2026-12-01 00:00:00~2026-12-03 23:59:59 过道:1,2 货架:A-01 排除已打印 店铺类型：淘宝,天猫"
              " 库区：拣货A区,广州拣货区");

    WaveSchema same = Valid();
    same.sameTradeGoodsMin = "20";
    EXPECT_EQ(WaveExSkusDesc(same), "相同货品的订单数大于等于20 库区：无");
    // Switching the symbol to <= changes the comparison wording, and prepackage 1 adds a
    // prepackage part worded differently from the full scheme's value 2.
    same.sameTradeGoodsSymbol = "<=";
    same.prepackage = 1;
    EXPECT_EQ(WaveExSkusDesc(same), "相同货品的订单数小于等于20 非预包装订单 库区：无");
}

TEST(WaveSchemaCheckTest, OnlyTheFirstSwitchCharacterIsTheForms)
{
    // WithSameGoodsSameCount writes only the first character and pads an empty or short string
    // with 0 up to ten characters; SameGoodsSameCount reads only that first character.
    EXPECT_EQ(WithSameGoodsSameCount("0101000000", true), "1101000000");
    EXPECT_EQ(WithSameGoodsSameCount("1101000001", false), "0101000001");
    EXPECT_EQ(WithSameGoodsSameCount("", true), "1000000000");
    EXPECT_EQ(WithSameGoodsSameCount("01", false), "0100000000");
    EXPECT_TRUE(SameGoodsSameCount("1000000000"));
    EXPECT_FALSE(SameGoodsSameCount("0111111111"));
}

} // namespace
} // namespace orva::test
