#include "reportingconnection.h"

#include "queryutil.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <cctype>
#include <random>

namespace orva::host {

namespace {

std::string RandomPassword()
{
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string password;
    for (int i = 0; i < 40; ++i)
        password.push_back(digits[device() % 16]);
    return password;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

} // namespace

ReportingConnection::ReportingConnection(ConnectionParams params) : m_params(std::move(params)) {}

ReportingConnection::~ReportingConnection()
{
    if (m_mysql)
        mysql_close(m_mysql);
}

void ReportingConnection::Connect()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_mysql = mysql_init(nullptr);
    if (!m_mysql)
        throw OrvaError("无法初始化统计查询连接（内存不足）");
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned int timeout = 10;
    mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // No LOAD DATA LOCAL from this connection.
    unsigned int noLocalFiles = 0;
    mysql_options(m_mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);

    const bool useSocket = !m_params.socket.empty();
    const std::string host = useSocket || m_params.host.empty() ? std::string("localhost") : m_params.host;
    // Deliberately without CLIENT_MULTI_STATEMENTS: a second statement in the text is a syntax
    // error on the server, not a second statement.
    if (!mysql_real_connect(m_mysql, host.c_str(), m_params.user.c_str(), m_params.password.c_str(),
                            m_params.database.empty() ? nullptr : m_params.database.c_str(),
                            useSocket ? 0 : m_params.port, useSocket ? m_params.socket.c_str() : nullptr, 0)) {
        const unsigned int code = mysql_errno(m_mysql);
        const std::string message = mysql_error(m_mysql);
        mysql_close(m_mysql);
        m_mysql = nullptr;
        m_loginFailed = code == ER_ACCESS_DENIED_ERROR || code == ER_DBACCESS_DENIED_ERROR;
        throw OrvaError("无法连接统计查询账户 " + FormatDbUrl(m_params) + "：" + message);
    }
}

void ReportingConnection::Execute(const char *sql, std::size_t length)
{
    if (mysql_real_query(m_mysql, sql, static_cast<unsigned long>(length)) != 0)
        Fail(0);
    if (MYSQL_RES *rest = mysql_store_result(m_mysql))
        mysql_free_result(rest);
}

void ReportingConnection::Fail(int maxSeconds)
{
    const unsigned int code = mysql_errno(m_mysql);
    const std::string server = mysql_error(m_mysql);
    if (code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    } else {
        static const char rollback[] = "ROLLBACK";
        if (mysql_real_query(m_mysql, rollback, sizeof rollback - 1) != 0) {
            mysql_close(m_mysql);
            m_mysql = nullptr;
        }
    }
    switch (code) {
    case ER_STATEMENT_TIMEOUT:
        throw OrvaError("统计语句执行超过" + std::to_string(maxSeconds) + "秒，已中止：" + server);
    case ER_CANT_EXECUTE_IN_READ_ONLY_TRANSACTION:
        throw OrvaError("统计只能读取数据，不能修改：" + server);
    case ER_PARSE_ERROR:
        throw OrvaError("统计语句有误（一次只能执行一条查询语句）：" + server);
    case ER_SPECIFIC_ACCESS_DENIED_ERROR:
    case ER_TABLEACCESS_DENIED_ERROR:
    case ER_COLUMNACCESS_DENIED_ERROR:
    case ER_PROCACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_ERROR:
        throw OrvaError("统计只能读取本店数据库的数据，不能读写文件、调用函数或访问其他数据库：" + server);
    default:
        throw OrvaError("统计语句执行失败：" + (server.empty() ? std::string("数据库操作失败") : server));
    }
}

Dataset ReportingConnection::Run(const std::string &sql, int maxSeconds, Converter convert)
{
    m_loginFailed = false;
    if (!m_mysql)
        Connect();
    else if (mysql_ping(m_mysql) != 0)
        Connect();

    const std::string limit = "SET SESSION max_statement_time=" + std::to_string(maxSeconds);
    Execute(limit.data(), limit.size());
    static const char begin[] = "START TRANSACTION READ ONLY";
    Execute(begin, sizeof begin - 1);

    if (mysql_real_query(m_mysql, sql.data(), static_cast<unsigned long>(sql.size())) != 0)
        Fail(maxSeconds);
    Dataset rows;
    if (MYSQL_RES *result = mysql_store_result(m_mysql)) {
        try {
            rows = convert(result);
        } catch (...) {
            mysql_free_result(result);
            throw;
        }
        mysql_free_result(result);
    } else if (mysql_field_count(m_mysql) != 0) {
        Fail(maxSeconds);
    }

    // Nothing to keep: end the transaction and drop any named lock the statement took
    // (GET_LOCK outlives a transaction).
    static const char rollback[] = "ROLLBACK";
    Execute(rollback, sizeof rollback - 1);
    static const char unlock[] = "DO RELEASE_ALL_LOCKS()";
    Execute(unlock, sizeof unlock - 1);
    return rows;
}

ConnectionParams ProvisionReportingAccount(DataService &admin, const ConnectionParams &adminParams)
{
    if (adminParams.database.empty() || !IsPlainIdentifier(adminParams.database))
        throw OrvaError("无法为数据库“" + adminParams.database + "”建立统计查询账户：库名不是简单名称");
    const bool local = !adminParams.socket.empty() || adminParams.host.empty() || adminParams.host == "localhost"
                       || adminParams.host == "127.0.0.1" || adminParams.host == "::1";
    ConnectionParams params = adminParams;
    params.user = "orva_rpt_" + adminParams.database;
    params.password = RandomPassword();
    const std::string account = QuotedStr(params.user) + "@" + QuotedStr(local ? "localhost" : "%");
    const std::string password = QuotedStr(params.password);
    try {
        admin.ExecSQL("CREATE USER IF NOT EXISTS " + account + " IDENTIFIED BY " + password, 0, 0);
        admin.ExecSQL("ALTER USER " + account + " IDENTIFIED BY " + password, 0, 0);
        // Whatever the account was given before goes; then only reading this one database.
        admin.ExecSQL("REVOKE ALL PRIVILEGES, GRANT OPTION FROM " + account, 0, 0);
        admin.ExecSQL("GRANT SELECT ON `" + adminParams.database + "`.* TO " + account, 0, 0);
    } catch (const OrvaError &error) {
        throw OrvaError("无法建立统计查询账户（请设置 " + std::string(kReportingUrlVariable)
                        + " 为只有查询权限的账户）：" + error.what());
    }
    return params;
}

int StatisticSecondsFromRule(const std::string &value)
{
    std::size_t begin = value.find_first_not_of(" \t");
    std::size_t end = value.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return kDefaultStatisticSeconds;
    const std::string digits = value.substr(begin, end - begin + 1);
    if (digits.empty() || digits.size() > 4)
        return kDefaultStatisticSeconds;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return kDefaultStatisticSeconds;
    }
    const int seconds = std::stoi(digits);
    return seconds >= 1 && seconds <= 3600 ? seconds : kDefaultStatisticSeconds;
}

std::string FileAccessRefusal(const std::string &sql)
{
    std::string text;
    text.reserve(sql.size());
    for (const char c : sql)
        text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const char *word : {"load_file", "outfile", "dumpfile", "infile"}) {
        const std::string name = word;
        for (std::size_t pos = text.find(name); pos != std::string::npos; pos = text.find(name, pos + 1)) {
            const bool before = pos == 0 || !IsNameChar(text[pos - 1]);
            const bool after = pos + name.size() >= text.size() || !IsNameChar(text[pos + name.size()]);
            if (before && after)
                return "统计语句不允许读写服务器上的文件（" + std::string(word) + "）";
        }
    }
    return std::string();
}

} // namespace orva::host
