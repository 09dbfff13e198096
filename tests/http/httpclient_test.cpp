/*
 * Exercises both HTTP POST paths of the module against a local TLS server whose certificate is
 * signed by a throwaway CA. One path is the component client, used when useOrvaHttp is false; the
 * other is the product library loaded from a shared object. The suite shares one recording server,
 * so each test notes the request count in SetUp and reads only the requests after it through
 * newRequests. Tests cover form encoding and headers, error texts for HTTP failures, refused
 * connections and untrusted certificates, library load failures, refusal of other schemes and of
 * redirects, reply size limits and log redaction.
 */
#include "tlstestserver.h"

#include "data/httpclient.h"
#include "data/orvahttplibrary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace orva::test {
namespace {

// Prefix of every network failure text from the component client; tests expect the status line or
// a socket error appended to it.
const std::string kNetworkError = "网络或服务器异常，请稍后再试。";

bool StartsWith(const std::string &text, const std::string &prefix)
{
    // compare returns 0 only when text begins with prefix; a text shorter than prefix compares
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One test CA and one server for the whole suite: making keys takes a moment.
class HttpClientTest : public ::testing::Test
{
protected:
    // Created once per suite and freed in TearDownTestSuite in reverse order.
    static void SetUpTestSuite()
    {
        s_certificates = new TestCertificates();
        s_server = new TlsTestServer(s_certificates->serverCert(), s_certificates->serverKey());
        // The rogue server's certificate is self-signed rather than issued by the test CA, so a
        // client that checks the chain must refuse it.
        s_rogue = new TlsTestServer(s_certificates->rogueCert(), s_certificates->rogueKey());
    }
    static void TearDownTestSuite()
    {
        delete s_rogue;
        delete s_server;
        delete s_certificates;
        s_rogue = s_server = nullptr;
        s_certificates = nullptr;
    }
    void SetUp() override
    {
        // Earlier tests leave other replies set on the shared server, so each test starts from a
        // plain 200 "ok".
        s_server->SetReply(200, "OK", "text/plain; charset=utf-8", "ok");
        // Baseline for newRequests: requests from earlier tests are ignored.
        m_before = s_server->requests().size();
        // The product's HTTP library reads its CA file from the environment.
        setenv("ORVA_CA_FILE", s_certificates->caFile().c_str(), 1);
    }
    // Unset so the CA path does not leak into later suites.
    void TearDown() override { unsetenv("ORVA_CA_FILE"); }

    HttpPostOptions options() const
    {
        HttpPostOptions o;
        o.caFile = s_certificates->caFile();
        o.connectTimeoutMs = 5000;
        o.readTimeoutMs = 20000;
        return o;
    }
    std::vector<ReceivedRequest> newRequests() const
    {
        auto all = s_server->requests();
        // requests() returns a copy of the whole log; the slice keeps only what arrived after
        // SetUp.
        return std::vector<ReceivedRequest>(all.begin() + static_cast<long>(m_before), all.end());
    }

    static TestCertificates *s_certificates;
    static TlsTestServer *s_server;
    static TlsTestServer *s_rogue;
    std::size_t m_before = 0;
};

TestCertificates *HttpClientTest::s_certificates = nullptr;
TlsTestServer *HttpClientTest::s_server = nullptr;
TlsTestServer *HttpClientTest::s_rogue = nullptr;

TEST_F(HttpClientTest, ComponentClientPostsFormFieldsWithItsHeaders)
{
    s_server->SetReply(200, "OK", "application/json", "{\"code\":200}");
    HttpPostOptions o = options();
    // "X-Shop=12" uses '=' but arrives as x-shop: 12, so the component client accepts either
    // separator.
    o.headers = {"X-Token: abc", "X-Shop=12"};
    std::string error = "stale";
    // Each field splits at its first '=' and only the value is percent-encoded: in "中 文&x=y" the
    // UTF-8 bytes, the space (%20), '&' (%26) and '=' (%3D) are all escaped, so the value cannot
    // break into extra fields.
    const std::string reply = HttpPostForm(s_server->url("/api/post"), {"a=1", "name=中 文&x=y"}, "", error, o);
    EXPECT_EQ(reply, "{\"code\":200}");
    EXPECT_EQ(error, "");

    const auto requests = newRequests();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest &request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/post");
    EXPECT_EQ(request.body, "a=1&name=%E4%B8%AD%20%E6%96%87%26x%3Dy");
    // These fixed accept and user-agent headers are sent on every component-client post.
    EXPECT_EQ(request.headers.at("accept"), "text/html, */*");
    EXPECT_EQ(request.headers.at("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    // An empty content-type argument falls back to the form type.
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.at("x-token"), "abc");
    EXPECT_EQ(request.headers.at("x-shop"), "12");

    // A content type given by the caller is sent as given.
    HttpPostForm(s_server->url(), {"k=v"}, "text/plain", error, options());
    EXPECT_EQ(newRequests().back().headers.at("content-type"), "text/plain");
}

// Every failure gives the documented error text and an empty result.
TEST_F(HttpClientTest, ComponentClientErrorTexts)
{
    struct Case
    {
        const char *name;
        int status;
        const char *reason;
        const char *body;
        std::string expectedError;
    };
    // HTTP error statuses give the network prefix plus the status line, whatever the body; a 200
    // with an empty body has its own text.
    const Case cases[] = {
        {"empty body", 200, "OK", "", "返回数据为空"},
        {"not found", 404, "Not Found", "missing", kNetworkError + "HTTP/1.1 404 Not Found"},
        {"forbidden", 403, "Forbidden", "", kNetworkError + "HTTP/1.1 403 Forbidden"},
        {"server error", 500, "Internal Server Error", "boom", kNetworkError + "HTTP/1.1 500 Internal Server Error"},
        {"bad gateway", 502, "Bad Gateway", "", kNetworkError + "HTTP/1.1 502 Bad Gateway"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_server->SetReply(c.status, c.reason, "text/plain", c.body);
        std::string error;
        const std::string reply = HttpPostForm(s_server->url(), {"a=1"}, "", error, options());
        EXPECT_EQ(reply, "");
        EXPECT_EQ(error, c.expectedError);
    }
}

TEST_F(HttpClientTest, ComponentClientRefusedConnectionAndUntrustedCertificate)
{
    std::string error;
    // RefusedPort gives a loopback port with no listener, so the connect fails at once with a
    // socket error.
    std::string reply = HttpPostForm("https://127.0.0.1:" + std::to_string(RefusedPort()) + "/x", {"a=1"}, "", error, options());
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(StartsWith(error, kNetworkError + "Socket Error: ")) << error;

    // A certificate that the configured CA did not sign is refused before anything is sent.
    const std::size_t before = s_rogue->requests().size();
    reply = HttpPostForm(s_rogue->url(), {"secret=1"}, "", error, options());
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(StartsWith(error, kNetworkError)) << error;
    EXPECT_GT(error.size(), kNetworkError.size());
    // The rogue server's count is unchanged because the handshake fails before the request is
    // written, and a failed handshake is never recorded.
    EXPECT_EQ(s_rogue->requests().size(), before);

    // Without the test CA the system store does not know our server either.
    HttpPostOptions systemStore = options();
    // The system CA bundle does not hold the throwaway CA, so verification fails here too and the
    // test server records nothing.
    systemStore.caFile = "/etc/ssl/certs/ca-certificates.crt";
    reply = HttpPostForm(s_server->url(), {"a=1"}, "", error, systemStore);
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(StartsWith(error, kNetworkError)) << error;
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(HttpClientTest, DefaultCaFileIsUsedWhenTheCallNamesNone)
{
    // SetDefaultCaFile is process-wide; it is reset at the end, and EXPECT failures do not stop
    // the test before that line.
    SetDefaultCaFile(s_certificates->caFile());
    HttpPostOptions o = options();
    o.caFile.clear();
    std::string error;
    EXPECT_EQ(HttpPostForm(s_server->url(), {"a=1"}, "", error, o), "ok");
    EXPECT_EQ(error, "");
    SetDefaultCaFile("");
}

TEST_F(HttpClientTest, ProductLibraryPostsUtf8BodyAndJoinedHeaders)
{
    s_server->SetReply(200, "OK", "application/json; charset=UTF-8", "{\"msg\":\"成功\"}");
    // Shared returns one process-wide instance; earlier tests may already have used it, so the use
    // count is only checked relative to its value here.
    OrvaHttpLibrary &library = OrvaHttpLibrary::Shared();
    HttpPostOptions o = options();
    o.useOrvaHttp = true;
    // Here both headers use ': ', and the library sends them as given.
    o.headers = {"X-Token: abc", "X-Shop: 12"};
    std::string error = "stale";
    const std::string reply = HttpPost(s_server->url("/lib"), "{\"name\":\"中文\"}", "application/json", error, o);
    EXPECT_EQ(reply, "{\"msg\":\"成功\"}");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(library.IsLoaded());
    const int uses = library.UseCount();
    EXPECT_GE(uses, 1);

    const auto requests = newRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/lib");
    EXPECT_EQ(requests[0].body, "{\"name\":\"中文\"}");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[0].headers.at("x-token"), "abc");
    EXPECT_EQ(requests[0].headers.at("x-shop"), "12");

    // Loaded once; each use counts.
    HttpPost(s_server->url("/lib"), "x", "text/plain", error, o);
    // Each post through the loaded library adds exactly one use.
    EXPECT_EQ(library.UseCount(), uses + 1);
}

TEST_F(HttpClientTest, ProductLibraryErrors)
{
    HttpPostOptions o = options();
    o.useOrvaHttp = true;
    std::string error;

    // An empty reply is an empty result without an error.
    s_server->SetReply(200, "OK", "text/plain", "");
    // Unlike the component client, the library treats an empty 200 reply as an empty result
    // without an error.
    EXPECT_EQ(HttpPost(s_server->url(), "a", "text/plain", error, o), "");
    EXPECT_EQ(error, "");

    // The library's error flag: its text becomes the error.
    s_server->SetReply(500, "Internal Server Error", "text/plain", "boom");
    EXPECT_EQ(HttpPost(s_server->url(), "a", "text/plain", error, o), "");
    // The library's error text is the status code and the body, without the reason phrase; a 404
    // with an empty body gives just "HTTP/1.1 404".
    EXPECT_EQ(error, "HTTP/1.1 500 boom");
    s_server->SetReply(404, "Not Found", "text/plain", "");
    EXPECT_EQ(HttpPost(s_server->url(), "a", "text/plain", error, o), "");
    EXPECT_EQ(error, "HTTP/1.1 404");

    EXPECT_EQ(HttpPost("https://127.0.0.1:" + std::to_string(RefusedPort()) + "/", "a", "text/plain", error, o), "");
    EXPECT_FALSE(error.empty());

    const std::size_t before = s_rogue->requests().size();
    EXPECT_EQ(HttpPost(s_rogue->url(), "secret", "text/plain", error, o), "");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s_rogue->requests().size(), before);
}

TEST_F(HttpClientTest, ProductLibraryLoadingFailures)
{
    std::string error;
    // A path that does not load gives the load error text, and the instance stays unloaded.
    OrvaHttpLibrary missing("/nonexistent/liborvahttp.so");
    EXPECT_EQ(missing.Post(s_server->url(), "a", "text/plain", {}, error), "");
    EXPECT_EQ(error, "载入系统文件orvahttp.dll异常");
    EXPECT_FALSE(missing.IsLoaded());

    // This library loads but is judged too old, so Post fails before any request is sent and the
    // use count stays 0.
    OrvaHttpLibrary old(ORVA_TEST_OLD_HTTP_LIBRARY);
    EXPECT_EQ(old.Post(s_server->url(), "a", "text/plain", {}, error), "");
    EXPECT_EQ(error, "系统文件orvahttp.dll版本过低");
    EXPECT_FALSE(old.IsLoaded());
    EXPECT_EQ(old.UseCount(), 0);
    EXPECT_TRUE(newRequests().empty());
}

// Only web addresses are fetched: a file:// or dict:// address (typed into a setting, or sent by
// a server) reads no local file and reaches no other service.
TEST_F(HttpClientTest, BothClientsRefuseAddressesThatAreNotHttp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/private.txt";
    // The marker text lets the test prove that no reply ever contains the file's content.
    std::ofstream(file) << "private-content";
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "product library" : "component client");
        HttpPostOptions o = options();
        o.useOrvaHttp = library;
        // The dict and gopher addresses point at the test server's own port; the empty newRequests
        // at the end shows they never reached it.
        for (const std::string &url : {"file://" + file, "dict://127.0.0.1:" + std::to_string(s_server->port()) + "/x",
                                       "gopher://127.0.0.1:" + std::to_string(s_server->port()) + "/x"}) {
            SCOPED_TRACE(url);
            std::string error;
            const std::string reply = HttpPost(url, "a=1", "", error, o);
            EXPECT_EQ(reply.find("private-content"), std::string::npos);
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_TRUE(newRequests().empty());
}

// Redirects are not followed: a server cannot send the request (and its body) on to another
// address, least of all a clear-text one.
TEST_F(HttpClientTest, RedirectToPlainHttpIsNotFollowed)
{
    // Non-blocking, so the accept below returns at once instead of waiting when nothing has
    // connected.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    // Binding port 0 lets the kernel choose a free port, which getsockname reads back.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const std::string plain = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/stolen";
    // The test server writes the content type as given: a second header line rides along.
    s_server->SetReply(302, "Found", "text/plain\r\nLocation: " + plain, "");
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "product library" : "component client");
        HttpPostOptions o = options();
        o.useOrvaHttp = library;
        std::string error;
        EXPECT_EQ(HttpPost(s_server->url(), "secret=1", "", error, o), "");
    }
    // Two requests, one per client, reached the TLS server; nothing connected to the plain
    // listener.
    EXPECT_EQ(newRequests().size(), 2u);
    // On a non-blocking socket, accept fails when no connection is queued; a followed redirect
    // would have left one waiting.
    EXPECT_LT(accept(listener, nullptr, nullptr), 0) << "a redirect was followed to " << plain;
    close(listener);
}

// A reply over the limit is cut off with an error instead of filling the memory.
TEST_F(HttpClientTest, RepliesOverTheLimitAreRefused)
{
    // The 300000-byte body sits between the two limits tried below.
    s_server->SetReply(200, "OK", "text/plain", std::string(300000, 'x'));
    HttpPostOptions o = options();
    // A limit below the body size fails the post, and the error names the limit.
    o.maxReplyBytes = 100000;
    std::string error;
    EXPECT_EQ(HttpPostForm(s_server->url(), {"a=1"}, "", error, o), "");
    EXPECT_NE(error.find("100000"), std::string::npos) << error;
    o.maxReplyBytes = 300000;
    // A limit equal to the body size passes, so the limit counts the bytes allowed.
    EXPECT_EQ(HttpPostForm(s_server->url(), {"a=1"}, "", error, o).size(), 300000u) << error;

    o.useOrvaHttp = true;
    // The library takes its limit from this environment variable rather than from the options.
    setenv("ORVA_HTTP_MAX_REPLY_BYTES", "100000", 1);
    EXPECT_EQ(HttpPost(s_server->url(), "a", "text/plain", error, o), "");
    EXPECT_NE(error.find("100000"), std::string::npos) << error;
    unsetenv("ORVA_HTTP_MAX_REPLY_BYTES");
    // With the variable unset, the library's own limit lets all 300000 bytes through.
    EXPECT_EQ(HttpPost(s_server->url(), "a", "text/plain", error, o).size(), 300000u) << error;
}

// The request log names the address without its query or user part, which carry tokens,
// signatures and passwords.
TEST_F(HttpClientTest, ProductLibraryLogsAddressesWithoutQueryOrPassword)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string logFile = dir.path().toStdString() + "/http.log";
    // dlopen of an already loaded path returns that same copy, so the log setter acts on the
    // library HttpPost uses when the shared instance loads the same path.
    void *handle = dlopen(OrvaHttpLibrary::DefaultPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto logSet = reinterpret_cast<void (*)(const char *)>(dlsym(handle, "orva_http_log_set"));
    ASSERT_NE(logSet, nullptr);
    logSet(logFile.c_str());

    HttpPostOptions o = options();
    o.useOrvaHttp = true;
    std::string error;
    const std::string url = s_server->url("/api/call");
    // Builds the same address with a user and password before the host and a query after the path.
    const std::string withSecrets = "https://shop:hunter2pw@" + url.substr(std::string("https://").size())
                                    + "?sign=SIGNATURE123&token=TOKEN456";
    HttpPost(withSecrets, "a", "text/plain", error, o);
    // Logging is switched off and this handle dropped before the log is read; dlclose only
    // releases this reference.
    logSet(nullptr);
    dlclose(handle);

    std::stringstream log;
    log << std::ifstream(logFile).rdbuf();
    EXPECT_NE(log.str().find("/api/call"), std::string::npos) << log.str();
    // The path must appear in the log, but none of the three secret parts may.
    for (const char *secret : {"SIGNATURE123", "TOKEN456", "hunter2pw"})
        EXPECT_EQ(log.str().find(secret), std::string::npos) << log.str();
}

} // namespace
} // namespace orva::test
