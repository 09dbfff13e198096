#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace orva {

// The product's HTTP library (liborvahttp.so), loaded at run time and looked up by its entry
// points. The process-wide instance (Shared) is loaded on first use, kept until the process ends
// and shared read-only by every thread afterwards; each Load counts one more user.
class OrvaHttpLibrary
{
public:
    explicit OrvaHttpLibrary(std::string path);
    ~OrvaHttpLibrary();
    OrvaHttpLibrary(const OrvaHttpLibrary &) = delete;
    OrvaHttpLibrary &operator=(const OrvaHttpLibrary &) = delete;

    // The library beside this module (or the file named by ORVA_HTTP_LIBRARY).
    static OrvaHttpLibrary &Shared();
    static std::string DefaultPath();

    // Loads the library once and counts one more user. Raises OrvaError "载入系统文件orvahttp.dll异常"
    // when it cannot be loaded and "系统文件orvahttp.dll版本过低" when it lacks orva_http_log_set.
    void Load();
    int UseCount() const;
    bool IsLoaded() const;

    // Posts the body (UTF-8) with the headers joined by "&". Returns the reply as UTF-8; errorOut
    // gets the library's error text, the loading error, or "未知异常"; a null reply is an empty
    // result without error.
    std::string Post(const std::string &url, const std::string &body, const std::string &contentType,
                     const std::vector<std::string> &headers, std::string &errorOut, int timeoutMs = 60000);

private:
    using LogSet = void (*)(const char *);
    using LogReset = void (*)();
    using PostWithHead = char *(*)(const char *, const char *, const char *, int, int, const char *, int, int *, int *);
    using GetWithHead = char *(*)(const char *, int, int, const char *, int, int *, int *);
    using GetFileWithHead = char *(*)(const char *, const char *, int, int, const char *, int, int *);
    using FreeMem = void (*)(char *);
    using GetLastError = const char *(*)();

    std::string m_path;
    mutable std::mutex m_mutex;
    void *m_handle = nullptr;
    int m_useCount = 0;
    bool m_keepLoaded = false;
    LogSet m_logSet = nullptr;
    LogReset m_logReset = nullptr;
    PostWithHead m_postWithHead = nullptr;
    GetWithHead m_getWithHead = nullptr;
    GetFileWithHead m_getFileWithHead = nullptr;
    FreeMem m_freeMem = nullptr;
    GetLastError m_getLastError = nullptr;
};

// Posts through the process-wide library.
std::string OrvaHttpPost(const std::string &url, const std::string &body, const std::string &contentType,
                         const std::vector<std::string> &headers, std::string &errorOut);

} // namespace orva
