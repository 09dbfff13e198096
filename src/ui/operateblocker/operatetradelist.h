#pragma once

#include "ui/operateblocker/operatelist.h"
#include "ui/operateblocker/operatetradeindexlist.h"

#include <cstdint>

namespace orva::OperateBlocker {

// The running operations of an order blocker: keyed operations as in every list, and order
// operations that also clash when they share an order.
class TOperateTradeList final : public TOperateList
{
public:
    bool TradeHeld(std::int64_t tradeId) const;

protected:
    const TOperate *FindClash(const TOperate &operate) const override;
    void Added(TOperate &operate) override;
    void Removed(TOperate &operate) override;

private:
    TOperateTradeIndexList m_index;
    mutable std::mutex m_indexLock; // read from outside the list's own lock by TradeHeld
};

} // namespace orva::OperateBlocker
