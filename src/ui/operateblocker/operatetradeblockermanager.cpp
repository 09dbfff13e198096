/*
 * A process-wide registry that creates each blocker on first request under a mutex. Concurrent
 * callers asking for one kind get the same blocker, which lives as long as the manager.
 */
#include "ui/operateblocker/operatetradeblockermanager.h"

#include "ui/operateblocker/operatetradeblocker.h"

#include "orva/error.h"

#include <string>

namespace orva::OperateBlocker {

TOperateTradeBlockerManager &TOperateTradeBlockerManager::Instance()
{
    static TOperateTradeBlockerManager manager;
    return manager;
}

TOperateTradeBlockerManager::TOperateTradeBlockerManager() = default;
TOperateTradeBlockerManager::~TOperateTradeBlockerManager() = default;

TOperateTradeBlocker &TOperateTradeBlockerManager::GetBlocker(int kind)
{
    // Checked before locking: only kinds 0 and 1 exist, and anything else throws OrvaError.
    if (kind != 0 && kind != 1)
        throw OrvaError("unknow blocker(" + std::to_string(kind) + ")");
    const std::lock_guard<std::mutex> lock(m_lock);
    std::unique_ptr<TOperateTradeBlocker> &blocker = m_blockers[kind];
    if (!blocker)
        blocker = std::make_unique<TOperateTradeBlocker>(kind);
    return *blocker;
}

} // namespace orva::OperateBlocker
