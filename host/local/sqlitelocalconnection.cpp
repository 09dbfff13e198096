/*
 * Wraps one SQLite connection behind the orva QueryHandle interface. Each query runs to completion
 * at once, and its rows are copied into an orva::Dataset held by a LocalQuery that the connection
 * owns in m_handles, keyed by the raw pointer it hands out. Batches are SQLite savepoints named
 * from m_nextSavepoint and counted in m_batchDepth, ended by FinishBatch, AbandonBatch or Release.
 * RunText is the one path for SQL text: it splits the text into statements and wraps texts of more
 * than one statement in their own savepoint.
 */
#include "host/local/sqlitelocalconnection.h"

#include "orva/error.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <utility>
#include <vector>

namespace orva::host {

// Holds one result or one batch; a non-empty savepoint marks a batch that is still open.
class SqliteLocalConnection::LocalQuery final : public orva::QueryHandle
{
public:
    orva::Dataset dataset;
    std::string savepoint; // set for batches until they are finished or abandoned
};

namespace {

// The store holds the operator's settings and column layouts: only its owner may read it. A
// file path (not ":memory:" or a URI) is created 0600 before SQLite opens it, and an existing
// file of ours left readable by others is narrowed; SQLite gives its journal the same mode.
void MakeStoreFilePrivate(const std::string &path)
{
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        return;
    // O_NOFOLLOW refuses a symbolic link as the last path part; the 0600 mode applies only when
    // this call creates the file.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw orva::OrvaError("无法打开本地数据库 " + path + "：" + std::strerror(errno));
    struct stat info{};
    // Passes when the file belongs to another user (left untouched), already has no group or other
    // bits, or fchmod narrows it to 0600.
    const bool narrowed = fstat(fd, &info) == 0 && (info.st_uid != geteuid() || (info.st_mode & 077) == 0 || fchmod(fd, 0600) == 0);
    // errno is saved before close can change it.
    const int error = errno;
    close(fd);
    if (!narrowed)
        throw orva::OrvaError("无法把本地数据库 " + path + " 设为仅本人可读写：" + std::strerror(error));
}

struct StatementGuard
{
    sqlite3_stmt *stmt = nullptr;
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

bool HasStatementText(const char *from, const char *end)
{
    return std::any_of(from, end, [](char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != ';'; });
}

// Column type from the declared type, following SQLite's own affinity rules, with dates on top.
std::optional<orva::Dataset::ColumnType> TypeFromDeclaration(const char *declared)
{
    if (!declared || !*declared)
        return std::nullopt;
    std::string upper(declared);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto has = [&upper](const char *part) { return upper.find(part) != std::string::npos; };
    // Order matters because INT is tested first: "FLOATING POINT" and "TINYINT" are Integer,
    // "DATETIME" is DateTime, "VARCHAR(20)" is Text and "DECIMAL(10,2)" is Float. Any other
    // non-empty type, such as "JSON", reads as Text.
    if (has("INT") || has("BOOL"))
        return orva::Dataset::ColumnType::Integer;
    if (has("DATE") || has("TIME"))
        return orva::Dataset::ColumnType::DateTime;
    if (has("CHAR") || has("CLOB") || has("TEXT") || has("BLOB"))
        return orva::Dataset::ColumnType::Text;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("DEC") || has("NUM"))
        return orva::Dataset::ColumnType::Float;
    return orva::Dataset::ColumnType::Text;
}

orva::Dataset::ColumnType TypeFromStorage(int storage)
{
    // Used when a column has no declared type, as for count(*): the storage class of its first
    // non-null value decides, and all-null columns read as Text.
    switch (storage) {
    case SQLITE_INTEGER: return orva::Dataset::ColumnType::Integer;
    case SQLITE_FLOAT: return orva::Dataset::ColumnType::Float;
    default: return orva::Dataset::ColumnType::Text;
    }
}

} // namespace

SqliteLocalConnection::SqliteLocalConnection(const std::string &path) : m_path(path)
{
    MakeStoreFilePrivate(path);
    // SQLite may have allocated a handle even when opening fails; its message is read and the
    // handle closed before throwing.
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw orva::OrvaError("无法打开本地数据库 " + path + "：" + message);
    }
    // With extended codes off, errors come back as the primary SQLITE_* values.
    sqlite3_extended_result_codes(m_db, 0);
    // The shell and orva-cfg may touch the same file at once.
    sqlite3_busy_timeout(m_db, 5000);
}

SqliteLocalConnection::~SqliteLocalConnection()
{
    // Handles are freed first; their destructors run no SQL, and any batch still open is undone by
    // the rollback on close.
    m_handles.clear();
    // Closing with an open transaction rolls it back.
    sqlite3_close_v2(m_db);
}

void SqliteLocalConnection::Raise() const
{
    throw orva::OrvaError(sqlite3_errmsg(m_db));
}

void SqliteLocalConnection::RunSimple(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw orva::OrvaError(message);
    }
}

orva::Dataset SqliteLocalConnection::RunText(const std::string &sql, bool wantResult)
{
    const char *tail = sql.c_str();
    const char *const end = tail + sql.size();
    orva::Dataset result;
    std::string guard; // savepoint around a text of several statements
    try {
        while (tail < end) {
            StatementGuard statement;
            const char *next = nullptr;
            // prepare compiles one statement and sets next just past it; text with no statement
            // gives a null stmt.
            if (sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &statement.stmt, &next) != SQLITE_OK)
                Raise();
            tail = next;
            if (!statement.stmt)
                continue; // blanks or a comment
            // A savepoint opens only when more statement text follows the first statement, so a
            // single statement, even with trailing spaces or semicolons, runs without one.
            if (guard.empty() && HasStatementText(tail, end)) {
                guard = "orva_text_" + std::to_string(++m_nextSavepoint);
                RunSimple("SAVEPOINT " + guard);
            }

            const int columns = sqlite3_column_count(statement.stmt);
            std::vector<orva::Dataset::Row> rows;
            std::vector<int> firstStorage(static_cast<size_t>(columns), SQLITE_NULL);
            int rc;
            // Each statement is stepped to the end even when no result is wanted, so its writes
            // complete.
            while ((rc = sqlite3_step(statement.stmt)) == SQLITE_ROW) {
                if (!wantResult || columns == 0)
                    continue;
                orva::Dataset::Row row(static_cast<size_t>(columns));
                for (int c = 0; c < columns; ++c) {
                    const int storage = sqlite3_column_type(statement.stmt, c);
                    // A NULL leaves the Row's default value in the slot and does not set
                    // firstStorage.
                    if (storage == SQLITE_NULL)
                        continue;
                    if (firstStorage[c] == SQLITE_NULL)
                        firstStorage[c] = storage;
                    // The text pointer is taken before the byte count, the order SQLite documents
                    // for a correct length.
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement.stmt, c));
                    const int bytes = sqlite3_column_bytes(statement.stmt, c);
                    row[c] = std::string(text ? text : "", static_cast<size_t>(bytes));
                }
                rows.push_back(std::move(row));
            }
            if (rc != SQLITE_DONE)
                Raise();
            // Each statement with columns replaces result, so the last one in the text wins:
            // "insert ...; select 1; select 2" yields the rows of select 2.
            if (wantResult && columns > 0) {
                std::vector<orva::Dataset::Column> header;
                header.reserve(static_cast<size_t>(columns));
                for (int c = 0; c < columns; ++c) {
                    orva::Dataset::Column column;
                    const char *name = sqlite3_column_name(statement.stmt, c);
                    column.name = name ? name : "";
                    column.type = TypeFromDeclaration(sqlite3_column_decltype(statement.stmt, c))
                                      .value_or(TypeFromStorage(firstStorage[c]));
                    header.push_back(std::move(column));
                }
                orva::Dataset dataset(std::move(header));
                for (auto &row : rows)
                    dataset.AppendRow(std::move(row));
                dataset.First();
                result = std::move(dataset);
            }
        }
        if (!guard.empty()) {
            // A COMMIT inside the text already ended the transaction and its savepoints.
            if (!sqlite3_get_autocommit(m_db))
                RunSimple("RELEASE " + guard);
        }
    } catch (...) {
        // Only this text's own changes are undone, and only while the transaction still exists;
        // errors of that rollback are ignored so that the original exception is rethrown.
        if (!guard.empty() && !sqlite3_get_autocommit(m_db)) {
            char *ignored = nullptr;
            sqlite3_exec(m_db, ("ROLLBACK TO " + guard + "; RELEASE " + guard).c_str(), nullptr, nullptr, &ignored);
            sqlite3_free(ignored);
        }
        throw;
    }
    return result;
}

orva::QueryHandle *SqliteLocalConnection::Open(const std::string &sql, bool)
{
    auto handle = std::make_unique<LocalQuery>();
    // The whole text runs here; the returned key stays valid until Release or the connection's
    // destruction.
    handle->dataset = RunText(sql, true);
    orva::QueryHandle *key = handle.get();
    m_handles.emplace(key, std::move(handle));
    return key;
}

void SqliteLocalConnection::Execute(const std::string &sql)
{
    RunText(sql, false);
}

orva::QueryHandle *SqliteLocalConnection::StartBatch()
{
    auto handle = std::make_unique<LocalQuery>();
    // SAVEPOINT starts a transaction when none is open and nests inside one otherwise;
    // m_nextSavepoint keeps the names unique per connection.
    handle->savepoint = "orva_batch_" + std::to_string(++m_nextSavepoint);
    RunSimple("SAVEPOINT " + handle->savepoint);
    ++m_batchDepth;
    orva::QueryHandle *key = handle.get();
    m_handles.emplace(key, std::move(handle));
    return key;
}

SqliteLocalConnection::LocalQuery *SqliteLocalConnection::Owned(orva::QueryHandle *handle) const
{
    // Unknown or already released pointers give null and are never dereferenced.
    const auto found = m_handles.find(handle);
    return found == m_handles.end() ? nullptr : found->second.get();
}

void SqliteLocalConnection::FinishBatch(orva::QueryHandle *batch)
{
    LocalQuery *owned = Owned(batch);
    if (!owned || owned->savepoint.empty())
        throw orva::OrvaError("本地数据库：提交的批处理不存在或已结束");
    // The savepoint is taken and the handle erased before RELEASE, so the batch counts as ended
    // even when RELEASE raises.
    const std::string savepoint = std::move(owned->savepoint);
    m_handles.erase(batch);
    --m_batchDepth;
    RunSimple("RELEASE " + savepoint);
}

void SqliteLocalConnection::AbandonBatch(orva::QueryHandle *batch)
{
    LocalQuery *owned = Owned(batch);
    if (!owned)
        return;
    // A plain query handle passed here is just freed, since its savepoint is empty.
    const std::string savepoint = std::move(owned->savepoint);
    m_handles.erase(batch);
    if (savepoint.empty())
        return;
    --m_batchDepth;
    // A COMMIT or ROLLBACK run inside the batch may already have ended the transaction, leaving no
    // savepoint to roll back to.
    if (sqlite3_get_autocommit(m_db))
        return; // the transaction is already gone
    RunSimple("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint);
}

orva::Dataset *SqliteLocalConnection::GetDataSet(orva::QueryHandle *handle)
{
    LocalQuery *owned = Owned(handle);
    if (!owned)
        throw orva::OrvaError("本地数据库：查询句柄无效");
    // The pointer lives as long as the handle, that is until Release.
    return &owned->dataset;
}

void SqliteLocalConnection::Release(orva::QueryHandle *handle)
{
    LocalQuery *owned = Owned(handle);
    if (!owned)
        return;
    if (!owned->savepoint.empty()) {
        // An unfinished batch released without a verdict is abandoned, never half-kept.
        try {
            AbandonBatch(handle);
        } catch (const orva::OrvaError &) {
        }
        return;
    }
    m_handles.erase(handle);
}

orva::Dataset SqliteLocalConnection::Query(const std::string &sql)
{
    return RunText(sql, true);
}

std::string SqliteLocalConnection::Scalar(const std::string &sql)
{
    orva::Dataset data = RunText(sql, true);
    // Returns the first column of the first row of the last result in the text; no rows or no
    // columns give empty text.
    if (data.IsEmpty() || data.FieldCount() == 0)
        return {};
    data.First();
    return data.FieldAt(0).AsString();
}

} // namespace orva::host
