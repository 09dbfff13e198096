/*
 * A job queue served by a fixed number of threads under one mutex. Post adds jobs, and Run takes
 * them in order. A running count plus the idle condition let WaitIdle and Clear know when nothing
 * is queued or running. Stop drops the queue and joins the threads, and Start creates them again.
 */
#include "masking/commonlistviewasyncthdbase.h"

namespace orva {

// A thread count below 1 becomes 1.
TCommonListViewAsyncThdBase::TCommonListViewAsyncThdBase(std::string name, int threads)
    : m_name(std::move(name)), m_threadCount(threads < 1 ? 1 : threads)
{
}

TCommonListViewAsyncThdBase::~TCommonListViewAsyncThdBase()
{
    Stop();
}

void TCommonListViewAsyncThdBase::Start()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Calling Start while the threads exist does nothing.
    if (!m_threads.empty())
        return;
    // Reset so that a Start after Stop gets working threads and accepted posts.
    m_stop = false;
    for (int i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back([this] { Run(); });
}

void TCommonListViewAsyncThdBase::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // Joined outside the lock, since a running job may itself Post and take the lock.
    for (std::thread &thread : m_threads)
        if (thread.joinable())
            thread.join();
    m_threads.clear();
    // Waiters are released, since WaitIdle's predicate accepts m_stop.
    m_idle.notify_all();
}

bool TCommonListViewAsyncThdBase::Stopping() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stop;
}

void TCommonListViewAsyncThdBase::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_jobs.clear();
    if (m_running == 0)
        m_idle.notify_all();
}

void TCommonListViewAsyncThdBase::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [this] { return m_stop || (m_jobs.empty() && m_running == 0); });
}

void TCommonListViewAsyncThdBase::Post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // After Stop, posts are dropped silently until the next Start.
        if (m_stop)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void TCommonListViewAsyncThdBase::Run()
{
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Counted under the same lock as the pop, so WaitIdle never sees an empty queue while
            // a job is in hand uncounted.
            ++m_running;
        }
        job(); // jobs catch their own failures
        {
            std::lock_guard<std::mutex> lock(m_lock);
            --m_running;
            // Only the thread that finds both queue and running count at zero wakes the idle
            // waiters.
            if (m_jobs.empty() && m_running == 0)
                m_idle.notify_all();
        }
    }
}

} // namespace orva
