#pragma once

#include "masking/commonlistviewasyncintafterthd.h"
#include "masking/commonlistviewasyncintthd.h"
#include "masking/commonlistviewasynclocalthd.h"
#include "masking/commonlistviewasynclogthd.h"
#include "masking/commonlistviewasyncupdateinfothd.h"
#include "masking/commonlistviewasyncview.h"
#include "masking/decryptlog.h"
#include "masking/sensitivedecryptor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace orva {

// The background decryption of one list: the keys of the rows shown go in batches to the
// interface thread (the decryption services), the answers through the after thread and, for
// addresses, the local thread (address parts) to the update thread, which hands them to the main
// thread; a log thread writes the requests and failures. Worker threads never touch the list.
// Destroying the engine stops every thread first; values still on their way are dropped.
class TCommonListViewAsync
{
public:
    // The log goes to `logFolder` when `logEnabled` (rule "ListViewAsyncWriteLogEnable" = "1").
    TCommonListViewAsync(TDecryptContext context, TSensitiveInfoCacheEntity &cache, const std::string &logFolder,
                         bool logEnabled, QObject *owner = nullptr);
    ~TCommonListViewAsync();

    // The main thread's event for finished values; Start without it raises "async event is null".
    void SetHandler(TCommonListViewAsyncHandler handler);
    // Progress texts while starting and the batch counter ("0 /" n "...", k " / " n "...").
    std::function<void(const std::string &)> OnProgress;

    // Drops the work not started and sends these keys, `batchOrders` orders (records) per batch.
    void Start(const SensitiveInfoTypes::TSensitiveKeyList &keys, int batchOrders = 20);
    // Drops the work not started (a reload); answers still arriving are applied by row key.
    void Cancel();
    // Waits until every thread is idle (tests, benchmarks; the values then wait in the main
    // thread's event queue).
    void WaitIdle();
    void Stop();

    int TasksTotal() const { return m_total; }
    TSensitiveDecryptor &Decryptor() { return m_decryptor; }
    TDecryptLog &Log() { return m_log; }

private:
    void Progress(const std::string &text);

    TDecryptLog m_log;
    TSensitiveDecryptor m_decryptor;
    TCommonListViewAsyncView *m_view;
    TCommonListViewAsyncLogThd m_logThd;
    TCommonListViewAsyncUpdateInfoThd m_updateThd;
    TCommonListViewAsyncLocalThd m_localThd;
    TCommonListViewAsyncIntAfterThd m_afterThd;
    TCommonListViewAsyncIntThd m_intThd;
    int m_total = 0;
    bool m_started = false;
};

inline constexpr const char *kAsyncEventNull = "async event is null";
// Batches asked at once.
inline constexpr int kAsyncInterfaceLanes = 4;

} // namespace orva
