#pragma once

#include <string>

namespace orva::host {

// Whether the connection is encrypted.
enum class DbTls
{
    Auto,     // required, with the certificate verified, for every server but this machine's
    Required, // required and verified also on this machine
    Off,      // never: only for a trusted network, and said on stderr at every connect
};

// How to reach a MariaDB server: either host/port or a unix socket (socket wins when set).
struct ConnectionParams
{
    std::string host;      // empty with a socket: "localhost"
    unsigned int port = 0; // 0: the client's default
    std::string user;
    std::string password;
    std::string database;
    std::string socket;
    DbTls tls = DbTls::Auto;
    std::string tlsCaFile; // PEM file of the authorities to trust; empty: the system's
    // A server that stops answering in the middle of a reply or a request ends the call with an
    // error after this long instead of hanging the program.
    unsigned int readTimeoutSeconds = 600;
    unsigned int writeTimeoutSeconds = 60;
};

// The server is this machine's: a socket, no host, "localhost", 127.0.0.0/8 or ::1.
bool IsThisMachine(const ConnectionParams &params);
// Whether a connection with these parameters must be encrypted and the server's certificate
// checked.
bool RequiresTls(const ConnectionParams &params);

// Parses "mysql://user:pass@host:port/db" and "mysql://user@/db?socket=/path" (also
// "mariadb://"). The password may be missing or empty; user, password, database and socket are
// percent-decoded. Options after "?", joined by "&": socket=/path, ssl=auto|required|off,
// ssl-ca=/path/ca.pem, read-timeout=seconds, write-timeout=seconds. Raises OrvaError naming the
// text (its password replaced by "***") when it is not such a URL.
ConnectionParams ParseDbUrl(const std::string &url);

// The URL text with the password of its user part replaced by "***", for messages and logs.
std::string RedactDbUrl(const std::string &url);

// The URL of the parameters, percent-encoding what needs it; the password is left out unless
// asked for, so the text can go into logs.
std::string FormatDbUrl(const ConnectionParams &params, bool withPassword = false);

} // namespace orva::host
