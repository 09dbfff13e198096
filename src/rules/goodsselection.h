#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace orva {

// A goods entry of a rule value: goods and specification (-1 any, 0 none), goods or combination
// (bFit), a count, and for display the goods number and specification name.
struct TRuleGoods
{
    long long goodsId = 0;
    long long specId = 0;
    int bFit = 0;
    long long count = 0;
    int keepRest = 0; // "剩余货品不另行拆分", written only where the item offers it
    std::string goodsNo;
    std::string specName;
};

// ";<goods>,<spec>,<bFit>,<count>" per entry (and ",<keepRest>" when withKeepRest).
std::string FormatRuleGoods(const std::vector<TRuleGoods> &goods, bool withKeepRest);
// Parses the format above; raises OrvaError naming the entry that does not parse.
std::vector<TRuleGoods> ParseRuleGoods(const std::string &value);
// Fills goods numbers and specification names from the goods tables.
void FillGoodsNames(std::vector<TRuleGoods> &goods);
// ",<goods no><spec>(<count>)" per entry, without the leading comma.
std::string GoodsDisplayText(const std::vector<TRuleGoods> &goods);

// The hand-over with the host's goods library: stages the current goods in G_sys_FilterGoods for
// the client, runs the goods selection of "Goods.dll" modally, reads the choice back and removes
// the client's rows again. nullopt when the user cancelled.
std::optional<std::vector<TRuleGoods>> SelectRuleGoods(QWidget *owner, const std::vector<TRuleGoods> &current,
                                                       const std::string &callerName, bool withCount);

} // namespace orva
