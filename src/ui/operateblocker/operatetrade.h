#pragma once

#include "ui/operateblocker/operate.h"

#include <cstdint>
#include <vector>

namespace orva::OperateBlocker {

// An operation on orders: besides its key, it may not run while another order operation holds
// one of its orders.
class TOperateTrade final : public TOperate
{
public:
    TOperateTrade(std::string key, std::string name, std::int64_t code, std::vector<std::int64_t> tradeIds);
    ~TOperateTrade() override;

    const std::vector<std::int64_t> &TradeIds() const { return m_tradeIds; }

private:
    std::vector<std::int64_t> m_tradeIds;
};

} // namespace orva::OperateBlocker
