/*
 * Loads the HTTP library with dlopen on first use, resolves its entry points into function
 * pointers under a mutex, and posts through them. Load must succeed before any pointer is used.
 * Post calls Load itself and turns each failure into text in errorOut instead of an exception.
 * DefaultPath picks the file from the environment or from the directory of the module that holds
 * this code.
 */
#include "data/orvahttplibrary.h"

#include "orva/error.h"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace orva {

namespace {

constexpr const char *kLoadFailed = "载入系统文件orvahttp.dll异常";
constexpr const char *kTooOld = "系统文件orvahttp.dll版本过低";

// A missing symbol gives a null pointer, so Load and Post check the entry points they need before
// using them.
template<typename Function>
Function Resolve(void *handle, const char *name)
{
    return reinterpret_cast<Function>(dlsym(handle, name));
}

} // namespace

OrvaHttpLibrary::OrvaHttpLibrary(std::string path) : m_path(std::move(path)) {}

OrvaHttpLibrary::~OrvaHttpLibrary()
{
    // A library kept loaded (the shared instance) is never closed, and an instance that never
    // loaded has no handle to close.
    if (m_handle && !m_keepLoaded)
        dlclose(m_handle);
}

OrvaHttpLibrary &OrvaHttpLibrary::Shared()
{
    // Never destroyed: loader threads may still post while the process ends.
    static OrvaHttpLibrary *shared = [] {
        auto *library = new OrvaHttpLibrary(DefaultPath());
        library->m_keepLoaded = true;
        return library;
    }();
    return *shared;
}

std::string OrvaHttpLibrary::DefaultPath()
{
    if (const char *path = std::getenv("ORVA_HTTP_LIBRARY"); path && *path)
        return path;
    Dl_info info{};
    // Unless ORVA_HTTP_LIBRARY is set, dladdr on one of this class's own functions names the file
    // that holds it. For example, /opt/app/lib/libx.so gives /opt/app/lib/liborvahttp.so. Without
    // a file name or a slash, the bare name leaves the search to dlopen.
    if (dladdr(reinterpret_cast<void *>(&OrvaHttpLibrary::DefaultPath), &info) && info.dli_fname) {
        std::string file = info.dli_fname;
        const auto slash = file.rfind('/');
        if (slash != std::string::npos)
            return file.substr(0, slash + 1) + "liborvahttp.so";
    }
    return "liborvahttp.so";
}

void OrvaHttpLibrary::Load()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_handle) {
        void *handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw OrvaError(kLoadFailed);
        const auto logSet = Resolve<LogSet>(handle, "orva_http_log_set");
        // orva_http_log_set is the one entry point required at load. The handle is closed before
        // raising, so a failed check leaves the object unloaded and a later Load tries again.
        if (!logSet) {
            dlclose(handle);
            throw OrvaError(kTooOld);
        }
        m_handle = handle;
        m_logSet = logSet;
        m_logReset = Resolve<LogReset>(handle, "orva_http_log_reset");
        m_postWithHead = Resolve<PostWithHead>(handle, "orva_http_post_with_head");
        m_getWithHead = Resolve<GetWithHead>(handle, "orva_http_get_with_head");
        m_getFileWithHead = Resolve<GetFileWithHead>(handle, "orva_http_get_file_with_head");
        m_freeMem = Resolve<FreeMem>(handle, "orva_http_free_mem");
        m_getLastError = Resolve<GetLastError>(handle, "orva_http_get_last_error");
    }
    // The count rises on every call, including when the library is already loaded, and nothing
    // here lowers it.
    ++m_useCount;
}

int OrvaHttpLibrary::UseCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_useCount;
}

bool OrvaHttpLibrary::IsLoaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handle != nullptr;
}

std::string OrvaHttpLibrary::Post(const std::string &url, const std::string &body, const std::string &contentType,
                                  const std::vector<std::string> &headers, std::string &errorOut, int timeoutMs)
{
    errorOut.clear();
    try {
        Load();
    } catch (const OrvaError &error) {
        errorOut = error.what();
        return std::string();
    }
    try {
        if (!m_postWithHead || !m_freeMem)
            throw OrvaError(kTooOld);
        std::string headerText;
        for (const std::string &header : headers) {
            // Headers are joined with '&', with none at either end. For example, {"A: 1","B: 2"}
            // gives "A: 1&B: 2".
            if (!headerText.empty())
                headerText += '&';
            headerText += header;
        }
        // The body as UTF-8 in a zeroed buffer of 4 × length + 1 bytes (room for any conversion).
        std::vector<char> utf8(4 * body.size() + 1, '\0');
        const QByteArray converted = QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())).toUtf8();
        // At most the buffer size less one byte is copied, so the last zero byte always remains as
        // the terminator.
        std::memcpy(utf8.data(), converted.constData(), std::min<std::size_t>(converted.size(), utf8.size() - 1));

        int encoding = 0;
        int errorFlag = 0;
        char *reply = m_postWithHead(url.c_str(), utf8.data(), contentType.c_str(), timeoutMs, timeoutMs,
                                     headerText.c_str(), static_cast<int>(headerText.size()), &encoding, &errorFlag);
        if (!reply)
            return std::string();
        // The library's text goes back to it once copied, also when copying fails.
        const FreeMem freeMem = m_freeMem;
        std::unique_ptr<char, FreeMem> owned(reply, freeMem);
        std::string text;
        // A set error flag makes the reply the error text and leaves the result empty. Encoding 0
        // or 1 reads the reply as UTF-8, and any other value reads it in the local 8-bit encoding.
        if (errorFlag != 0) {
            errorOut = reply;
        } else if (encoding == 0 || encoding == 1) {
            text = QString::fromUtf8(reply).toStdString();
        } else {
            text = QString::fromLocal8Bit(reply).toStdString();
        }
        return text;
    } catch (...) {
        errorOut = "未知异常";
        return std::string();
    }
}

std::string OrvaHttpPost(const std::string &url, const std::string &body, const std::string &contentType,
                         const std::vector<std::string> &headers, std::string &errorOut)
{
    // The fixed 60000 ms goes to both timeout arguments of the library call.
    return OrvaHttpLibrary::Shared().Post(url, body, contentType, headers, errorOut, 60000);
}

} // namespace orva
