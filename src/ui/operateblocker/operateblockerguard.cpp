/*
 * Builds and registers the operation for a guarded scope. The guard owns it, so destroying the
 * guard unregisters it. A kind other than 0 or 1 throws from GetBlocker before any operation is
 * built.
 */
#include "ui/operateblocker/operateblockerguard.h"

#include "ui/operateblocker/moduleoperate.h"
#include "ui/operateblocker/operatetrade.h"
#include "ui/operateblocker/operatetradeblocker.h"
#include "ui/operateblocker/operatetradeblockermanager.h"

namespace orva::OperateBlocker {

TOperateBlockerGuard::TOperateBlockerGuard(std::int64_t code, int kind, const std::string &name, const std::string &key)
    : m_code(kind >= 1 ? code : 0)
{
    TOperateTradeBlocker &blocker = TOperateTradeBlockerManager::Instance().GetBlocker(kind);
    // With name "Export", code 42 and no key, the key is "Export#42" and the order list is {42}.
    if (kind >= 1)
        m_operate = std::make_unique<TOperateTrade>(key.empty() ? name + "#" + std::to_string(m_code) : key, name,
                                                    m_code, std::vector<std::int64_t>{m_code});
    else
        m_operate = std::make_unique<TModuleOperate>(key.empty() ? name : key, name);
    m_blocked = blocker.Register(m_operate.get());
}

TOperateBlockerGuard::~TOperateBlockerGuard() = default;

} // namespace orva::OperateBlocker
