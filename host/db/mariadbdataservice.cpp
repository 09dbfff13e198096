/*
 * Implements the data service over one MariaDB connection. RunBatch runs each SQL text as one
 * transaction and turns its last result set into a Dataset. Keep then stores that Dataset in
 * m_handles under a QueryHandle pointer until Release. Call texts are parsed and dispatched to
 * handlers that the constructor registers. Read-only statistic queries use a separate
 * ReportingConnection created on first use. The recursive m_lock serializes use of the connection
 * and the handle table, and m_reconnect, set after a lost connection or a failed rollback, makes
 * the next batch connect again.
 */
#include "mariadbdataservice.h"

#include "connectionoptions.h"
#include "localmachine.h"
#include "queryutil.h"
#include "reportingconnection.h"
#include "resultconversion.h"
#include "standardfunctions.h"

#include "core/functext.h"
#include "orva/error.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace orva::host {

// Owns one kept Dataset; its own address serves as the handle given to callers.
struct MariaDbDataService::Handle final : QueryHandle
{
    explicit Handle(Dataset rows) : dataset(std::move(rows)) {}
    Dataset dataset;
};

namespace {

// Lowercases the first five characters after leading blanks, so "  FUN(x" matches. Blanks are
// skipped only before the first character, so "fun (" does not match.
bool LooksLikeCallText(const std::string &text)
{
    std::string head;
    for (const char c : text) {
        if (head.empty() && std::isspace(static_cast<unsigned char>(c)))
            continue;
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head.size() == 5)
            break;
    }
    return head.rfind("func(", 0) == 0 || head.rfind("fun(", 0) == 0;
}

// Turns a parse failure into an OrvaError that quotes the text.
CallText ParseOrRaise(const std::string &callText)
{
    CallText call;
    if (!ParseCallText(callText, call))
        throw OrvaError("服务器函数调用文本无效：" + callText);
    return call;
}

// Handlers raise OrvaError for bad input; anything else they let escape is reported under the
// function's name instead of crossing the host boundary as a foreign exception.
template<typename Run>
auto RunHandler(const std::string &name, Run run)
{
    try {
        return run();
    } catch (const OrvaError &) {
        // OrvaError passes through unchanged so its message stays as the handler wrote it.
        // Exceptions not derived from std::exception are not caught here.
        throw;
    } catch (const std::exception &e) {
        throw OrvaError("服务器函数" + name + "执行失败：" + e.what());
    }
}

} // namespace

// Handlers are registered before connecting, and a failed connection makes the constructor throw.
MariaDbDataService::MariaDbDataService(const ConnectionParams &params) : m_params(params)
{
    RegisterStandardFunctions(m_functions);
    Connect();
}

MariaDbDataService::~MariaDbDataService()
{
    // The reporting connection and the kept datasets go first, then the main connection closes.
    m_reporting.reset();
    m_handles.clear();
    if (m_mysql)
        mysql_close(m_mysql);
}

// Drops any previous connection before opening a new one.
void MariaDbDataService::Connect()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_mysql = mysql_init(nullptr);
    if (!m_mysql)
        throw OrvaError("无法初始化数据库连接（内存不足）");
    ApplyConnectionOptions(m_mysql, m_params);

    const bool useSocket = !m_params.socket.empty();
    // With a socket, the host is "localhost" and the port is 0.
    const std::string host = useSocket || m_params.host.empty() ? std::string("localhost") : m_params.host;
    if (!mysql_real_connect(m_mysql, host.c_str(), m_params.user.c_str(), m_params.password.c_str(),
                            m_params.database.empty() ? nullptr : m_params.database.c_str(),
                            useSocket ? 0 : m_params.port, useSocket ? m_params.socket.c_str() : nullptr,
                            CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS)) {
        const std::string message = mysql_error(m_mysql);
        mysql_close(m_mysql);
        m_mysql = nullptr;
        throw OrvaError("无法连接数据库 " + FormatDbUrl(m_params) + "：" + message);
    }
    // Autocommit stays on, and RunBatch opens each transaction explicitly.
    mysql_autocommit(m_mysql, 1);
    m_reconnect = false;
}

// Always throws the server's message, or a general text when it is empty.
void MariaDbDataService::FailAndRollBack()
{
    const unsigned int code = mysql_errno(m_mysql);
    const std::string message = mysql_error(m_mysql);
    // After a lost connection there is nothing to roll back on this side, so the next batch
    // reconnects instead.
    if (code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST) {
        m_reconnect = true; // the server dropped the transaction with the connection
    } else {
        // Drain whatever the failed text left behind before the connection takes a new command.
        while (mysql_more_results(m_mysql) && mysql_next_result(m_mysql) == 0) {
            if (MYSQL_RES *rest = mysql_store_result(m_mysql))
                mysql_free_result(rest);
        }
        // A failed ROLLBACK also marks the connection for reconnecting.
        static const char rollback[] = "ROLLBACK";
        if (mysql_real_query(m_mysql, rollback, sizeof rollback - 1) != 0)
            m_reconnect = true;
    }
    throw OrvaError(message.empty() ? std::string("数据库操作失败") : message);
}

// For example, "update ...;select DeptID ..." gives no result for the update and one for the
// select, so the select's rows are returned. Statements without rows leave last unchanged.
Dataset MariaDbDataService::RunBatch(const std::string &sql)
{
    // Recursive, because OpenReadOnlyQuery holds the lock while ReadStatisticLimits may run
    // batches.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_reconnect || !m_mysql)
        Connect();

    static const char begin[] = "START TRANSACTION";
    if (mysql_real_query(m_mysql, begin, sizeof begin - 1) != 0) {
        // A connection the server dropped while idle (timeout, restart) is found here, before
        // any of the text was sent: connect again and go on.
        const unsigned int code = mysql_errno(m_mysql);
        if (code != CR_SERVER_GONE_ERROR && code != CR_SERVER_LOST)
            FailAndRollBack();
        Connect();
        if (mysql_real_query(m_mysql, begin, sizeof begin - 1) != 0)
            FailAndRollBack();
    }

    if (mysql_real_query(m_mysql, sql.data(), static_cast<unsigned long>(sql.size())) != 0)
        FailAndRollBack();

    Dataset last;
    for (;;) {
        if (MYSQL_RES *result = mysql_store_result(m_mysql)) {
            last = ToDataset(result);
            mysql_free_result(result);
        } else if (mysql_field_count(m_mysql) != 0) {
            FailAndRollBack(); // the statement had rows but they could not be read
        }
        // -1 means no more results, 0 means another result follows, and a positive value means a
        // later statement failed.
        const int status = mysql_next_result(m_mysql);
        if (status < 0)
            break;
        if (status > 0)
            FailAndRollBack();
    }

    // Reached only when every statement succeeded. A failed COMMIT also rolls back and throws.
    static const char commit[] = "COMMIT";
    if (mysql_real_query(m_mysql, commit, sizeof commit - 1) != 0)
        FailAndRollBack();
    return last;
}

// The map owns the Dataset, and the returned pointer stays valid until Release or destruction.
QueryHandle *MariaDbDataService::Keep(Dataset dataset)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto handle = std::make_unique<Handle>(std::move(dataset));
    QueryHandle *key = handle.get();
    m_handles.emplace(key, std::move(handle));
    return key;
}

LoginInfo MariaDbDataService::GetLoginInfo()
{
    // Read once and cached, without taking the lock.
    if (!m_loginInfo)
        m_loginInfo = ReadLocalLoginInfo();
    return *m_loginInfo;
}

// The extra arguments are ignored; every query runs through RunBatch.
QueryHandle *MariaDbDataService::OpenQuery(const std::string &sql, std::int32_t, std::int32_t, bool)
{
    return Keep(RunBatch(sql));
}

void MariaDbDataService::ExecSQL(const std::string &sql, std::int32_t, std::int32_t)
{
    RunBatch(sql);
}

Dataset MariaDbDataService::Query(const std::string &sql)
{
    return RunBatch(sql);
}

QueryHandle *MariaDbDataService::OpenFunction(const std::string &callText)
{
    // The paging requests send either a server-function text or a plain SELECT.
    if (!LooksLikeCallText(callText))
        return Keep(RunBatch(callText));
    const CallText call = ParseOrRaise(callText);
    if (const auto *handler = m_functions.FindOpen(call.name))
        return Keep(RunHandler(call.name, [&] { return (*handler)(*this, call.arguments); }));
    // Looking up the call table tells a call registered with the wrong kind apart from an unknown
    // name.
    if (m_functions.FindCall(call.name))
        throw OrvaError("服务器函数" + call.name + "不返回数据集");
    throw OrvaError("未知的服务器函数：" + call.name);
}

FunctionResult MariaDbDataService::CallFunction(const std::string &callText)
{
    const CallText call = ParseOrRaise(callText);
    if (const auto *handler = m_functions.FindCall(call.name))
        return RunHandler(call.name, [&] { return (*handler)(*this, call.arguments); });
    throw OrvaError("未知的服务器函数：" + call.name);
}

Dataset *MariaDbDataService::GetDataSet(QueryHandle *handle)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_handles.find(handle);
    // Unknown, null and released handles are refused here, unlike in Release.
    if (it == m_handles.end())
        throw OrvaError("查询句柄无效或已释放");
    // The pointer stays valid until the handle is released.
    return &it->second->dataset;
}

void MariaDbDataService::Release(QueryHandle *handle)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_handles.erase(handle); // unknown, null and already released handles are ignored
}

FunctionResult MariaDbDataService::CallService(const std::string &serviceCode, std::int32_t kind, const std::string &request)
{
    // Services are found by code in the registry's service table.
    if (const auto *handler = m_functions.FindService(serviceCode))
        return RunHandler(serviceCode, [&] { return (*handler)(*this, kind, request); });
    throw OrvaError("未知的服务：" + serviceCode);
}

void MariaDbDataService::ShowNotice(const std::string &text, const std::string &caption, const std::string &moduleFile,
                                    std::int32_t kind, std::int32_t first, std::int32_t second, std::int32_t width,
                                    std::int32_t height, const std::string &extra1, const std::string &extra2)
{
    const NoticeRequest request{text, caption, moduleFile, kind, first, second, width, height, extra1, extra2};
    // When a sink is set, it receives every notice and nothing goes to stderr.
    if (m_noticeSink) {
        m_noticeSink(request);
        return;
    }
    std::cerr << "[" << (caption.empty() ? std::string("提示") : caption) << "] " << text << std::endl;
}

void MariaDbDataService::SetReportingConnection(const ConnectionParams &params)
{
    // The watchdog stops its statements from the host's own account.
    m_reporting = std::make_unique<ReportingConnection>(params, m_params);
    // Marked as not provisioned, so a login failure on this connection is not retried with a
    // renewed password.
    m_reportingProvisioned = false;
}

QueryHandle *MariaDbDataService::OpenReadOnlyQuery(const std::string &sql)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Limits are read and the statement is checked before any reporting connection is created.
    const StatisticLimits limits = ReadStatisticLimits(*this);
    if (const std::string refusal = StatementRefusal(sql, limits); !refusal.empty())
        throw OrvaError(refusal);
    if (!m_reporting) {
        // A URL in the environment takes priority; otherwise a reporting account is provisioned
        // through this service.
        if (const char *url = std::getenv(kReportingUrlVariable); url && *url) {
            SetReportingConnection(ParseDbUrl(url));
        } else {
            m_reporting = std::make_unique<ReportingConnection>(ProvisionReportingAccount(*this, m_params), m_params);
            m_reportingProvisioned = true;
        }
    }
    const auto run = [&] {
        StatisticRows result = m_reporting->Run(sql, limits);
        if (result.cut)
            ShowNotice(CutNotice(result, limits), "提示", "", 0, 0, 0, 400, 300, "", "");
        return Keep(std::move(result.rows));
    };
    try {
        return run();
    } catch (const OrvaError &) {
        // Another copy of the host renewed the account's password: renew it again, once.
        if (!m_reportingProvisioned || !m_reporting->LastFailureWasLogin())
            throw;
    }
    // The single retry on a new provisioned connection; a second failure reaches the caller.
    m_reporting = std::make_unique<ReportingConnection>(ProvisionReportingAccount(*this, m_params), m_params);
    return run();
}

} // namespace orva::host
