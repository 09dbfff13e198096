#pragma once

#include "connectionparams.h"

#include "orva/dataservice.h"

#include <string>

typedef struct st_mysql MYSQL;
typedef struct st_mysql_res MYSQL_RES;

namespace orva::host {

// How long one statistic may run when the system rule has no usable value, in seconds.
inline constexpr int kDefaultStatisticSeconds = 30;
// The system rule holding that limit (whole seconds, 1…3600).
inline constexpr const char *kRuleStatisticSeconds = "mysta.maxstatementtime";
// An external reporting account for the read-only path (a database URL); without it the data
// service creates one itself where its own account may do so.
inline constexpr const char *kReportingUrlVariable = "ORVA_REPORT_DB_URL";

// The read-only path for user-written statements (custom statistics): its own connection as an
// account that holds only SELECT on the shop database (no FILE, no EXECUTE, nothing elsewhere),
// without multi-statement texts, every statement inside START TRANSACTION READ ONLY and under the
// server's max_statement_time. Whatever text reaches it, a statement can neither change data, touch
// files, run a second statement nor hold the server.
class ReportingConnection
{
public:
    using Converter = Dataset (*)(MYSQL_RES *);

    explicit ReportingConnection(ConnectionParams params);
    ~ReportingConnection();

    ReportingConnection(const ReportingConnection &) = delete;
    ReportingConnection &operator=(const ReportingConnection &) = delete;

    // Runs one statement read-only, stopped after maxSeconds; returns its rows (converted by
    // convert). Raises OrvaError with a message for the user that carries the server's text.
    Dataset Run(const std::string &sql, int maxSeconds, Converter convert);

    const ConnectionParams &Params() const { return m_params; }
    // Whether the last failure was the account not getting in (e.g. its password was renewed).
    bool LastFailureWasLogin() const { return m_loginFailed; }

private:
    void Connect();
    void Execute(const char *sql, std::size_t length);
    [[noreturn]] void Fail(int maxSeconds);

    ConnectionParams m_params;
    MYSQL *m_mysql = nullptr;
    bool m_loginFailed = false;
};

// Creates the reporting account of the shop database the admin connection uses, or renews it:
// "orva_rpt_<database>" on the connection's host, a new random password (kept only in the returned
// parameters), every privilege taken away and SELECT on <database>.* granted. Needs an account that
// may create users (the private server's root; the test harness). Raises OrvaError otherwise.
ConnectionParams ProvisionReportingAccount(DataService &admin, const ConnectionParams &adminParams);

// The statistic time limit from the rule's value: kDefaultStatisticSeconds unless it is a whole
// number of seconds from 1 to 3600.
int StatisticSecondsFromRule(const std::string &value);

// The read-only path's own refusal of texts that name a file function or clause (LOAD_FILE,
// INTO OUTFILE, INTO DUMPFILE, LOAD DATA). The account's missing FILE privilege already stops
// them; this gives the user a clear message instead of an empty column. "" when none is named.
std::string FileAccessRefusal(const std::string &sql);

} // namespace orva::host
