// A shop database reached over the network: encrypted, and only when the server's certificate
// is signed by a trusted authority for the name connected to.
#include "host/db/connectionparams.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"

#include "http/tlstestserver.h"

#include "orva/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

using orva::OrvaError;
using orva::host::ConnectionParams;
using orva::host::DbTls;
using orva::host::MariaDbDataService;
using orva::host::PrivateServer;

namespace {

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    close(fd);
    return ntohs(address.sin_port);
}

TEST(DbTlsTest, OnlyAServerWithATrustedCertificateIsReached)
{
    const orva::test::TestCertificates certificates;
    const int port = FreePort();
    ASSERT_GT(port, 0);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A server on a TCP port with a certificate of the test authority for 127.0.0.1.
    PrivateServer server(temp.path().toStdString() + "/data",
                         {"--innodb-buffer-pool-size=16M", "--skip-networking=0", "--bind-address=127.0.0.1",
                          "--port=" + std::to_string(port), "--ssl-cert=" + certificates.serverCert(),
                          "--ssl-key=" + certificates.serverKey()});
    server.Start();
    {
        MariaDbDataService admin(server.RootConnection());
        admin.ExecSQL("create user 'shop'@'127.0.0.1' identified by 'Shop-pw1';grant select on *.* to 'shop'@'127.0.0.1'", 0, 0);
    }

    ConnectionParams remote;
    remote.host = "127.0.0.1";
    remote.port = static_cast<unsigned int>(port);
    remote.user = "shop";
    remote.password = "Shop-pw1";
    remote.tls = DbTls::Required;
    remote.tlsCaFile = certificates.caFile();
    {
        MariaDbDataService service(remote);
        EXPECT_NE(service.Query("show session status like 'Ssl_cipher'").FieldAt(1).AsString(), "");
    }

    // Not signed by an authority the client trusts: refused before the password is sent.
    for (const std::string &ca : {std::string(), certificates.rogueCert()}) {
        SCOPED_TRACE(ca.empty() ? "system authorities" : "another authority");
        remote.tlsCaFile = ca;
        EXPECT_THROW(MariaDbDataService service(remote), OrvaError);
    }
}

} // namespace
