/*
 * Runs user-written statistics statements on a restricted, read-only connection and turns failures
 * into readable errors. StatementRefusal screens the text for size, kind and file access before it
 * is sent. Run then connects lazily, sets a server-side time limit, opens a read-only transaction
 * and starts a StatementWatchdog on a second connection. It streams rows until a row or byte limit
 * cuts them off, drains any further results, then rolls back and releases named locks.
 * ReadStatisticLimits takes the limits from the G_Cfg_Sys table, and ProvisionReportingAccount
 * creates the account that Run logs in with.
 */
#include "reportingconnection.h"

#include "connectionoptions.h"
#include "queryutil.h"
#include "reportinggrants.h"
#include "resultconversion.h"
#include "statementwatchdog.h"

#include "core/sqlquote.h"
#include "core/sqlstatementhead.h"
#include "orva/error.h"

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <cctype>
#include <random>

namespace orva::host {

namespace {

// Makes 40 hexadecimal characters, 4 bits each, drawn one at a time from std::random_device.
std::string RandomPassword()
{
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string password;
    for (int i = 0; i < 40; ++i)
        password.push_back(digits[device() % 16]);
    return password;
}

// Characters that may continue a name, so that "load_files" or "myinfile" is not taken for one of
// the refused words.
bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// A whole number from low to high, or the fallback.
std::size_t WholeNumber(const std::string &value, std::size_t low, std::size_t high, std::size_t fallback)
{
    // Spaces and tabs around the value are trimmed first: " 25 " becomes "25", while an empty or
    // all-blank value gives the fallback.
    const std::size_t begin = value.find_first_not_of(" \t");
    const std::size_t end = value.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return fallback;
    const std::string digits = value.substr(begin, end - begin + 1);
    // At most 9 digits keeps stoul far from overflow, and a sign, decimal point or inner blank
    // fails the digit test. WholeNumber("5000", 1, 4096, d) returns d because 5000 is above 4096.
    if (digits.empty() || digits.size() > 9)
        return fallback;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return fallback;
    }
    const std::size_t number = std::stoul(digits);
    return number >= low && number <= high ? number : fallback;
}

// Lower-cases the whole text, then checks every occurrence of each word and refuses only where
// neither neighbour is a name character. "select LOAD_FILE('x')" is refused, but "select
// my_outfile" is not. The text is not parsed, so the words are also found inside string literals
// and comments. An empty result means nothing was found.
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

// Returns an open handle or throws after closing it. loginFailed is written only when a pointer is
// given, and it is true for access-denied codes, so the caller can tell a refused login from an
// unreachable server.
MYSQL *OpenConnection(const ConnectionParams &params, bool *loginFailed)
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw OrvaError("无法初始化统计查询连接（内存不足）");
    // The same character set, time-outs, TLS for another machine and no LOAD DATA LOCAL as the
    // shop connection: a remote reporting account is reached no less safely.
    ApplyConnectionOptions(mysql, params);

    const bool useSocket = !params.socket.empty();
    // With a socket the client library is given "localhost", port 0 and the socket path; without
    // one, the configured host and port.
    const std::string host = useSocket || params.host.empty() ? std::string("localhost") : params.host;
    // Deliberately without CLIENT_MULTI_STATEMENTS: a second statement in the text is a syntax
    // error on the server, not a second statement.
    if (!mysql_real_connect(mysql, host.c_str(), params.user.c_str(), params.password.c_str(),
                            params.database.empty() ? nullptr : params.database.c_str(), useSocket ? 0 : params.port,
                            useSocket ? params.socket.c_str() : nullptr, 0)) {
        const unsigned int code = mysql_errno(mysql);
        const std::string message = mysql_error(mysql);
        mysql_close(mysql);
        if (loginFailed)
            *loginFailed = code == ER_ACCESS_DENIED_ERROR || code == ER_DBACCESS_DENIED_ERROR;
        throw OrvaError("无法连接统计查询账户 " + FormatDbUrl(params) + "：" + message);
    }
    return mysql;
}

// Whether the connection's account may kill other accounts' statements (CONNECTION ADMIN or SUPER).
bool MayStopOtherAccounts(MYSQL *mysql)
{
    // Counts rows that name either privilege; a failed query, a missing result or a count of "0"
    // all mean no.
    static const char sql[] = "select count(*) from information_schema.USER_PRIVILEGES"
                              " where PRIVILEGE_TYPE in ('CONNECTION ADMIN','SUPER')";
    if (mysql_real_query(mysql, sql, sizeof sql - 1) != 0)
        return false;
    MYSQL_RES *result = mysql_store_result(mysql);
    if (!result)
        return false;
    const MYSQL_ROW row = mysql_fetch_row(result);
    const bool may = row && row[0] && std::string(row[0]) != "0";
    mysql_free_result(result);
    return may;
}

// 4194304 bytes gives "4MB". 65536 bytes is not a whole number of MB and gives "64KB", and 1536
// bytes truncates to "1KB".
std::string SizeText(std::size_t bytes)
{
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + "MB"
                                      : std::to_string(bytes / 1024) + "KB";
}

} // namespace

// Starts from the defaults in StatisticLimits and returns them unchanged when the rules cannot be
// read. Each recognised key replaces one field, an out-of-range value falls back to its default,
// and other keys are ignored. MB and KB rules become bytes: "8" for the MB rule gives 8 * 1024 *
// 1024 = 8388608.
StatisticLimits ReadStatisticLimits(DataService &admin)
{
    StatisticLimits limits;
    Dataset rules;
    try {
        rules = QueryRows(admin, std::string("select CfgKey, CfgValue from G_Cfg_Sys where CfgKey in (")
                                     + QuotedStr(kRuleStatisticSeconds) + "," + QuotedStr(kRuleStatisticRows) + ","
                                     + QuotedStr(kRuleStatisticMB) + "," + QuotedStr(kRuleStatisticSqlKB) + ")");
    } catch (const OrvaError &) {
        return limits; // rules that cannot be read leave the defaults
    }
    for (rules.First(); !rules.Eof(); rules.Next()) {
        const std::string key = rules.FieldByName("CfgKey").AsString();
        const std::string value = rules.FieldByName("CfgValue").AsString();
        if (key == kRuleStatisticSeconds)
            limits.seconds = StatisticSecondsFromRule(value);
        else if (key == kRuleStatisticRows)
            limits.maxRows = WholeNumber(value, 1, 10000000, kDefaultStatisticRows);
        else if (key == kRuleStatisticMB)
            limits.maxBytes = WholeNumber(value, 1, 4096, kDefaultStatisticMB) * 1024 * 1024;
        else if (key == kRuleStatisticSqlKB)
            limits.maxSqlBytes = WholeNumber(value, 1, 4096, kDefaultStatisticSqlKB) * 1024;
    }
    return limits;
}

// A watchdog with an empty user means the reporting account's own parameters are used for the
// watchdog as well.
ReportingConnection::ReportingConnection(ConnectionParams params, ConnectionParams watchdog)
    : m_params(std::move(params)), m_watchdogParams(watchdog.user.empty() ? m_params : std::move(watchdog))
{
}

ReportingConnection::~ReportingConnection()
{
    Disconnect();
    if (m_watchdog)
        mysql_close(m_watchdog);
}

void ReportingConnection::Disconnect()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
}

// The session-wide READ ONLY setting covers every later transaction on this connection, not only
// the one Run opens.
void ReportingConnection::Connect()
{
    Disconnect();
    m_mysql = OpenConnection(m_params, &m_loginFailed);
    // Every transaction of this session is read-only, also one that a procedure starts after
    // ending the statement's own with COMMIT.
    static const char readOnly[] = "SET SESSION TRANSACTION READ ONLY";
    Execute(readOnly, sizeof readOnly - 1);
}

// Keeps a watchdog connection that still answers a ping. Otherwise it tries the watchdog account
// and keeps it only if it may stop other accounts' statements; any failure there falls back to the
// reporting account, and a failure of that connection throws.
void ReportingConnection::ConnectWatchdog()
{
    if (m_watchdog && mysql_ping(m_watchdog) == 0)
        return;
    if (m_watchdog) {
        mysql_close(m_watchdog);
        m_watchdog = nullptr;
    }
    // The admin account stops statements when it may stop other accounts' statements; otherwise
    // (an external server's admin without that privilege) the reporting account stops its own,
    // which every account may.
    try {
        m_watchdog = OpenConnection(m_watchdogParams, nullptr);
        if (MayStopOtherAccounts(m_watchdog))
            return;
        mysql_close(m_watchdog);
        m_watchdog = nullptr;
    } catch (const OrvaError &) {
    }
    m_watchdog = OpenConnection(m_params, nullptr);
}

// A control statement; any result it returns is freed so the connection is ready for the next
// query. Errors go to Fail with 0 seconds.
void ReportingConnection::Execute(const char *sql, std::size_t length)
{
    if (mysql_real_query(m_mysql, sql, static_cast<unsigned long>(length)) != 0)
        Fail(0, false);
    if (MYSQL_RES *rest = mysql_store_result(m_mysql))
        mysql_free_result(rest);
}

void ReportingConnection::Fail(int maxSeconds, bool stopped)
{
    FailWith(maxSeconds, stopped, mysql_errno(m_mysql), mysql_error(m_mysql));
}

// Always throws. It first makes the connection usable or gone: after a kill or a lost server the
// handle is dropped, otherwise ROLLBACK ends the open transaction, and if that fails the handle is
// dropped too, so the next Run reconnects. Timeouts are reported before the error-code classes.
void ReportingConnection::FailWith(int maxSeconds, bool stopped, unsigned int code, const std::string &server)
{
    if (stopped || code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST) {
        // A kill may still be on its way: this connection is not used again.
        Disconnect();
    } else if (m_mysql) {
        static const char rollback[] = "ROLLBACK";
        if (mysql_real_query(m_mysql, rollback, sizeof rollback - 1) != 0)
            Disconnect();
    }
    if (stopped || code == ER_STATEMENT_TIMEOUT)
        throw OrvaError("统计语句执行超过" + std::to_string(maxSeconds) + "秒，已中止"
                        + (server.empty() ? std::string() : "：" + server));
    switch (code) {
    case ER_CANT_EXECUTE_IN_READ_ONLY_TRANSACTION:
        throw OrvaError("统计只能读取数据，不能修改：" + server);
    case ER_PARSE_ERROR:
        throw OrvaError("统计语句有误（一次只能执行一条查询语句）：" + server);
    case ER_COLUMNACCESS_DENIED_ERROR:
    case ER_TABLEACCESS_DENIED_ERROR:
        // Also "select *" on a table that holds a secret column.
        throw OrvaError("统计只能读取本店数据库中允许读取的表和列，不能读取店铺密钥等保密的列（请只选择需要的列）：" + server);
    case ER_SPECIFIC_ACCESS_DENIED_ERROR:
    case ER_PROCACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_ERROR:
        throw OrvaError("统计只能读取本店数据库的数据，不能读写文件、调用函数或访问其他数据库：" + server);
    default:
        throw OrvaError("统计语句执行失败：" + (server.empty() ? std::string("数据库操作失败") : server));
    }
}

// m_loginFailed is reset and set only by a fresh Connect. Each call runs in its own read-only
// transaction, and a connection missing or failing its ping is opened again before the statement.
StatisticRows ReportingConnection::Run(const std::string &sql, const StatisticLimits &limits)
{
    m_loginFailed = false;
    if (!m_mysql || mysql_ping(m_mysql) != 0)
        Connect();
    ConnectWatchdog();

    // The session's own limit is a first layer; the watchdog below is the one the statement
    // cannot switch off.
    const std::string limit = "SET SESSION max_statement_time=" + std::to_string(limits.seconds);
    Execute(limit.data(), limit.size());
    static const char begin[] = "START TRANSACTION READ ONLY";
    Execute(begin, sizeof begin - 1);

    StatisticRows out;
    // The watchdog is given this connection's thread id and the same number of seconds as
    // max_statement_time.
    StatementWatchdog watchdog(m_watchdog, mysql_thread_id(m_mysql), std::chrono::seconds(limits.seconds));
    // Reads the error code and text before finishing the watchdog, then lets FailWith know whether
    // the watchdog fired.
    const auto fail = [&] {
        const unsigned int code = mysql_errno(m_mysql);
        const std::string server = mysql_error(m_mysql);
        watchdog.Finish();
        FailWith(limits.seconds, watchdog.Fired(), code, server);
    };
    if (mysql_real_query(m_mysql, sql.data(), static_cast<unsigned long>(sql.size())) != 0)
        fail();
    // Row by row from the server, so that a huge result is cut off instead of held whole.
    if (MYSQL_RES *result = mysql_use_result(m_mysql)) {
        try {
            out.rows = Dataset(ResultColumns(result));
            const unsigned int count = mysql_num_fields(result);
            std::size_t bytes = 0;
            while (MYSQL_ROW row = mysql_fetch_row(result)) {
                const unsigned long *lengths = mysql_fetch_lengths(result);
                std::size_t rowBytes = 0;
                for (unsigned int i = 0; i < count; ++i)
                    rowBytes += lengths[i];
                // The check comes before the append. With maxRows 3 the fourth row sees a count of
                // 3 and stops, so exactly 3 rows are kept. With maxBytes 100, 90 bytes kept plus a
                // 20-byte row gives 110 and cuts, while a total of exactly 100 is kept.
                if (static_cast<std::size_t>(out.rows.PhysicalRowCount()) >= limits.maxRows
                    || bytes + rowBytes > limits.maxBytes) {
                    out.cut = true;
                    break;
                }
                bytes += rowBytes;
                out.rows.AppendRow(ResultRow(result, row, lengths));
            }
        } catch (...) {
            watchdog.DropNow();
            mysql_free_result(result);
            Disconnect();
            throw;
        }
        // There is no ROLLBACK on this path because the dropped connection ends its transaction,
        // and the next Run reconnects.
        if (out.cut) {
            // The rest is not wanted: drop the connection, so that reading to the end of the
            // result (which freeing it does) ends at once.
            watchdog.DropNow();
            mysql_free_result(result);
            watchdog.Finish();
            Disconnect();
            out.rows.First();
            return out;
        }
        // mysql_fetch_row returns null both at the end of the rows and on an error; only
        // mysql_errno tells them apart.
        if (mysql_errno(m_mysql) != 0) {
            const unsigned int code = mysql_errno(m_mysql);
            const std::string server = mysql_error(m_mysql);
            mysql_free_result(result);
            watchdog.Finish();
            FailWith(limits.seconds, watchdog.Fired(), code, server);
        }
        mysql_free_result(result);
    } else if (mysql_field_count(m_mysql) != 0) {
        fail();
    }
    // A procedure's call ends with further results (its status, any later result set): read and
    // drop them without holding them.
    while (mysql_more_results(m_mysql)) {
        if (mysql_next_result(m_mysql) > 0)
            fail();
        if (MYSQL_RES *rest = mysql_use_result(m_mysql))
            mysql_free_result(rest);
    }
    watchdog.Finish();
    // A watchdog that fired is treated as a timeout even when the statement came back normally,
    // and the rows are discarded.
    if (watchdog.Fired())
        FailWith(limits.seconds, true, 0, std::string());
    out.rows.First();

    // Nothing to keep: end the transaction and drop any named lock the statement took
    // (GET_LOCK outlives a transaction).
    static const char rollback[] = "ROLLBACK";
    Execute(rollback, sizeof rollback - 1);
    static const char unlock[] = "DO RELEASE_ALL_LOCKS()";
    Execute(unlock, sizeof unlock - 1);
    return out;
}

ConnectionParams ProvisionReportingAccount(DataService &admin, const ConnectionParams &adminParams)
{
    if (adminParams.database.empty() || !IsPlainIdentifier(adminParams.database))
        throw OrvaError("无法为数据库“" + adminParams.database + "”建立统计查询账户：库名不是简单名称");
    const bool local = !adminParams.socket.empty() || adminParams.host.empty() || adminParams.host == "localhost"
                       || adminParams.host == "127.0.0.1" || adminParams.host == "::1";
    ConnectionParams params = adminParams;
    params.user = ReportingAccountName(adminParams.database);
    params.password = RandomPassword();
    const std::string account = QuotedStr(params.user) + "@" + QuotedStr(local ? "localhost" : "%");
    const std::string password = QuotedStr(params.password);
    try {
        admin.ExecSQL("CREATE USER IF NOT EXISTS " + account + " IDENTIFIED BY " + password, 0, 0);
        admin.ExecSQL("ALTER USER " + account + " IDENTIFIED BY " + password, 0, 0);
        GrantReportingAccount(admin, adminParams.database, account);
    } catch (const OrvaError &error) {
        throw OrvaError("无法建立统计查询账户（请设置 " + std::string(kReportingUrlVariable)
                        + " 为只有查询权限的账户）：" + error.what());
    }
    return params;
}

// 1 to 3600 seconds; anything else gives kDefaultStatisticSeconds.
int StatisticSecondsFromRule(const std::string &value)
{
    return static_cast<int>(WholeNumber(value, 1, 3600, kDefaultStatisticSeconds));
}

// An empty string means the statement may run. Size is checked first: with maxSqlBytes 65536, a
// 70000-byte text is refused with "64KB" in the message.
std::string StatementRefusal(const std::string &sql, const StatisticLimits &limits)
{
    if (sql.size() > limits.maxSqlBytes)
        return "统计语句超过" + SizeText(limits.maxSqlBytes) + "，不能执行，请精简后再试";
    if (!IsQueryOrUserProcedure(sql))
        return "统计只能执行查询语句（以 SELECT、WITH 或“(”开头）或调用 sp_userdefine 开头的存储过程";
    return FileAccessRefusal(sql);
}

// Reports the number of rows actually kept, which is maxRows when the row limit cut the result and
// fewer when the byte limit did.
std::string CutNotice(const StatisticRows &result, const StatisticLimits &limits)
{
    return "统计结果超过" + std::to_string(limits.maxRows) + "行或" + SizeText(limits.maxBytes) + "，已截断，只显示前"
           + std::to_string(result.rows.PhysicalRowCount()) + "行";
}

} // namespace orva::host
