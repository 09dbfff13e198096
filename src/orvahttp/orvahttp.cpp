/*
 * Wraps libcurl in a small C interface for one-shot POST, GET and file downloads. Each exported
 * call fills a Transfer, and Perform configures and runs one easy handle that writes into it.
 * Finish then turns the outcome into a malloc'd text, the error flag and the thread's last error.
 * Three pieces of state are shared: curl's global init (done once), the log path (under a mutex)
 * and a per-thread last-error string.
 */
#include "orvahttp.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards g_logPath and serialises writes, so lines from concurrent requests do not interleave.
std::mutex g_logMutex;
std::string g_logPath;
// Each thread sees only its own requests' errors.
thread_local std::string t_lastError;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Uses malloc so that orva_http_free_mem can release the copy with free. Returns null if the
// allocation fails.
char *Duplicate(const std::string &text)
{
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

// The file is reopened for every line, so a path changed by orva_http_log_set applies from the
// next request on. If the file cannot be opened, the line is silently dropped.
void Log(const std::string &line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_logPath.empty())
        return;
    if (FILE *file = std::fopen(g_logPath.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// Example: "  a b \r\n" becomes "a b". A text made only of whitespace becomes "".
std::string Trim(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// "Name: value&Name2: value2" → a curl header list. An entry written "Name=value" is accepted too.
curl_slist *HeaderList(const char *headers, int headerLength)
{
    curl_slist *list = nullptr;
    if (!headers || headerLength <= 0)
        return list;
    const std::string text(headers, static_cast<std::size_t>(headerLength));
    std::size_t start = 0;
    // The loop runs while start <= size so that the last entry, which has no "&" after it, is
    // still read; after it, start becomes size+1 and the loop ends. Empty entries, such as the one
    // left by a trailing "&", are skipped. Example: "Accept=json & X-A: 1" becomes "Accept: json"
    // and "X-A: 1". An entry that holds both ':' and '=' is kept as written.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = Trim(text.substr(start, end - start));
        if (!entry.empty()) {
            const auto colon = entry.find(':');
            const auto equals = entry.find('=');
            if (colon == std::string::npos && equals != std::string::npos)
                entry = Trim(entry.substr(0, equals)) + ": " + Trim(entry.substr(equals + 1));
            // Line breaks inside a header would start a new header: refused.
            if (entry.find_first_of("\r\n") == std::string::npos)
                list = curl_slist_append(list, entry.c_str());
        }
        start = end + 1;
    }
    return list;
}

// A reply kept in memory stops at 64 MiB, a download at 4 GiB: a server cannot fill the
// memory or the disk. ORVA_HTTP_MAX_REPLY_BYTES sets a lower limit for both.
constexpr curl_off_t kMaxReplyInMemory = curl_off_t(64) << 20;
// 64 << 20 = 67108864 bytes; 4 << 30 = 4294967296 bytes.
constexpr curl_off_t kMaxDownload = curl_off_t(4) << 30;
// A transfer that moves less than 1 byte a second for 60 seconds has stalled.
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 60;

// The variable is used only if it is wholly decimal, positive and below the default. For example,
// "1048576" gives 1 MiB, while "0", "abc", "10k" or a value at or above the default leave the
// default in place.
curl_off_t ReplyLimit(bool toFile)
{
    const curl_off_t limit = toFile ? kMaxDownload : kMaxReplyInMemory;
    if (const char *text = std::getenv("ORVA_HTTP_MAX_REPLY_BYTES"); text && *text) {
        char *end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        if (end && *end == '\0' && value > 0 && value < limit)
            return value;
    }
    return limit;
}

// Shared by Perform and WriteBody. body collects the reply only when no file is set. received
// counts every byte delivered, whether it went to memory or to the file.
struct Transfer
{
    std::string body;
    std::string contentType;
    FILE *file = nullptr;
    curl_off_t limit = 0;
    curl_off_t received = 0;
    // Tells this code's own abort apart from other write errors, so Perform can report the size
    // limit.
    bool tooLarge = false;
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    transfer->received += static_cast<curl_off_t>(bytes);
    // The check is cumulative. With a limit of 100, chunks of 60 and 60 bytes fail on the second
    // chunk (120 > 100).
    if (transfer->received > transfer->limit) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    if (transfer->file)
        return std::fwrite(data, 1, bytes, transfer->file);
    transfer->body.append(data, bytes);
    return bytes;
}

// The URL for the log: scheme, host and path only. A query or a user part carries tokens,
// signatures and passwords.
std::string LoggedUrl(const char *url)
{
    std::string text = url ? url : "";
    text = text.substr(0, text.find_first_of("?#"));
    const auto schemeEnd = text.find("://");
    if (schemeEnd != std::string::npos) {
        const auto hostStart = schemeEnd + 3;
        const auto pathStart = text.find('/', hostStart);
        const auto at = text.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
        if (at != std::string::npos && at >= hostStart)
            text.erase(hostStart, at + 1 - hostStart);
    }
    return text;
}

// Only ASCII letters are lowered. Example: "text/html; Charset=\"UTF-8\"" gives lower "utf-8\"",
// which starts with "utf-8", so the result is UTF8. "charset=gbk" gives OTHER. An empty content
// type, which is what a failed request leaves, gives UNDECLARED.
int EncodingOf(const std::string &contentType)
{
    std::string lower;
    for (char c : contentType)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const auto at = lower.find("charset=");
    if (at == std::string::npos)
        return ORVA_HTTP_ENCODING_UNDECLARED;
    std::string charset = Trim(lower.substr(at + 8));
    if (!charset.empty() && charset.front() == '"')
        charset.erase(0, 1);
    if (charset.rfind("utf-8", 0) == 0 || charset.rfind("utf8", 0) == 0)
        return ORVA_HTTP_ENCODING_UTF8;
    return ORVA_HTTP_ENCODING_OTHER;
}

// One request; false with the error text in `error` when it failed.
bool Perform(const char *method, const char *url, const char *body, const char *contentType, int connectTimeoutMs,
             int readTimeoutMs, const char *headers, int headerLength, Transfer &transfer, std::string &error)
{
    InitCurlOnce();
    if (!url || !*url) {
        error = "URL为空";
        return false;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        error = "curl_easy_init failed";
        return false;
    }
    curl_slist *list = HeaderList(headers, headerLength);
    if (contentType && *contentType)
        list = curl_slist_append(list, (std::string("Content-Type: ") + contentType).c_str());
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A connect timeout of zero or less falls back to 60000 ms. A read timeout of zero or less
    // sets no overall limit, which leaves only the stall rule.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs > 0 ? connectTimeoutMs : 60000));
    if (readTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(readTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Web addresses only (no file://, ftp://, …), and never a redirect that leaves https.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // Set before the transfer so WriteBody can enforce it. MAXFILESIZE also lets curl refuse early
    // when the server announces a larger size, which gives CURLE_FILESIZE_EXCEEDED.
    transfer.limit = ReplyLimit(transfer.file != nullptr);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, transfer.limit);
    if (const char *caFile = std::getenv("ORVA_CA_FILE"); caFile && *caFile)
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile);
    // A null list, meaning neither caller headers nor a content type, sends only curl's default
    // headers.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "orvahttp/1.0");
    // Only "POST" attaches a body, and any other method runs as curl's default GET. The size comes
    // from strlen, so the body ends at its first NUL.
    if (std::strcmp(method, "POST") == 0) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body ? body : "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? std::strlen(body) : 0));
    }
    const CURLcode code = curl_easy_perform(curl);
    bool ok = code == CURLE_OK;
    if (!ok && (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)) {
        error = "回复超过 " + std::to_string(static_cast<long long>(transfer.limit)) + " 字节的上限，已中止";
    } else if (!ok) {
        // curl's error buffer carries more detail than the generic text for the code, so it wins
        // when it is filled.
        error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char *type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        // Copied before curl_easy_cleanup, because the pointer curl returns dies with the handle.
        transfer.contentType = type ? type : "";
        // A status of 400 or more counts as failure, and the reply body is appended to the error
        // text. A 3xx status stays a success, since redirects are not followed.
        if (status >= 400) {
            ok = false;
            error = "HTTP/1.1 " + std::to_string(status);
            if (!transfer.body.empty())
                error += " " + transfer.body;
        }
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    // Runs after cleanup. A failure logs the error text, which for HTTP errors includes the reply
    // body.
    Log(std::string(method) + " " + LoggedUrl(url) + " -> " + (ok ? "ok" : error));
    return ok;
}

// On failure the error is returned, kept as the thread's last error and flagged. On success the
// last error is cleared, and an empty body returns null: the "nothing to say" case. The encoding
// is reported in both cases.
char *Finish(bool ok, Transfer &transfer, const std::string &error, int *encoding, int *errorFlag)
{
    if (encoding)
        *encoding = EncodingOf(transfer.contentType);
    if (!ok) {
        t_lastError = error;
        if (errorFlag)
            *errorFlag = 1;
        return Duplicate(error);
    }
    t_lastError.clear();
    if (errorFlag)
        *errorFlag = 0;
    if (transfer.body.empty())
        return nullptr;
    return Duplicate(transfer.body);
}

} // namespace

extern "C" {

void orva_http_log_set(const char *filePath)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // A null path becomes "", which Log treats as logging switched off.
    g_logPath = filePath ? filePath : "";
}

void orva_http_log_reset(void)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Same effect as orva_http_log_set(nullptr).
    g_logPath.clear();
}

char *orva_http_post_with_head(const char *url, const char *body, const char *contentType, int connectTimeoutMs,
                               int readTimeoutMs, const char *headers, int headerLength, int *encoding, int *errorFlag)
{
    Transfer transfer;
    std::string error;
    const bool ok = Perform("POST", url, body, contentType, connectTimeoutMs, readTimeoutMs, headers, headerLength,
                            transfer, error);
    return Finish(ok, transfer, error, encoding, errorFlag);
}

char *orva_http_get_with_head(const char *url, int connectTimeoutMs, int readTimeoutMs, const char *headers,
                              int headerLength, int *encoding, int *errorFlag)
{
    Transfer transfer;
    std::string error;
    const bool ok = Perform("GET", url, nullptr, nullptr, connectTimeoutMs, readTimeoutMs, headers, headerLength,
                            transfer, error);
    return Finish(ok, transfer, error, encoding, errorFlag);
}

char *orva_http_get_file_with_head(const char *url, const char *filePath, int connectTimeoutMs, int readTimeoutMs,
                                   const char *headers, int headerLength, int *errorFlag)
{
    Transfer transfer;
    std::string error;
    // These early failures never reach Perform, so they are not logged.
    if (!filePath || !*filePath) {
        t_lastError = "文件路径为空";
        if (errorFlag)
            *errorFlag = 1;
        return Duplicate(t_lastError);
    }
    // "wb" truncates the target before the request starts. That is why a failed download removes
    // the file below.
    transfer.file = std::fopen(filePath, "wb");
    if (!transfer.file) {
        t_lastError = std::string("无法写入文件：") + filePath;
        if (errorFlag)
            *errorFlag = 1;
        return Duplicate(t_lastError);
    }
    const bool ok = Perform("GET", url, nullptr, nullptr, connectTimeoutMs, readTimeoutMs, headers, headerLength,
                            transfer, error);
    // Closed before the remove, and also so the written data is flushed when the call succeeds.
    std::fclose(transfer.file);
    transfer.file = nullptr;
    if (!ok)
        std::remove(filePath);
    // Writes went to the file, so the body is empty and Finish returns null on success. free on
    // null does nothing.
    char *result = Finish(ok, transfer, error, nullptr, errorFlag);
    if (ok) {
        std::free(result);
        return nullptr;
    }
    return result;
}

void orva_http_free_mem(char *text)
{
    // free on null does nothing, so callers can pass a null result straight back.
    std::free(text);
}

const char *orva_http_get_last_error(void)
{
    // The pointer stays valid until this thread's next call that sets or clears the last error.
    return t_lastError.c_str();
}

} // extern "C"
