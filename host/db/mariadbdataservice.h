#pragma once

#include "connectionparams.h"
#include "noticerequest.h"
#include "serverfunctionregistry.h"

#include "orva/dataservice.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

typedef struct st_mysql MYSQL;

namespace orva::host {

class ReportingConnection;

// The host's data service on one MariaDB connection (utf8mb4, multi-statement texts,
// autocommit). Every SQL text runs in one transaction: when any of its statements fails the
// earlier ones are rolled back and OrvaError carries the server's message. The dataset of a
// text is its last result set. Server functions and services are looked up in Functions(); the
// standard ones (SaveCfgSys, CreateIDByName) are registered at construction.
class MariaDbDataService final : public DataService
{
public:
    // Connects at once; raises OrvaError with the server's text when it cannot.
    explicit MariaDbDataService(const ConnectionParams &params);
    ~MariaDbDataService() override;

    MariaDbDataService(const MariaDbDataService &) = delete;
    MariaDbDataService &operator=(const MariaDbDataService &) = delete;

    // DataService
    LoginInfo GetLoginInfo() override;
    QueryHandle *OpenQuery(const std::string &sql, std::int32_t first, std::int32_t second, bool flag) override;
    void ExecSQL(const std::string &sql, std::int32_t first, std::int32_t second) override;
    QueryHandle *OpenFunction(const std::string &callText) override;
    FunctionResult CallFunction(const std::string &callText) override;
    Dataset *GetDataSet(QueryHandle *handle) override; // raises for a handle it did not hand out
    void Release(QueryHandle *handle) override;
    FunctionResult CallService(const std::string &serviceCode, std::int32_t kind, const std::string &request) override;
    void ShowNotice(const std::string &text, const std::string &caption, const std::string &moduleFile,
                    std::int32_t kind, std::int32_t first, std::int32_t second, std::int32_t width,
                    std::int32_t height, const std::string &extra1, const std::string &extra2) override;
    QueryHandle *OpenReadOnlyQuery(const std::string &sql) override;

    // Host side
    ServerFunctionRegistry &Functions() { return m_functions; }
    // Where ShowNotice goes; the default writes the notice to stderr. An empty sink restores it.
    void SetNoticeSink(NoticeSink sink) { m_noticeSink = std::move(sink); }
    // Replaces what GetLoginInfo reports (otherwise read from this machine once).
    void SetLoginInfo(const LoginInfo &info) { m_loginInfo = info; }

    // Runs the text like OpenQuery and returns a copy of its last result set.
    Dataset Query(const std::string &sql);
    const ConnectionParams &Connection() const { return m_params; }
    std::size_t OpenHandleCount() const { return m_handles.size(); }
    // The account of the read-only path. Unset, it is $ORVA_REPORT_DB_URL, else an account this
    // service creates on first use (ProvisionReportingAccount).
    void SetReportingConnection(const ConnectionParams &params);

private:
    struct Handle;

    void Connect();
    Dataset RunBatch(const std::string &sql);
    [[noreturn]] void FailAndRollBack();
    QueryHandle *Keep(Dataset dataset);

    ConnectionParams m_params;
    MYSQL *m_mysql = nullptr;
    bool m_reconnect = false;
    ServerFunctionRegistry m_functions;
    NoticeSink m_noticeSink;
    std::optional<LoginInfo> m_loginInfo;
    std::map<QueryHandle *, std::unique_ptr<Handle>> m_handles;
    std::unique_ptr<ReportingConnection> m_reporting;
    bool m_reportingProvisioned = false;
    // One connection serves the main thread and the lists' worker threads (background decryption):
    // its statements and the handle table are used under this lock. A service handler runs outside
    // it, so that a slow remote call never holds up the others' SQL.
    std::recursive_mutex m_lock;
};

} // namespace orva::host
