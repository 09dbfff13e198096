#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace orva::test {

// A certificate authority made for one test run with the openssl command: the CA, a server
// certificate it signed for 127.0.0.1/localhost, and a self-signed certificate for the same names
// that no client should accept.
class TestCertificates
{
public:
    TestCertificates(); // raises std::runtime_error when openssl fails
    ~TestCertificates();
    const std::string &caFile() const { return m_caFile; }
    const std::string &serverCert() const { return m_serverCert; }
    const std::string &serverKey() const { return m_serverKey; }
    const std::string &rogueCert() const { return m_rogueCert; }
    const std::string &rogueKey() const { return m_rogueKey; }

private:
    std::string m_dir, m_caFile, m_serverCert, m_serverKey, m_rogueCert, m_rogueKey;
};

// What the server received.
struct ReceivedRequest
{
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers; // lower-case names
    std::string body;
};

// An HTTPS server on 127.0.0.1 (a free port) in its own thread. Each connection gets one answer:
// the status, reason, content type and body set last.
class TlsTestServer
{
public:
    TlsTestServer(const std::string &certFile, const std::string &keyFile);
    ~TlsTestServer();

    void SetReply(int status, const std::string &reason, const std::string &contentType, const std::string &body);
    int port() const { return m_port; }
    std::string url(const std::string &path = "/post") const;
    std::vector<ReceivedRequest> requests() const;

private:
    void Run();
    void Serve(int client);

    SSL_CTX *m_ctx = nullptr;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    int m_status = 200;
    std::string m_reason = "OK";
    std::string m_contentType = "text/plain; charset=utf-8";
    std::string m_body = "ok";
    std::vector<ReceivedRequest> m_requests;
};

// A loopback port where nothing listens.
int RefusedPort();

} // namespace orva::test
