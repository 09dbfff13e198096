#pragma once

#include <mutex>
#include <string>

namespace orva {

// The decryption log: one file per day in the log folder (created when missing), named
// "YYYY-MM-DD.Log", opened for appending; each line "hh:nn:ss:zzz:[<category>]<text>\r\n". Only
// requests and failures are written, never an answer (a clear value must not reach a file).
// Writing is off unless enabled (rule "ListViewAsyncWriteLogEnable" = "1").
class TDecryptLog
{
public:
    TDecryptLog(std::string folder, bool enabled) : m_folder(std::move(folder)), m_enabled(enabled) {}
    bool Enabled() const { return m_enabled; }
    const std::string &Folder() const { return m_folder; }
    void Write(const std::string &category, const std::string &text);
    // The file written today.
    std::string TodayFile() const;
    // The log folder of the session: "Log" in the host's folder.
    static std::string SessionFolder();

private:
    std::string m_folder;
    bool m_enabled;
    std::mutex m_lock;
};

} // namespace orva
