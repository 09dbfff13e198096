#pragma once

#include "ui/operateblocker/operatebase.h"

#include <atomic>

namespace orva::OperateBlocker {

class TOperateList;

// One running operation. The list it is registered in (not owned) is set by a successful
// registration; destroying the operation unregisters it, so its key is free again at once.
// Classes derived from it unregister first thing in their own destructor, before the parts the
// list's checks read are gone.
class TOperate : public TOperateBase
{
public:
    using TOperateBase::TOperateBase;
    ~TOperate() override;

    TOperateList *List() const { return m_list.load(); }
    bool Registered() const { return List() != nullptr; }
    // Leaves the list (nothing when not registered).
    void Unregister();

private:
    friend class TOperateList;
    std::atomic<TOperateList *> m_list{nullptr};
};

} // namespace orva::OperateBlocker
