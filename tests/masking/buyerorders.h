#pragma once

#include <functional>
#include <string>

namespace orva::test {

// Seeds `count` orders (TradeID 1..count, TradeNO "T<id>") of three shops as the platforms deliver
// them: shop 1 (platform "淘宝") starred values, shop 3 ("京东") encrypted ones, shop 8
// ("huaweibop") starred; every fifth order is of shop 3, every seventh of shop 8. The clear values
// ("买家<id>", "nick<id>", "139<8-digit id>", "幸福路<id>号") sit behind the stand-in services. The
// original orders mirror the orders with their address parts.
void SeedBuyerOrders(const std::function<void(const std::string &)> &exec, int count);

// The clear values of an order as the seed makes them.
std::string ClearName(int tradeId);
std::string ClearNick(int tradeId);
std::string ClearMobile(int tradeId);
std::string ClearDetail(int tradeId);
int ShopOf(int tradeId);

} // namespace orva::test
