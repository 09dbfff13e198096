#pragma once

#include "ui/operateblocker/operatetradelist.h"

namespace orva::OperateBlocker {

class TOperate;

// One blocker of the module (one per kind): its running operations and the orders they hold.
class TOperateTradeBlocker final
{
public:
    explicit TOperateTradeBlocker(int kind) : m_kind(kind) {}

    int Kind() const { return m_kind; }
    // See TOperateList::Register: true when blocked (the user was told), false when registered.
    bool Register(TOperate *operate) { return m_list.Register(operate); }
    TOperateTradeList &List() { return m_list; }

private:
    int m_kind;
    TOperateTradeList m_list;
};

} // namespace orva::OperateBlocker
