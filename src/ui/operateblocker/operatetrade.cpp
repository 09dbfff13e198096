/*
 * An order operation sorts and deduplicates its order ids at construction, so {7, 3, 7} becomes
 * {3, 7} and index updates touch each order once. It unregisters first thing in its destructor.
 */
#include "ui/operateblocker/operatetrade.h"

#include <algorithm>
#include <utility>

namespace orva::OperateBlocker {

TOperateTrade::TOperateTrade(std::string key, std::string name, std::int64_t code, std::vector<std::int64_t> tradeIds)
    : TOperate(std::move(key), std::move(name), code), m_tradeIds(std::move(tradeIds))
{
    std::sort(m_tradeIds.begin(), m_tradeIds.end());
    m_tradeIds.erase(std::unique(m_tradeIds.begin(), m_tradeIds.end()), m_tradeIds.end());
}

TOperateTrade::~TOperateTrade() { Unregister(); }

} // namespace orva::OperateBlocker
