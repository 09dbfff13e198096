/*
 * Posts form-encoded data over HTTP with libcurl and turns each failure into an OrvaError that the
 * public entry points convert to an error text. Post url-encodes each name=value field, builds the
 * header list, and caps the reply size through the write callback and CURLOPT_MAXFILESIZE_LARGE.
 * It maps curl codes and HTTP statuses of 400 or more to messages. HttpPostForm catches these
 * errors into errorOut, and HttpPost either hands the body to OrvaHttpPost or splits it into lines
 * as form fields. A process-wide default CA file, guarded by a mutex, falls back to the
 * ORVA_CA_FILE environment variable.
 */
#include "data/httpclient.h"

#include "data/orvahttplibrary.h"
#include "orva/error.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace orva {

namespace {

// Guards g_defaultCaFile, which SetDefaultCaFile and DefaultCaFile share across threads.
std::mutex g_caMutex;
std::string g_defaultCaFile;

constexpr const char *kAccept = "Accept: text/html, */*";
constexpr const char *kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
constexpr const char *kNetworkError = "网络或服务器异常，请稍后再试。";

void InitCurlOnce()
{
    // curl_global_init is not thread-safe, so call_once runs it once before the first handle is
    // created.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A transfer that moves less than 1 byte a second for 60 seconds has stalled.
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 60;

// Shared by both callbacks of one transfer: body collects up to limit bytes, statusLine holds the
// latest status line, and tooLarge records that WriteBody stopped the transfer.
struct Reply
{
    std::string body;
    std::string statusLine;
    std::size_t limit = 0;
    bool tooLarge = false;
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *reply = static_cast<Reply *>(user);
    const size_t bytes = size * count;
    // Checked before appending, so body never exceeds limit; with a limit of 10 and 6 bytes held,
    // a 5-byte chunk aborts the transfer.
    if (reply->body.size() + bytes > reply->limit) {
        reply->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    reply->body.append(data, bytes);
    return bytes;
}

size_t WriteHeader(char *data, size_t size, size_t count, void *user)
{
    // curl calls this once per header line, with the line's CR LF included.
    const std::string line(data, size * count);
    // The last status line wins (a 100 Continue comes before the real one).
    if (line.rfind("HTTP/", 0) == 0) {
        std::string status = line;
        while (!status.empty() && (status.back() == '\r' || status.back() == '\n'))
            status.pop_back();
        static_cast<Reply *>(user)->statusLine = status;
    }
    return size * count;
}

std::string UrlEncode(CURL *curl, const std::string &text)
{
    // Percent-encodes every byte outside the unreserved set, spaces included; a null return gives
    // an empty string.
    char *encoded = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    std::string result = encoded ? encoded : "";
    curl_free(encoded);
    return result;
}

// These codes get the "Socket Error: " prefix in Post's error text.
bool IsConnectionFailure(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// Performs the post; raises OrvaError with the failure's text.
std::string Post(const std::string &url, const std::vector<std::string> &formFields, const std::string &contentType,
                 const HttpPostOptions &options)
{
    InitCurlOnce();
    // The CurlDeleter frees the handle on every exit, throws included.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw OrvaError("curl_easy_init failed");

    std::string body;
    // Only the first "=" splits name from value, so "a=b=c" encodes as a=b%3Dc, and a field
    // without "=" is encoded whole.
    for (const std::string &field : formFields) {
        if (!body.empty())
            body += '&';
        const auto equals = field.find('=');
        if (equals == std::string::npos)
            body += UrlEncode(curl.get(), field);
        else
            body += UrlEncode(curl.get(), field.substr(0, equals)) + "=" + UrlEncode(curl.get(), field.substr(equals + 1));
    }

    // Accept and Content-Type always come first, and an empty contentType means form encoding.
    curl_slist *raw = curl_slist_append(nullptr, kAccept);
    raw = curl_slist_append(raw, ("Content-Type: " + (contentType.empty() ? std::string("application/x-www-form-urlencoded")
                                                                          : contentType)).c_str());
    for (const std::string &header : options.headers) {
        // A CR or LF would start another header line, so such a header aborts the post.
        if (header.find_first_of("\r\n") != std::string::npos)
            throw OrvaError("请求头包含换行符：" + header);
        std::string entry = header;
        const auto colon = entry.find(':');
        const auto equals = entry.find('=');
        // "Name=value" without a colon becomes "Name: value"; a header with a colon is passed as
        // written.
        if (colon == std::string::npos && equals != std::string::npos)
            entry = entry.substr(0, equals) + ": " + entry.substr(equals + 1);
        raw = curl_slist_append(raw, entry.c_str());
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers(raw);

    Reply reply;
    reply.limit = options.maxReplyBytes;
    // curl writes a readable message here on failure; zeroing it first lets an empty message be
    // detected.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for its time-outs, which matters in threaded programs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    // A readTimeoutMs of zero or less sets no overall time limit; the low-speed limit below still
    // ends stalled transfers.
    if (options.readTimeoutMs > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.readTimeoutMs));
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // CURLOPT_POSTFIELDS does not copy, so body must outlive curl_easy_perform; the explicit size
    // spares curl a strlen.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
    // TLS through OpenSSL with the peer's certificate and host name checked.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Web addresses only (no file://, ftp://, …), and never a redirect that leaves https.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // Lets curl refuse early a reply whose announced length exceeds the cap, while WriteBody still
    // enforces the cap for replies without a length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    // The option comes first, then the process default; with neither, CAINFO is left unset and
    // curl uses its built-in store.
    const std::string caFile = options.caFile.empty() ? DefaultCaFile() : options.caFile;
    if (!caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());

    const CURLcode code = curl_easy_perform(c);
    // Size overrun is checked before other codes, because the abort in WriteBody makes curl report
    // a write error.
    if (reply.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw OrvaError("回复超过 " + std::to_string(options.maxReplyBytes) + " 字节的上限，已中止");
    if (code != CURLE_OK) {
        // Prefers curl's detailed message, else the generic text of the code.
        const std::string text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        throw OrvaError(IsConnectionFailure(code) ? "Socket Error: " + text : text);
    }
    long status = 0;
    // The status is read only after a successful transfer, and any status below 400 returns the
    // body.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        std::string reason;
        // "HTTP/1.1 404 Not Found" → "Not Found"
        const auto first = reply.statusLine.find(' ');
        // "HTTP/2 404" has a single space, so reason stays empty and the text is "HTTP/1.1 404".
        const auto second = first == std::string::npos ? std::string::npos : reply.statusLine.find(' ', first + 1);
        if (second != std::string::npos)
            reason = reply.statusLine.substr(second + 1);
        throw OrvaError(HttpStatusText(status, reason));
    }
    return reply.body;
}

std::vector<std::string> Lines(const std::string &text)
{
    // Splits at LF and drops one trailing CR per line; a final newline adds no empty line, but
    // blank lines inside are kept, so "a\r\n\nb\n" gives "a", "" and "b".
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

void SetDefaultCaFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    g_defaultCaFile = path;
}

// A non-empty path set through SetDefaultCaFile wins; otherwise the environment is read on every
// call, outside the lock.
std::string DefaultCaFile()
{
    {
        std::lock_guard<std::mutex> lock(g_caMutex);
        if (!g_defaultCaFile.empty())
            return g_defaultCaFile;
    }
    const char *fromEnvironment = std::getenv("ORVA_CA_FILE");
    return fromEnvironment ? fromEnvironment : "";
}

std::string HttpStatusText(long status, const std::string &reason)
{
    // Always reports "HTTP/1.1", whatever version the server used.
    std::string text = "HTTP/1.1 " + std::to_string(status);
    if (!reason.empty())
        text += " " + reason;
    return text;
}

std::string HttpPostForm(const std::string &url, const std::vector<std::string> &formFields,
                         const std::string &contentType, std::string &errorOut, const HttpPostOptions &options)
{
    errorOut.clear();
    // Every std::exception, OrvaError from Post included, becomes the network error text instead
    // of propagating.
    try {
        std::string result = Post(url, formFields, contentType, options);
        // An empty body still returns, with errorOut set, so callers must check errorOut as well
        // as the result.
        if (result.empty())
            errorOut = "返回数据为空";
        return result;
    } catch (const std::exception &error) {
        errorOut = std::string(kNetworkError) + error.what();
        return std::string();
    }
}

std::string HttpPost(const std::string &url, const std::string &body, const std::string &contentType,
                     std::string &errorOut, const HttpPostOptions &options)
{
    // Only the URL, body, content type and extra headers reach OrvaHttpPost; the time-outs, CA
    // file and size cap in options are not passed to it.
    if (options.useOrvaHttp)
        return OrvaHttpPost(url, body, contentType, options.headers, errorOut);
    return HttpPostForm(url, Lines(body), contentType, errorOut, options);
}

} // namespace orva
