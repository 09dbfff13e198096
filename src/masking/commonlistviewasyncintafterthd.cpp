/*
 * Sorts one batch's decryption answers into cell values, plain values first and then addresses
 * that still need their parts, passing each group to the next stage. Failures are reported as a
 * log line instead of escaping the thread.
 */
#include "masking/commonlistviewasyncintafterthd.h"

#include "masking/commonlistviewasyncintthd.h"

namespace orva {

TCommonListViewAsyncIntAfterThd::TCommonListViewAsyncIntAfterThd(Next next, Failed failed)
    : TCommonListViewAsyncThdBase("IntAfterThd"), m_next(std::move(next)), m_failed(std::move(failed))
{
}

void TCommonListViewAsyncIntAfterThd::Add(const TCommonListViewAsyncTask &task,
                                          const std::map<std::string, TDecryptAnswer> &answers)
{
    // The task and answers are copied into the job, since the references given to Add do not
    // outlive the call.
    Post([this, task, answers] {
        try {
            std::vector<TCommonListViewAsyncUpdateItem> plain;
            std::vector<TCommonListViewAsyncUpdateItem> addresses;
            for (const auto &key : task.keys) {
                // Answers are keyed by the key's text; a key with no answer or a refused one
                // produces no item.
                const auto answer = answers.find(key.Text());
                if (answer == answers.end() || !answer->second.ok)
                    continue;
                TCommonListViewAsyncUpdateItem item{key.recordId, key.fieldName, key.secret,
                                                    answer->second.clearText, key.kind, key.tradeNo};
                (key.kind == "address" && key.encryptType != "0" ? addresses : plain).push_back(std::move(item));
            }
            // At most two calls per batch: one for plain values, one for addresses. An exception
            // while sorting sends neither group.
            if (!plain.empty())
                m_next(std::move(plain), false);
            if (!addresses.empty())
                m_next(std::move(addresses), true);
        } catch (const std::exception &error) {
            m_failed(AsyncFailureLine("IntAfterThd Exception：", &error));
        } catch (...) {
            m_failed(AsyncFailureLine("IntAfterThd Exception：", nullptr));
        }
    });
}

} // namespace orva
