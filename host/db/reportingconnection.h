#pragma once

#include "connectionparams.h"

#include "orva/dataservice.h"

#include <cstddef>
#include <string>

typedef struct st_mysql MYSQL;

namespace orva::host {

// The system rules that bound one statistic, and their values when a rule has no usable value.
inline constexpr const char *kRuleStatisticSeconds = "mysta.maxstatementtime"; // whole seconds, 1…3600
inline constexpr int kDefaultStatisticSeconds = 30;
inline constexpr const char *kRuleStatisticRows = "mysta.maxresultrows"; // rows, 1…10,000,000
inline constexpr std::size_t kDefaultStatisticRows = 200000;
inline constexpr const char *kRuleStatisticMB = "mysta.maxresultmb"; // MB of cell data, 1…4096
inline constexpr std::size_t kDefaultStatisticMB = 256;
inline constexpr const char *kRuleStatisticSqlKB = "mysta.maxsqlkb"; // KB of statement text, 1…4096
inline constexpr std::size_t kDefaultStatisticSqlKB = 256;
// An external reporting account for the read-only path (a database URL); without it the data
// service creates one itself where its own account may do so.
inline constexpr const char *kReportingUrlVariable = "ORVA_REPORT_DB_URL";

// What one statistic may take.
struct StatisticLimits
{
    int seconds = kDefaultStatisticSeconds;
    std::size_t maxRows = kDefaultStatisticRows;
    std::size_t maxBytes = kDefaultStatisticMB * 1024 * 1024;
    std::size_t maxSqlBytes = kDefaultStatisticSqlKB * 1024;
};

// The limits as the system rules of the admin connection's database set them; a rule that cannot
// be read or holds no usable value leaves its default.
StatisticLimits ReadStatisticLimits(DataService &admin);

// The rows of one statistic and whether they were cut off at the row or byte limit.
struct StatisticRows
{
    Dataset rows;
    bool cut = false;
};

// The read-only path for user-written statements (custom statistics): its own connection as an
// account that may only read the shop database (no FILE, nothing elsewhere, no secret columns,
// EXECUTE only on the sp_userdefine… procedures), without multi-statement texts, every statement
// inside START TRANSACTION READ ONLY in a session that is read-only too. A watchdog on a second
// connection (the host's admin account) kills the statement at the time limit from outside the
// session; the rows are read one by one and cut off at the row and byte limits. Whatever text
// reaches it, a statement can neither change data, touch files, run a second statement, hold the
// server nor exhaust the program's memory.
class ReportingConnection
{
public:
    // watchdog: the account the watchdog connects as (the host's admin account). The reporting
    // account itself, which may always stop its own statements, takes its place when it is empty
    // (no user), cannot connect or may not stop other accounts' statements.
    explicit ReportingConnection(ConnectionParams params, ConnectionParams watchdog = {});
    ~ReportingConnection();

    ReportingConnection(const ReportingConnection &) = delete;
    ReportingConnection &operator=(const ReportingConnection &) = delete;

    // Runs one statement read-only within the limits (the text limit is the caller's: see
    // StatementRefusal). Raises OrvaError with a message for the user that carries the server's text.
    StatisticRows Run(const std::string &sql, const StatisticLimits &limits);

    const ConnectionParams &Params() const { return m_params; }
    // Whether the last failure was the account not getting in (e.g. its password was renewed).
    bool LastFailureWasLogin() const { return m_loginFailed; }

private:
    void Connect();
    void ConnectWatchdog();
    void Disconnect();
    void Execute(const char *sql, std::size_t length);
    [[noreturn]] void Fail(int maxSeconds, bool stopped);
    [[noreturn]] void FailWith(int maxSeconds, bool stopped, unsigned int code, const std::string &server);

    ConnectionParams m_params;
    ConnectionParams m_watchdogParams;
    MYSQL *m_mysql = nullptr;
    MYSQL *m_watchdog = nullptr;
    bool m_loginFailed = false;
};

// Creates the reporting account of the shop database the admin connection uses, or renews it:
// "orva_rpt_<database>" on the connection's host, a new random password (kept only in the returned
// parameters) and the grants of GrantReportingAccount. Needs an account that may create users (the
// private server's root; the test harness). Raises OrvaError otherwise.
ConnectionParams ProvisionReportingAccount(DataService &admin, const ConnectionParams &adminParams);

// The statistic time limit from the rule's value: kDefaultStatisticSeconds unless it is a whole
// number of seconds from 1 to 3600.
int StatisticSecondsFromRule(const std::string &value);

// What the read-only path refuses before the server sees the text: "" when it may run, otherwise
// the message. Refused are a text longer than the limit (the server's parser may spend long on
// it before any limit applies), a statement that is not a query (SELECT, WITH, "(") or a call of
// an sp_userdefine… procedure once comments are skipped, and a text that names a file function or
// clause (LOAD_FILE, INTO OUTFILE, INTO DUMPFILE, LOAD DATA), which the account's missing FILE
// privilege stops anyway, but without a clear message.
std::string StatementRefusal(const std::string &sql, const StatisticLimits &limits);

// The notice the host shows when a statistic's rows were cut off.
std::string CutNotice(const StatisticRows &result, const StatisticLimits &limits);

} // namespace orva::host
