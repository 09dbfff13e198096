/*
 * Queues log lines for the log's own thread, writing them in order.
 */
#include "masking/commonlistviewasynclogthd.h"

namespace orva {

TCommonListViewAsyncLogThd::TCommonListViewAsyncLogThd(TDecryptLog &log) : TCommonListViewAsyncThdBase("LogThd"), m_log(log)
{
}

void TCommonListViewAsyncLogThd::Add(const std::string &category, const std::string &text)
{
    // With the log disabled, nothing is queued, so a disabled log costs no job.
    if (!m_log.Enabled())
        return;
    Post([this, category, text] { m_log.Write(category, text); });
}

} // namespace orva
