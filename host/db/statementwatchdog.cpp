/*
 * Runs one watcher thread per watchdog, which sleeps on m_wake until the deadline or until Finish
 * sets m_finished. On timeout it sets m_fired, sends KILL QUERY through the separate killer
 * connection, waits kGrace more, then sends KILL CONNECTION. The flags and each Kill call are
 * guarded by m_mutex, so DropNow, Finish and Fired wait while a kill is being sent. The destructor
 * calls Finish, so the thread is joined before the members it reads go away.
 */
#include "statementwatchdog.h"

#include <mysql.h>

#include <string>

namespace orva::host {

namespace {

// How long a killed statement may take to end before its connection is dropped.
constexpr std::chrono::milliseconds kGrace(500);

} // namespace

StatementWatchdog::StatementWatchdog(MYSQL *killer, unsigned long threadId, std::chrono::milliseconds limit)
    : m_killer(killer), m_threadId(threadId)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The deadline is fixed here from steady_clock, so the limit counts from construction and
    // ignores wall-clock changes.
    m_thread = std::thread([this, deadline] { Watch(deadline); });
}

StatementWatchdog::~StatementWatchdog()
{
    Finish();
}

void StatementWatchdog::Kill(bool connection)
{
    if (!m_killer)
        return;
    const std::string sql = std::string(connection ? "KILL CONNECTION " : "KILL QUERY ") + std::to_string(m_threadId);
    // A failure (the statement ended and its connection went meanwhile) leaves nothing to stop.
    if (mysql_real_query(m_killer, sql.data(), static_cast<unsigned long>(sql.size())) == 0) {
        if (MYSQL_RES *rest = mysql_store_result(m_killer))
            mysql_free_result(rest);
    }
}

void StatementWatchdog::Watch(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_until(lock, deadline, [this] { return m_finished; }))
        return;
    m_fired = true;
    Kill(false);
    if (m_wake.wait_for(lock, kGrace, [this] { return m_finished; }))
        return;
    Kill(true);
}

void StatementWatchdog::DropNow()
{
    std::lock_guard lock(m_mutex);
    if (!m_finished)
        Kill(true);
}

void StatementWatchdog::Finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool StatementWatchdog::Fired() const
{
    std::lock_guard lock(m_mutex);
    return m_fired;
}

} // namespace orva::host
