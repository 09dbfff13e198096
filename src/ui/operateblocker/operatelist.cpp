/*
 * Holds one blocker's registered operations in a vector, all under one mutex. A section map
 * detects key clashes and an instance map answers busy checks. Register tests for a clash and adds
 * the operation under the lock, then shows the blocked message after releasing it. Derived lists
 * widen the clash test and add bookkeeping through the FindClash, Added and Removed hooks, which
 * run with the lock held.
 */
#include "ui/operateblocker/operatelist.h"

#include "ui/operateblocker/instanceoperate.h"
#include "ui/operateblocker/operate.h"
#include "ui/operateblocker/operateblockedmessage.h"

#include <algorithm>

namespace orva::OperateBlocker {

TOperateList::TOperateList() = default;

TOperateList::~TOperateList()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // Clears each remaining operation's back-pointer, so a later Unregister from an operation that
    // outlives the list does nothing.
    for (TOperate *operate : m_operates)
        operate->m_list.store(nullptr);
}

bool TOperateList::Register(TOperate *operate)
{
    std::string running;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // A null operation is only a probe. It reports blocked, naming the oldest registered
        // operation, when the list is not empty.
        if (!operate) {
            if (m_operates.empty())
                return false;
            running = m_operates.front()->Name();
        } else if (const TOperate *clash = FindClash(*operate)) {
            running = clash->Name();
        } else {
            if (operate->Registered())
                return false; // already running in a list: registering twice changes nothing
            operate->m_list.store(this);
            m_operates.push_back(operate);
            // The section map holds one operation per section; FindClash above has already shown
            // this section is free.
            m_sections.Add(operate->SectionKey(), operate);
            Added(*operate);
            return false;
        }
    }
    // Told outside the lock: the running operation may end meanwhile without waiting for the user.
    ShowOperateBlocked(running);
    return true;
}

void TOperateList::Unregister(TOperate *operate)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // An operation that is not in the list, such as one whose registration was blocked, is
    // ignored.
    const auto found = std::find(m_operates.begin(), m_operates.end(), operate);
    if (found == m_operates.end())
        return;
    m_operates.erase(found);
    m_sections.Remove(operate->SectionKey(), operate);
    Removed(*operate);
    // The back-pointer is cleared last, after the hooks that still read the operation's section
    // key and type.
    operate->m_list.store(nullptr);
}

std::size_t TOperateList::Count() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_operates.size();
}

bool TOperateList::Running(const std::string &key) const
{
    // Folding happens before the lock. Raw keys are compared, not section keys, so an instance
    // operation of any instance matches.
    const std::string folded = FoldedKey(key);
    const std::lock_guard<std::mutex> lock(m_lock);
    return std::any_of(m_operates.begin(), m_operates.end(),
                       [&](const TOperate *operate) { return FoldedKey(operate->Key()) == folded; });
}

bool TOperateList::InstanceBusy(const void *instance) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_instances.Busy(instance);
}

const TOperate *TOperateList::FindClash(const TOperate &operate) const
{
    return m_sections.Find(operate.SectionKey());
}

void TOperateList::Added(TOperate &operate)
{
    // Only instance operations enter the instance map; other operations leave it unchanged.
    if (auto *instance = dynamic_cast<TInstanceOperate *>(&operate))
        m_instances.Add(instance);
}

void TOperateList::Removed(TOperate &operate)
{
    if (auto *instance = dynamic_cast<TInstanceOperate *>(&operate))
        m_instances.Remove(instance);
}

} // namespace orva::OperateBlocker
