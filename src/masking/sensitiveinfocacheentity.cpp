/*
 * Keeps an in-memory map from key text to clear value, guarded by a lock, with one process-wide
 * instance from Session(). Switching it off empties it. While it is off, every lookup misses and
 * every store is dropped.
 */
#include "masking/sensitiveinfocacheentity.h"

namespace orva {

void TSensitiveInfoCacheEntity::SetEnabled(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_enabled = on;
    // The map is emptied on disable, so switching back on starts with no stale values.
    if (!on)
        m_values.clear();
}

bool TSensitiveInfoCacheEntity::Enabled() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_enabled;
}

std::optional<std::string> TSensitiveInfoCacheEntity::Find(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_enabled)
        return std::nullopt;
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void TSensitiveInfoCacheEntity::Store(const std::string &key, const std::string &clearText)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_enabled)
        m_values[key] = clearText;
}

void TSensitiveInfoCacheEntity::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_values.clear();
}

std::size_t TSensitiveInfoCacheEntity::Size() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_values.size();
}

TSensitiveInfoCacheEntity &TSensitiveInfoCacheEntity::Session()
{
    // A function-local static, created once on first use; the language makes its initialisation
    // thread-safe.
    static TSensitiveInfoCacheEntity cache;
    return cache;
}

} // namespace orva
