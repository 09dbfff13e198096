#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

typedef struct st_mysql MYSQL;

namespace orva::host {

// Stops a statement of another connection from outside its session, so that nothing the
// statement says (SET STATEMENT max_statement_time=0 FOR …) can switch the limit off, and so that
// the time the server spends parsing counts too. At the deadline it sends "KILL QUERY <id>" on a
// connection of its own; when the statement has still not ended after a short grace, "KILL
// CONNECTION <id>", which also drops the watched connection under a client still waiting.
class StatementWatchdog
{
public:
    // killer: an open connection that only the watchdog uses while it watches; threadId: the
    // server's id of the watched connection. Watching starts at once.
    StatementWatchdog(MYSQL *killer, unsigned long threadId, std::chrono::milliseconds limit);
    ~StatementWatchdog();

    StatementWatchdog(const StatementWatchdog &) = delete;
    StatementWatchdog &operator=(const StatementWatchdog &) = delete;

    // Drops the watched connection at once (its result is being cut off).
    void DropNow();
    // The statement ended: stop watching. Called again, does nothing.
    void Finish();
    // Whether the deadline passed and the statement was killed.
    bool Fired() const;

private:
    void Watch(std::chrono::steady_clock::time_point deadline);
    // Sends "KILL QUERY <id>" or "KILL CONNECTION <id>"; the caller holds m_mutex.
    void Kill(bool connection);

    MYSQL *m_killer;
    unsigned long m_threadId;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace orva::host
