/*
 * Maps each held order id to the operation holding it. Holder scans the operation's ids in sorted
 * order and returns the holder of the first one found held.
 */
#include "ui/operateblocker/operatetradeindexlist.h"

#include "ui/operateblocker/operatetrade.h"

namespace orva::OperateBlocker {

const TOperateTrade *TOperateTradeIndexList::Holder(const TOperateTrade &operate) const
{
    for (std::int64_t id : operate.TradeIds()) {
        const auto found = m_holders.find(id);
        if (found != m_holders.end())
            return found->second;
    }
    return nullptr;
}

void TOperateTradeIndexList::Add(TOperateTrade *operate)
{
    // Overwrites any earlier holder of an id; the list's clash check normally keeps ids from being
    // shared.
    for (std::int64_t id : operate->TradeIds())
        m_holders[id] = operate;
}

void TOperateTradeIndexList::Remove(const TOperateTrade *operate)
{
    for (std::int64_t id : operate->TradeIds()) {
        const auto found = m_holders.find(id);
        // Erases only entries that still point at this operation, so an id since taken over by
        // another holder survives.
        if (found != m_holders.end() && found->second == operate)
            m_holders.erase(found);
    }
}

} // namespace orva::OperateBlocker
