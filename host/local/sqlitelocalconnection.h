#pragma once

#include "orva/localdata.h"

#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace orva::host {

// The workstation's local store: one SQLite file behind the host's local connection interface.
// Handles returned by Open and StartBatch are owned by the connection; Release (or FinishBatch /
// AbandonBatch) frees them, and whatever is still open is freed with the connection.
// Every failure raises OrvaError carrying SQLite's own message.
class SqliteLocalConnection final : public orva::LocalConnection
{
public:
    // Opens (creating when missing) the database file; ":memory:" gives a private in-memory store.
    explicit SqliteLocalConnection(const std::string &path);
    ~SqliteLocalConnection() override;
    SqliteLocalConnection(const SqliteLocalConnection &) = delete;
    SqliteLocalConnection &operator=(const SqliteLocalConnection &) = delete;

    // Runs every statement of the text in order and returns a handle over the last result set
    // (empty dataset when no statement returned columns). A text of several statements runs
    // as one unit: when one fails, the earlier ones are undone.
    orva::QueryHandle *Open(const std::string &sql, bool flag) override;
    void Execute(const std::string &sql) override;
    // Batches nest (savepoints); the outermost one is a transaction.
    orva::QueryHandle *StartBatch() override;
    void FinishBatch(orva::QueryHandle *batch) override;
    void AbandonBatch(orva::QueryHandle *batch) override;
    orva::Dataset *GetDataSet(orva::QueryHandle *handle) override;
    void Release(orva::QueryHandle *handle) override;

    // Host-side conveniences.
    orva::Dataset Query(const std::string &sql);   // Open + copy + Release
    std::string Scalar(const std::string &sql);     // first cell of the last result, "" when none
    const std::string &Path() const { return m_path; }
    sqlite3 *Handle() const { return m_db; }
    int OpenHandleCount() const { return static_cast<int>(m_handles.size()); }

private:
    class LocalQuery;
    orva::Dataset RunText(const std::string &sql, bool wantResult);
    void RunSimple(const std::string &sql);
    [[noreturn]] void Raise() const;
    LocalQuery *Owned(orva::QueryHandle *handle) const;

    std::string m_path;
    sqlite3 *m_db = nullptr;
    std::map<orva::QueryHandle *, std::unique_ptr<LocalQuery>> m_handles;
    int m_batchDepth = 0;
    int m_nextSavepoint = 0;
};

} // namespace orva::host
