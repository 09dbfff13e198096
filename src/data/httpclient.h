#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orva {

// Options of a direct HTTP post.
struct HttpPostOptions
{
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 30000;
    // Extra request headers, each "Name: value" (or "Name=value").
    std::vector<std::string> headers;
    // PEM file of the certificate authorities to trust instead of the system's; empty = the
    // process default (SetDefaultCaFile, else the environment variable ORVA_CA_FILE, else the
    // system store). Certificates are always verified.
    std::string caFile;
    // A longer reply is cut off and the call fails: a server cannot fill the memory.
    std::size_t maxReplyBytes = std::size_t(64) << 20;
    // Post through the product's HTTP library (liborvahttp) instead of the component client.
    bool useOrvaHttp = false;
};

// The CA file used when a call names none; "" restores the environment's / the system's.
void SetDefaultCaFile(const std::string &path);
std::string DefaultCaFile();

// The component client: posts the form fields ("name=value" each, url-encoded on the way) with the
// caller's time-outs, Accept "text/html, */*", the client's user agent, the content type as given
// (form encoding when empty) and the extra headers. Returns the reply body. An empty reply gives
// errorOut "返回数据为空"; any failure (refused connection, time-out, refused certificate, an
// HTTP status of 400 or more) gives "网络或服务器异常，请稍后再试。" followed by the failure's text,
// and an empty result. errorOut is cleared on success.
std::string HttpPostForm(const std::string &url, const std::vector<std::string> &formFields,
                         const std::string &contentType, std::string &errorOut, const HttpPostOptions &options = {});

// Posts the body text. With options.useOrvaHttp through the product's HTTP library (time-out
// 60,000 ms); otherwise through the component client with the body's lines as form fields.
std::string HttpPost(const std::string &url, const std::string &body, const std::string &contentType,
                     std::string &errorOut, const HttpPostOptions &options = {});

// The failure text of a transfer as the component client reports it (exposed for the tests of the
// error words): "Socket Error: <text>" for connection failures, "HTTP/1.1 <status> <reason>" for
// HTTP errors.
std::string HttpStatusText(long status, const std::string &reason);

} // namespace orva
