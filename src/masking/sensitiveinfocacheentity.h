#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace orva {

// The clear values obtained in this session, per key text (memory only: nothing is written to a
// disk). Every access holds the entity's lock, since the list's worker threads fill it while the
// main thread reads it. The setting "SensitiveInfoCache" = "0" switches it off (then every ask goes
// to the service).
class TSensitiveInfoCacheEntity
{
public:
    void SetEnabled(bool on);
    bool Enabled() const;
    std::optional<std::string> Find(const std::string &key) const;
    void Store(const std::string &key, const std::string &clearText);
    void Clear();
    std::size_t Size() const;

    // The session's cache, shared by every list.
    static TSensitiveInfoCacheEntity &Session();

private:
    mutable std::mutex m_lock;
    bool m_enabled = true;
    std::unordered_map<std::string, std::string> m_values;
};

} // namespace orva
