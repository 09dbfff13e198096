#include "connectionoptions.h"

#include <mysql.h>

#include <iostream>

namespace orva::host {

void ApplyConnectionOptions(MYSQL *mysql, const ConnectionParams &params)
{
    // The connection's character set decides how the client escapes and how the server reads
    // the text: both must be utf8mb4, or 4-byte characters would not survive.
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned int connectTimeout = 10;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    const unsigned int readTimeout = params.readTimeoutSeconds;
    const unsigned int writeTimeout = params.writeTimeoutSeconds;
    if (readTimeout > 0)
        mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    if (writeTimeout > 0)
        mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);

    // The server may not ask this program for its files (LOAD DATA LOCAL): a hostile or
    // impersonated server would read whatever the user can.
    unsigned int noLocalFiles = 0;
    mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);

    if (RequiresTls(params)) {
        // Passwords and shop data cross the network only encrypted, and only to the server the
        // certificate names: no fallback to clear text, no unverified certificate.
        const my_bool on = 1;
        mysql_options(mysql, MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_options(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        if (!params.tlsCaFile.empty())
            mysql_options(mysql, MYSQL_OPT_SSL_CA, params.tlsCaFile.c_str());
    } else if (params.tls == DbTls::Off && !IsThisMachine(params)) {
        std::cerr << "警告：与数据库服务器 " << params.host
                  << " 的连接未加密（地址中设置了 ssl=off）：密码和店铺数据以明文经过网络，只应在可信的局域网中这样使用。"
                  << std::endl;
    }
}

} // namespace orva::host
