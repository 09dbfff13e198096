#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace orva {

// A goods entry chosen through the host's goods selection, with what is shown for it.
struct WarehouseGoods
{
    long long goodsId = 0;
    long long specId = -1; // -1 any specification
    int bFit = 0;          // 1 combination
    std::string goodsNo;
    std::string specName;
    bool operator==(const WarehouseGoods &other) const
    {
        return goodsId == other.goodsId && specId == other.specId && bFit == other.bFit;
    }
};

struct WarehouseGoodsChoice
{
    std::vector<WarehouseGoods> goods;
    std::string relation = "or";
};

// The hand-over with "Goods.dll": stages the current goods in G_sys_FilterGoods under this
// client, runs the goods selection ("仓库匹配规则") modally, reads the rows back and removes the
// client's rows again in every path. nullopt when the user cancelled. Raises OrvaError when the
// goods library is not loaded.
std::optional<WarehouseGoodsChoice> SelectWarehouseGoods(QWidget *owner, const std::vector<WarehouseGoods> &current,
                                                         bool only, const std::string &relation);

// "<GoodsNO>（<spec>）", "<GoodsNO>[_不限规格_]" or the combination's number alone.
std::string WarehouseGoodsText(const WarehouseGoods &goods);
// Fills goods numbers and specification names (a combination's number from G_Goods_GoodsListFit).
void FillWarehouseGoodsNames(std::vector<WarehouseGoods> &goods);

} // namespace orva
