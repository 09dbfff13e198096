#pragma once

#include <cstdint>
#include <map>

namespace orva::OperateBlocker {

class TOperateTrade;

// The running order operations by order id.
class TOperateTradeIndexList
{
public:
    // The running operation holding one of the operation's orders, null when none.
    const TOperateTrade *Holder(const TOperateTrade &operate) const;
    void Add(TOperateTrade *operate);
    void Remove(const TOperateTrade *operate);
    bool Held(std::int64_t tradeId) const { return m_holders.count(tradeId) != 0; }

private:
    std::map<std::int64_t, TOperateTrade *> m_holders;
};

} // namespace orva::OperateBlocker
