#pragma once

#include "masking/commonlistviewasyncthdbase.h"
#include "masking/commonlistviewasynctypes.h"

#include <functional>
#include <mutex>

namespace orva {

// Hands finished values to the main thread: what arrives while one hand-over is on its way is
// gathered into the next, so the main thread gets few, larger updates.
class TCommonListViewAsyncUpdateInfoThd final : public TCommonListViewAsyncThdBase
{
public:
    // Delivers to the main thread (a queued call); never touches the list itself.
    using Deliver = std::function<void(TCommonListViewAsyncUpdateInfoThdItem)>;
    explicit TCommonListViewAsyncUpdateInfoThd(Deliver deliver);
    void Add(std::vector<TCommonListViewAsyncUpdateItem> items, int tasksDone);

private:
    Deliver m_deliver;
    std::mutex m_pendingLock;
    TCommonListViewAsyncUpdateInfoThdItem m_pending;
};

} // namespace orva
