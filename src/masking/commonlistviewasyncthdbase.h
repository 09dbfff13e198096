#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orva {

// A worker of the background decryption: its own thread(s) running posted jobs in order, until
// stopped. Stop() drops the jobs not started and waits for the running ones; it is called before
// anything a job uses goes away.
class TCommonListViewAsyncThdBase
{
public:
    explicit TCommonListViewAsyncThdBase(std::string name, int threads = 1);
    virtual ~TCommonListViewAsyncThdBase();

    TCommonListViewAsyncThdBase(const TCommonListViewAsyncThdBase &) = delete;
    TCommonListViewAsyncThdBase &operator=(const TCommonListViewAsyncThdBase &) = delete;

    void Start();
    void Stop();
    bool Stopping() const;
    // Drops the jobs not started yet.
    void Clear();
    // Waits until no job is queued or running (for tests and the synchronous mode).
    void WaitIdle();
    const std::string &Name() const { return m_name; }

protected:
    void Post(std::function<void()> job);

private:
    void Run();

    std::string m_name;
    int m_threadCount;
    std::vector<std::thread> m_threads;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    int m_running = 0;
    bool m_stop = false;
};

} // namespace orva
