#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace orva::OperateBlocker {

class TOperateTradeBlocker;

// The module's blockers by kind, each created on first use: 0 for module operations, 1 for order
// operations. Another kind raises "unknow blocker(<kind>)".
class TOperateTradeBlockerManager final
{
public:
    static TOperateTradeBlockerManager &Instance();

    TOperateTradeBlockerManager();
    ~TOperateTradeBlockerManager();
    TOperateTradeBlocker &GetBlocker(int kind);

private:
    std::mutex m_lock;
    std::map<int, std::unique_ptr<TOperateTradeBlocker>> m_blockers;
};

} // namespace orva::OperateBlocker
