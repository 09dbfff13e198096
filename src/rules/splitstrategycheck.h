#pragma once

#include <map>
#include <string>
#include <utility>

namespace orva {

// The checks of a split strategy ("拆单策略") page before saving, in this order; the first
// failing one stops with its message. Values as the page's items hold them ("" / "-1" / "0" = off):
//   "SplitTradeByGoodsWeight"    "<weight>,<total weight>"  positive numbers
//   "SplitTradeByGoodsCount"     "<count>,<total count>"    positive whole numbers
//   "bLimitGoodsSpecCount"       "1,<count>"                positive whole number
//   "SplitTradeByGoodsVol"       "<volume>"                 positive number
//   "bStopPurchaseCHKbyAllTotal" "1,<min>,<max>"            amounts, min not above max
// Returns (key, message); an empty message when all pass.
std::pair<std::string, std::string> CheckSplitStrategy(const std::map<std::string, std::string> &values);

// Whether the key is one of the keys above.
bool IsSplitStrategyKey(const std::string &key);

} // namespace orva
