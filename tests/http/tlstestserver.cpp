#include "tlstestserver.h"

#include <QDir>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace orva::test {

namespace {

void Run(const std::string &command)
{
    // Output is discarded; any nonzero exit throws, so suite setup fails instead of tests running
    // without certificate files.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("openssl failed: " + command);
}

std::string Lower(std::string text)
{
    // ASCII-only and independent of locale; header names are stored in this lowercase form.
    for (char &c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

} // namespace

TestCertificates::TestCertificates()
{
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path.
    char pattern[] = "/tmp/orva-test-ca-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    m_dir = pattern;
    m_caFile = m_dir + "/ca.pem";
    m_serverCert = m_dir + "/server.pem";
    m_serverKey = m_dir + "/server.key";
    m_rogueCert = m_dir + "/rogue.pem";
    m_rogueKey = m_dir + "/rogue.key";
    const std::string d = m_dir;
    {
        std::ofstream ext(d + "/server.ext");
        ext << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
               "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n";
    }
    // The CA key has no passphrase and the certificate is valid for two days.
    Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=OrvaTestCA -keyout " + d + "/ca.key -out " +
        m_caFile);
    Run("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + m_serverKey + " -out " + d + "/server.csr");
    // -CAcreateserial writes a serial file beside the CA, inside the temporary directory.
    Run("openssl x509 -req -in " + d + "/server.csr -CA " + m_caFile + " -CAkey " + d + "/ca.key -CAcreateserial -days 2 -extfile " +
        d + "/server.ext -out " + m_serverCert);
    // Same names as the real server certificate, so only the unknown issuer makes clients refuse
    // it.
    Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        m_rogueKey + " -out " + m_rogueCert);
}

TestCertificates::~TestCertificates()
{
    // Removes the keys, certificates and openssl side files together.
    QDir(QString::fromStdString(m_dir)).removeRecursively();
}

TlsTestServer::TlsTestServer(const std::string &certFile, const std::string &keyFile)
{
    m_ctx = SSL_CTX_new(TLS_server_method());
    if (!m_ctx || SSL_CTX_use_certificate_chain_file(m_ctx, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("cannot set up the TLS server context");
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back for url().
    address.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listen, 8) != 0)
        throw std::runtime_error("cannot listen on loopback");
    socklen_t length = sizeof address;
    getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The thread starts last, after the socket and port are set, since Run uses both.
    m_thread = std::thread([this] { Run(); });
}

TlsTestServer::~TlsTestServer()
{
    // Shutting down and closing the listener makes the blocked accept fail, so Run exits; the join
    // comes before SSL_CTX_free because Serve uses the context.
    m_stop = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    if (m_thread.joinable())
        m_thread.join();
    SSL_CTX_free(m_ctx);
}

void TlsTestServer::SetReply(int status, const std::string &reason, const std::string &contentType, const std::string &body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
    m_reason = reason;
    m_contentType = contentType;
    m_body = body;
}

std::string TlsTestServer::url(const std::string &path) const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<ReceivedRequest> TlsTestServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, so callers never share the live vector.
    return m_requests;
}

void TlsTestServer::Run()
{
    while (!m_stop) {
        // Blocks until a client connects; a failed accept, as after the destructor closes the
        // listener, ends the loop.
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            break;
        // Connections are served one after another, so a client that stalls holds up the next one.
        Serve(client);
        ::close(client);
    }
}

void TlsTestServer::Serve(int client)
{
    SSL *ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, client);
    // A failed handshake records nothing, which is how the rogue tests see an unchanged request
    // count.
    if (SSL_accept(ssl) != 1) { // the client refused our certificate
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    // Reads until the blank line that ends the headers; if the client closes first, nothing is
    // recorded and no reply is sent.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    if (headEnd != std::string::npos) {
        ReceivedRequest request;
        const std::string head = data.substr(0, headEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const auto s1 = first.find(' ');
        const auto s2 = first.find(' ', s1 + 1);
        request.method = first.substr(0, s1);
        // The path is the text between the first and second spaces of the request line.
        request.path = first.substr(s1 + 1, s2 - s1 - 1);
        std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            std::size_t end = head.find("\r\n", at);
            if (end == std::string::npos)
                end = head.size();
            const std::string line = head.substr(at, end - at);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                // Only leading spaces are trimmed, and a repeated header keeps its last value.
                while (!value.empty() && value.front() == ' ')
                    value.erase(0, 1);
                request.headers[Lower(line.substr(0, colon))] = value;
            }
            at = end + 2;
        }
        std::size_t length = 0;
        if (request.headers.count("content-length"))
            length = std::stoul(request.headers["content-length"]);
        request.body = data.substr(headEnd + 4);
        // Reads until Content-Length bytes are in; without that header only the bytes already read
        // after the headers are kept.
        while (request.body.size() < length) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.body.append(buffer, static_cast<std::size_t>(n));
        }
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
            // Built under the lock so status, reason, type and body come from one SetReply; the
            // content type goes in raw, and Connection: close means one request per connection.
            reply = "HTTP/1.1 " + std::to_string(m_status) + " " + m_reason + "\r\nContent-Type: " + m_contentType +
                    "\r\nContent-Length: " + std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
        }
        SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

int RefusedPort()
{
    // Binds port 0 to get a free port from the kernel, then closes the socket, so nothing listens
    // on the returned port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace orva::test
