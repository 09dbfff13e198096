#pragma once

#include "ui/operateblocker/instanceoperatemap.h"
#include "ui/operateblocker/sectionmap.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace orva::OperateBlocker {

class TOperate;

// The running operations of one blocker, guarded by its own lock: the check for a running
// operation of the same key and the registration happen under it, so two threads cannot both
// register one key. The message naming the running operation is shown after the lock is released,
// so that the running operation can finish (and unregister) while the user reads it.
class TOperateList
{
public:
    TOperateList();
    virtual ~TOperateList();
    TOperateList(const TOperateList &) = delete;
    TOperateList &operator=(const TOperateList &) = delete;

    // True (blocked) when an operation of the same key runs: "正在进行“<its name>”，请稍候！" is shown
    // and the operation stays unregistered. Otherwise the operation joins the list: false.
    // With no operation, reports blocked when any operation runs.
    bool Register(TOperate *operate);
    void Unregister(TOperate *operate);

    std::size_t Count() const;
    bool Running(const std::string &key) const;       // an operation of this key (any case) runs
    bool InstanceBusy(const void *instance) const;    // an instance operation of this instance runs

protected:
    // Under the lock: the running operation the new one may not run beside, null when none.
    virtual const TOperate *FindClash(const TOperate &operate) const;
    virtual void Added(TOperate &operate);
    virtual void Removed(TOperate &operate);

private:
    mutable std::mutex m_lock;
    std::vector<TOperate *> m_operates;
    TSectionMap m_sections;
    TInstanceOperateMap m_instances;
};

} // namespace orva::OperateBlocker
