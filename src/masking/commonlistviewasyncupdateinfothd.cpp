/*
 * Gathers finished values and done counts under its own lock, and delivers what has built up from
 * a queued job.
 */
#include "masking/commonlistviewasyncupdateinfothd.h"

namespace orva {

TCommonListViewAsyncUpdateInfoThd::TCommonListViewAsyncUpdateInfoThd(Deliver deliver)
    : TCommonListViewAsyncThdBase("UpdateInfoThd"), m_deliver(std::move(deliver))
{
}

void TCommonListViewAsyncUpdateInfoThd::Add(std::vector<TCommonListViewAsyncUpdateItem> items, int tasksDone)
{
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        for (auto &item : items)
            m_pending.items.push_back(std::move(item));
        m_pending.tasksDone += tasksDone;
    }
    // Every Add posts a job, but the first job to run takes all that is pending; later jobs find
    // nothing and deliver nothing.
    Post([this] {
        TCommonListViewAsyncUpdateInfoThdItem ready;
        {
            std::lock_guard<std::mutex> lock(m_pendingLock);
            std::swap(ready, m_pending);
        }
        // Empty hand-overs are skipped, so the main thread only gets updates with values or
        // progress.
        if (!ready.items.empty() || ready.tasksDone > 0)
            m_deliver(std::move(ready));
    });
}

} // namespace orva
