#pragma once

#include "masking/commonlistviewasynctypes.h"

#include <QObject>

namespace orva {

// Ties one list to the engine: it lives on the main thread, and the engine's update thread hands
// finished values to it by queued calls, which run the handler there. Values still queued when it
// is destroyed are dropped with it.
class TCommonListViewAsyncView final : public QObject
{
    Q_OBJECT
public:
    explicit TCommonListViewAsyncView(QObject *parent = nullptr);
    void SetHandler(TCommonListViewAsyncHandler handler) { m_handler = std::move(handler); }
    bool HasHandler() const { return static_cast<bool>(m_handler); }
    // From any thread: runs the handler with the values on the main thread.
    void Deliver(TCommonListViewAsyncUpdateInfoThdItem values);

private:
    TCommonListViewAsyncHandler m_handler;
};

} // namespace orva
