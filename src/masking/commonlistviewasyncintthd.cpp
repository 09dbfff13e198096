/*
 * Runs each batch through the decryptor on one of several lanes and reports either the answers or
 * a failure line naming the thread.
 */
#include "masking/commonlistviewasyncintthd.h"

namespace orva {

std::string AsyncFailureLine(const std::string &prefix, const std::exception *error)
{
    // A null error or one with empty text both give the unknown-error text.
    const std::string text = error ? error->what() : std::string();
    return prefix + (text.empty() ? std::string("未知异常") : text);
}

TCommonListViewAsyncIntThd::TCommonListViewAsyncIntThd(TSensitiveDecryptor &decryptor, Done done, Failed failed,
                                                       int lanes)
    : TCommonListViewAsyncThdBase("IntThd", lanes), m_decryptor(decryptor), m_done(std::move(done)),
      m_failed(std::move(failed))
{
}

void TCommonListViewAsyncIntThd::Add(TCommonListViewAsyncTask task)
{
    Post([this, task = std::move(task)] {
        try {
            // One call answers the whole batch; any throw turns the batch into a failure, and the
            // task is passed on either way.
            const auto answers = m_decryptor.Answer(task.keys);
            m_done(task, answers);
        } catch (const std::exception &error) {
            m_failed(task, AsyncFailureLine("IntThd Exception：", &error));
        } catch (...) {
            m_failed(task, AsyncFailureLine("IntThd Exception：", nullptr));
        }
    });
}

} // namespace orva
