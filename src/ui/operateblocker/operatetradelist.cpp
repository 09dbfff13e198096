/*
 * Adds order overlap to the base clash test: after the key check, an order operation also clashes
 * with any running operation that holds one of its orders. The index has its own mutex so
 * TradeHeld can read it without the list lock. The hooks take that mutex while the list lock is
 * already held.
 */
#include "ui/operateblocker/operatetradelist.h"

#include "ui/operateblocker/operatetrade.h"

namespace orva::OperateBlocker {

bool TOperateTradeList::TradeHeld(std::int64_t tradeId) const
{
    const std::lock_guard<std::mutex> lock(m_indexLock);
    return m_index.Held(tradeId);
}

const TOperate *TOperateTradeList::FindClash(const TOperate &operate) const
{
    // A key clash is reported first, so the message names the same-key operation.
    if (const TOperate *same = TOperateList::FindClash(operate))
        return same;
    const auto *trade = dynamic_cast<const TOperateTrade *>(&operate);
    if (!trade)
        return nullptr;
    const std::lock_guard<std::mutex> lock(m_indexLock);
    return m_index.Holder(*trade);
}

void TOperateTradeList::Added(TOperate &operate)
{
    TOperateList::Added(operate);
    if (auto *trade = dynamic_cast<TOperateTrade *>(&operate)) {
        const std::lock_guard<std::mutex> lock(m_indexLock);
        m_index.Add(trade);
    }
}

void TOperateTradeList::Removed(TOperate &operate)
{
    TOperateList::Removed(operate);
    if (auto *trade = dynamic_cast<TOperateTrade *>(&operate)) {
        const std::lock_guard<std::mutex> lock(m_indexLock);
        m_index.Remove(trade);
    }
}

} // namespace orva::OperateBlocker
