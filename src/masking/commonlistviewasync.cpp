/*
 * Builds and drives the decryption pipeline of one list. Start cuts the keys into batches and
 * posts them to the interface thread. Each batch's answers pass to the after thread, then through
 * the local thread when they are addresses, and on to the update thread. The update thread hands
 * them to the view, and failures go to the log thread. The threads are started once and reused,
 * and Stop shuts them down from the first stage to the last.
 */
#include "masking/commonlistviewasync.h"

#include "orva/error.h"

#include <set>

namespace orva {

// Each lambda captures only this and reaches the other stages through their members, so a stage's
// callback is the only link to the next stage.
TCommonListViewAsync::TCommonListViewAsync(TDecryptContext context, TSensitiveInfoCacheEntity &cache,
                                           const std::string &logFolder, bool logEnabled, QObject *owner)
    : m_log(logFolder, logEnabled), m_decryptor(std::move(context), cache, &m_log), m_view(new TCommonListViewAsyncView(owner)),
      m_logThd(m_log),
      m_updateThd([this](TCommonListViewAsyncUpdateInfoThdItem values) { m_view->Deliver(std::move(values)); }),
      m_localThd([this](std::vector<TCommonListViewAsyncUpdateItem> items) { m_updateThd.Add(std::move(items), 0); },
                 [this](const std::string &line) { m_logThd.Add("Error", line); }),
      m_afterThd(
          [this](std::vector<TCommonListViewAsyncUpdateItem> items, bool needsLocal) {
              // Address values whose stored text is encrypted need their parts added first; all
              // other values go straight to the update thread with no batch count.
              if (needsLocal)
                  m_localThd.Add(std::move(items));
              else
                  m_updateThd.Add(std::move(items), 0);
          },
          [this](const std::string &line) { m_logThd.Add("Error", line); }),
      m_intThd(
          m_decryptor,
          [this](const TCommonListViewAsyncTask &task, const std::map<std::string, TDecryptAnswer> &answers) {
              // The batch counts as done as soon as its answers arrive, so the progress counter
              // can run ahead of values still in the after or local thread.
              m_afterThd.Add(task, answers);
              m_updateThd.Add({}, 1);
          },
          [this](const TCommonListViewAsyncTask &, const std::string &line) {
              // A failed batch still adds one to the done count, so the counter can reach the
              // total even when services fail.
              m_logThd.Add("Error", line); // the cells keep their masked texts
              m_updateThd.Add({}, 1);
          },
          kAsyncInterfaceLanes)
{
}

TCommonListViewAsync::~TCommonListViewAsync()
{
    // Every thread is joined before the view is deleted, so no stage can deliver to a view that is
    // already gone.
    Stop();
    delete m_view; // drops the values still queued for the main thread
}

void TCommonListViewAsync::SetHandler(TCommonListViewAsyncHandler handler)
{
    m_view->SetHandler(std::move(handler));
}

void TCommonListViewAsync::Progress(const std::string &text)
{
    if (OnProgress)
        OnProgress(text);
}

void TCommonListViewAsync::Start(const SensitiveInfoTypes::TSensitiveKeyList &keys, int batchOrders)
{
    // Checked before anything else, so a missing handler leaves the threads and queues as they
    // were.
    if (!m_view->HasHandler())
        throw OrvaError(kAsyncEventNull);
    Progress("清理线程");
    // Only the interface thread's queue is emptied; later stages keep the jobs they already hold.
    Cancel();
    // The threads start once; a later Start reuses them, and after Stop they are started again.
    if (!m_started) {
        Progress("启动接口线程");
        m_intThd.Start();
        m_afterThd.Start();
        Progress("启动本地方法线程");
        m_localThd.Start();
        Progress("启动日志线程");
        m_logThd.Start();
        m_updateThd.Start();
        m_started = true;
    }
    Progress("准备激活线程");
    // batches of whole records, so that one record's values travel together
    std::vector<TCommonListViewAsyncTask> tasks;
    std::set<std::string> inBatch;
    for (const auto &key : keys) {
        // A new batch starts at the first key and whenever a record not yet in the batch arrives
        // after batchOrders records are in it. With batchOrders 2 and records A,A,B,C, the batches
        // are {A,A,B} and {C}. With batchOrders at zero or below, every new record starts a batch.
        if (tasks.empty() || (!inBatch.count(key.recordId) && static_cast<int>(inBatch.size()) >= batchOrders)) {
            tasks.push_back({static_cast<int>(tasks.size()) + 1, {}});
            inBatch.clear();
        }
        inBatch.insert(key.recordId);
        tasks.back().keys.push_back(key);
    }
    // Counts batches, not keys; with no keys it is 0 and nothing is posted.
    m_total = static_cast<int>(tasks.size());
    Progress("开始打码中");
    Progress("0 /" + std::to_string(m_total) + "...");
    for (auto &task : tasks)
        m_intThd.Add(std::move(task));
}

void TCommonListViewAsync::Cancel()
{
    // Jobs already running in the lanes finish and their values are still delivered.
    m_intThd.Clear();
}

void TCommonListViewAsync::WaitIdle()
{
    // The stages are awaited in pipeline order, because an earlier stage's last job can post to
    // the later ones.
    m_intThd.WaitIdle();
    m_afterThd.WaitIdle();
    m_localThd.WaitIdle();
    m_updateThd.WaitIdle();
    m_logThd.WaitIdle();
}

void TCommonListViewAsync::Stop()
{
    // from the first stage to the last, so that no stage posts to one already stopped and gone
    m_intThd.Stop();
    m_afterThd.Stop();
    m_localThd.Stop();
    m_updateThd.Stop();
    m_logThd.Stop();
    m_started = false;
}

} // namespace orva
