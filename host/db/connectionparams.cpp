#include "core/urlcoding.h"
#include "connectionparams.h"

#include "orva/error.h"

#include <arpa/inet.h>

#include <cctype>
#include <algorithm>
#include <charconv>

namespace orva::host {

namespace {

std::string PercentDecode(std::string_view text, const std::string &url)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            throw OrvaError("数据库地址中的百分号编码不完整：" + RedactDbUrl(url));
        const int h = HexDigitValue(text[i + 1]);
        const int l = HexDigitValue(text[i + 2]);
        if (h < 0 || l < 0)
            throw OrvaError("数据库地址中的百分号编码无效：" + RedactDbUrl(url));
        out += static_cast<char>(h * 16 + l);
        i += 2;
    }
    return out;
}

std::string PercentEncode(std::string_view text, bool keepSlash = false)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

DbTls ParseTls(const std::string &value, const std::string &url)
{
    if (value == "auto")
        return DbTls::Auto;
    if (value == "required" || value == "on")
        return DbTls::Required;
    if (value == "off")
        return DbTls::Off;
    throw OrvaError("数据库地址中的 ssl 参数须是 auto、required 或 off：" + RedactDbUrl(url));
}

unsigned int ParseSeconds(std::string_view key, const std::string &value, const std::string &url)
{
    unsigned int seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (ec != std::errc() || end != value.data() + value.size() || seconds == 0 || seconds > 86400)
        throw OrvaError("数据库地址中的参数“" + std::string(key) + "”须是 1 到 86400 秒：" + RedactDbUrl(url));
    return seconds;
}

} // namespace

bool IsThisMachine(const ConnectionParams &params)
{
    if (!params.socket.empty() || params.host.empty() || params.host == "localhost" || params.host == "::1")
        return true;
    in_addr address{};
    return inet_pton(AF_INET, params.host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

bool RequiresTls(const ConnectionParams &params)
{
    switch (params.tls) {
    case DbTls::Required: return true;
    case DbTls::Off: return false;
    case DbTls::Auto: break;
    }
    return !IsThisMachine(params);
}

std::string RedactDbUrl(const std::string &url)
{
    // Cuts generously: a password may hold unencoded '/', '?' or '@', so everything from the
    // first ':' after the scheme to the last '@' goes.
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return url;
    const std::size_t start = schemeEnd + 3;
    const auto at = url.rfind('@');
    if (at == std::string::npos || at < start)
        return url;
    const auto colon = url.find(':', start);
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

ConnectionParams ParseDbUrl(const std::string &url)
{
    std::string_view rest(url);
    const auto schemeEnd = rest.find("://");
    if (schemeEnd == std::string_view::npos)
        throw OrvaError("数据库地址不是 mysql://… 的形式：" + RedactDbUrl(url));
    const std::string_view scheme = rest.substr(0, schemeEnd);
    if (scheme != "mysql" && scheme != "mariadb")
        throw OrvaError("数据库地址不是 mysql://… 的形式：" + RedactDbUrl(url));
    rest.remove_prefix(schemeEnd + 3);

    ConnectionParams params;

    std::string_view query;
    if (const auto q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }

    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos)
        params.database = PercentDecode(rest.substr(slash + 1), url);

    std::string_view hostPort = authority;
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        const auto colon = userInfo.find(':');
        params.user = PercentDecode(userInfo.substr(0, colon), url);
        if (colon != std::string_view::npos)
            params.password = PercentDecode(userInfo.substr(colon + 1), url);
    }

    if (const auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        const std::string_view portText = hostPort.substr(colon + 1);
        unsigned int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
            throw OrvaError("数据库地址中的端口无效：" + RedactDbUrl(url));
        params.port = port;
        hostPort = hostPort.substr(0, colon);
    }
    params.host = PercentDecode(hostPort, url);

    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        const std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), url);
        if (key == "socket")
            params.socket = value;
        else if (key == "ssl-ca")
            params.tlsCaFile = value;
        else if (key == "ssl")
            params.tls = ParseTls(value, url);
        else if (key == "read-timeout")
            params.readTimeoutSeconds = ParseSeconds(key, value, url);
        else if (key == "write-timeout")
            params.writeTimeoutSeconds = ParseSeconds(key, value, url);
        else if (!key.empty())
            throw OrvaError("数据库地址中有不认识的参数“" + std::string(key) + "”：" + RedactDbUrl(url));
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }

    if (params.host.empty() && params.socket.empty())
        throw OrvaError("数据库地址既没有主机也没有 socket：" + RedactDbUrl(url));
    return params;
}

std::string FormatDbUrl(const ConnectionParams &params, bool withPassword)
{
    std::string url = "mysql://" + PercentEncode(params.user);
    if (withPassword && !params.password.empty())
        url += ":" + PercentEncode(params.password);
    url += "@" + PercentEncode(params.host);
    if (params.port != 0)
        url += ":" + std::to_string(params.port);
    url += "/" + PercentEncode(params.database);
    std::string options;
    const auto add = [&options](const std::string &option) { options += (options.empty() ? "?" : "&") + option; };
    if (!params.socket.empty())
        add("socket=" + PercentEncode(params.socket, true));
    if (params.tls == DbTls::Required)
        add("ssl=required");
    else if (params.tls == DbTls::Off)
        add("ssl=off");
    if (!params.tlsCaFile.empty())
        add("ssl-ca=" + PercentEncode(params.tlsCaFile, true));
    const ConnectionParams defaults;
    if (params.readTimeoutSeconds != defaults.readTimeoutSeconds)
        add("read-timeout=" + std::to_string(params.readTimeoutSeconds));
    if (params.writeTimeoutSeconds != defaults.writeTimeoutSeconds)
        add("write-timeout=" + std::to_string(params.writeTimeoutSeconds));
    return url + options;
}

} // namespace orva::host
