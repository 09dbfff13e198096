#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

// A goods entry of a wave filter: goods and specification (-1 any), goods item or combination.
struct WaveGoods
{
    long long goodsId = 0;
    long long specId = -1;
    int bFit = 0;
    std::string goodsNo;  // shown only
    std::string specName; // shown only
    bool operator==(const WaveGoods &other) const
    {
        return goodsId == other.goodsId && specId == other.specId && bFit == other.bFit;
    }
};

// A stock area chosen in a scheme (id and name, the name kept beside the id).
struct WaveArea
{
    long long id = 0;
    std::string name;
    bool operator==(const WaveArea &other) const { return id == other.id && name == other.name; }
};

// A multi-check choice: the stored keys (comma-separated) and the texts shown for them.
struct WaveChoice
{
    std::string keys;
    std::string texts; // shown only; empty after loading
};

// The goods an order must (or must not) contain, with the relation of the entries ("or"/"and")
// and whether the order may hold only these goods.
struct WaveGoodsFilter
{
    std::string relation = "or";
    bool onlyAbout = false;
    std::vector<WaveGoods> goods;
    std::string text; // the shown text of the selection (stored)
};

// The filters both kinds of scheme share. Numbers are kept as typed ("" = not set, stored NULL);
// payment times as "yyyy-mm-dd hh:nn:ss" ("" = not set).
struct WaveFilter
{
    WaveChoice warehouse, shop, logistic, tradeFlag, province, goodsFlag, goodsClass, goodsBrand, routeWayNo, shelf;
    std::string goodsKindsMin, goodsKindsMax, goodsTotalMin, goodsTotalMax;
    std::string goodsWeightMin, goodsWeightMax, estimateWeightMin, estimateWeightMax, goodsVolumeMin, goodsVolumeMax;
    WaveGoodsFilter contain, notContain;
    std::string tradeTimeStart, tradeTimeEnd;
    bool exPrinted = false;
    std::vector<std::string> shopTypes;
    std::vector<WaveArea> areas; // stock areas of the filter
};

inline constexpr const char *kDefaultExtendedSwitch = "0000000000";

// A picking-wave scheme (G_Cfg_WaveSchema with its goods rows and its Schematype 0 rows).
struct WaveSchema
{
    long long id = 0;
    std::string name;
    std::string pri = "0";
    bool sameWareHouse = true;
    bool sameShop = false;
    bool sameLogistic = true;
    bool sepSkusNum = false;
    bool sameTradeFlag = false;
    bool routeWayNo = false;
    bool bicTrade = false;
    std::string singleSkuTotal = "0";
    std::string multiSkusTotal = "0";
    bool restGenerate = false;
    std::string exSkusKindGT = "0";
    std::string exSkusTotalGT = "0";
    std::string exGoodsProperty;
    std::string sameTradeGoodsMin = "0";
    std::string sameTradeGoodsSymbol = ">=";
    int prepackage = 0; // 0 no restriction, 1 "非预包装订单", 2 "预包装订单"
    WaveChoice includeTradeFlag; // order flags that exclude an order
    bool noPostID = false;
    bool noPositionGoods = false;
    bool haveFitGoods = false;
    bool includeRemark = false;
    bool includeCustomerRemark = false;
    std::vector<WaveArea> excludeAreas;
    WaveFilter filter;
    bool singleTradeSameRecNO = false;
    bool disMultiSpec = true;
    std::string extendedSwitch = kDefaultExtendedSwitch;
    // Built on save.
    std::string exSkusDesc;
    std::string filterDesc;
};

// A single-item hot-seller scheme (g_cfg_waveschema_popular with its goods and Schematype 1 rows).
struct PopularWaveSchema
{
    long long id = 0;
    std::string name;
    std::string minHotCake;
    std::string maxGoodsKind = "0";
    std::string pri = "0";
    WaveFilter filter; // without the goods class
    bool noPostID = false;
    bool includeRemark = false;
    bool includeCustomerRemark = false;
    WaveChoice includeTradeFlag;
    bool onlyDistSingleGoodsKinds = false;
    std::string filterDesc; // built on save
};

// "仅相同货品相同数量" is the first character of ExtendedSwitch; the other nine are written back as
// they were read (a stored value shorter than ten characters is filled with "0").
std::string WithSameGoodsSameCount(const std::string &extendedSwitch, bool on);
bool SameGoodsSameCount(const std::string &extendedSwitch);

} // namespace orva
