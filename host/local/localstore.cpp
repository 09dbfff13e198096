/*
 * Creates or opens the local SQLite store, applies the compiled-in schema, and fills a four-level
 * address tree of provinces, cities, areas and streets from CSV files when the province table is
 * empty. OpenLocalStore drives this sequence and reports it in LocalStoreStatus.
 * FindAddressDataDir picks the folder from AddressDataCandidates. LoadAddressTree clears and
 * reloads all four tables inside one batch, reading each file with LoadLevel, which splits lines
 * with SplitCsvLine and checks codes with ParseCode.
 */
#include "host/local/localstore.h"

#include "orva/error.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace orva::host {

namespace fs = std::filesystem;

extern const char *const kLocalSchemaText; // generated from schema/local/localschema.sql

const std::string &LocalSchemaSql()
{
    // Built once, on the first call, and shared after that.
    static const std::string text(kLocalSchemaText);
    return text;
}

void ApplyLocalSchema(SqliteLocalConnection &connection)
{
    char *error = nullptr;
    // sqlite3_exec runs the schema statements in order and stops at the first failure; the message
    // from error is preferred, and the connection's last message is used when error is null.
    if (sqlite3_exec(connection.Handle(), LocalSchemaSql().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(connection.Handle());
        sqlite3_free(error);
        throw orva::OrvaError("本地数据库结构创建失败：" + message);
    }
}

std::string ExecutableDir()
{
    std::error_code ec;
    // Any failure to read the link, as on a system without /proc, falls back to the current
    // directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

std::vector<std::string> AddressDataCandidates()
{
    std::vector<std::string> candidates;
    // An empty ORVA_ADDRESS_DIR is ignored as if it were unset.
    if (const char *env = std::getenv("ORVA_ADDRESS_DIR"); env && *env)
        candidates.emplace_back(env);
    const fs::path exeDir = ExecutableDir();
    candidates.push_back((exeDir / "address").string());
    candidates.push_back((exeDir / ".." / "share" / "orva" / "address").lexically_normal().string());
    // The build-time ORVA_ADDRESS_DATA_DIR is always the last candidate.
    candidates.emplace_back(ORVA_ADDRESS_DATA_DIR);
    return candidates;
}

std::string FindAddressDataDir()
{
    std::string tried;
    for (const auto &dir : AddressDataCandidates()) {
        std::error_code ec;
        // An error from the check counts as absent, so an unreadable folder is skipped and listed
        // in the message.
        if (fs::is_regular_file(fs::path(dir) / "provinces.csv", ec))
            return dir;
        tried += "\n  " + dir;
    }
    throw orva::OrvaError("找不到地址资料（provinces.csv），已查找：" + tried);
}

namespace {

// Splits one CSV line: fields separated by ',', optionally double-quoted with "" for a quote.
bool SplitCsvLine(std::string_view line, std::vector<std::string> &fields)
{
    // Example: a,"b""c", gives a, b"c and an empty third field. Returns false for an unterminated
    // quote, or for anything other than a comma after a closing quote.
    fields.clear();
    std::string field;
    size_t i = 0;
    while (true) {
        field.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size())
                    return false; // unterminated quote
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ',')
                return false;
        } else {
            const size_t comma = line.find(',', i);
            const size_t stop = comma == std::string_view::npos ? line.size() : comma;
            field.assign(line.substr(i, stop - i));
            i = stop;
        }
        fields.push_back(field);
        if (i >= line.size())
            return true;
        ++i; // the comma
    }
}

struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    // Finalizing a null statement is a no-op in SQLite, so the guard also works when prepare
    // failed.
    ~Statement() { sqlite3_finalize(stmt); }
};

long long ParseCode(const std::string &text, const std::string &file, int lineNo)
{
    try {
        size_t used = 0;
        // Accepts only text that stoll consumes in full with a value above 0: "12" passes, while
        // "0", "12a" and "" raise OrvaError naming the file and line.
        const long long value = std::stoll(text, &used);
        if (used == text.size() && value > 0)
            return value;
    } catch (const std::exception &) {
    }
    throw orva::OrvaError("地址资料格式错误：" + file + " 第" + std::to_string(lineNo) + "行的编码“" + text + "”不是数字");
}

// Reads rows (code, name, parent code in column parentColumn, or none) into table via insertSql.
void LoadLevel(sqlite3 *db, const fs::path &file, const char *insertSql, int parentColumn)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw orva::OrvaError("找不到地址资料文件：" + file.string());
    Statement insert;
    if (sqlite3_prepare_v2(db, insertSql, -1, &insert.stmt, nullptr) != SQLITE_OK)
        throw orva::OrvaError(sqlite3_errmsg(db));
    std::string line;
    std::vector<std::string> fields;
    int lineNo = 0;
    // The columns needed are code and name plus the parent column when there is one: parentColumn
    // 0 needs 2 fields and 2 needs 3.
    const size_t needed = static_cast<size_t>(std::max(parentColumn, 1) + 1);
    while (std::getline(in, line)) {
        ++lineNo;
        // Strips the carriage return of Windows line ends so that the last field does not keep it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            continue; // header
        }
        if (line.empty())
            continue;
        if (!SplitCsvLine(line, fields) || fields.size() < needed)
            throw orva::OrvaError("地址资料格式错误：" + file.string() + " 第" + std::to_string(lineNo) + "行");
        sqlite3_bind_int64(insert.stmt, 1, ParseCode(fields[0], file.string(), lineNo));
        // SQLITE_TRANSIENT makes SQLite copy the text, because fields is overwritten by the next
        // line.
        sqlite3_bind_text(insert.stmt, 2, fields[1].c_str(), static_cast<int>(fields[1].size()), SQLITE_TRANSIENT);
        if (parentColumn > 0)
            sqlite3_bind_int64(insert.stmt, 3, ParseCode(fields[parentColumn], file.string(), lineNo));
        if (sqlite3_step(insert.stmt) != SQLITE_DONE)
            throw orva::OrvaError(file.string() + " 第" + std::to_string(lineNo) + "行：" + sqlite3_errmsg(db));
        // The reset lets one prepared statement serve every row; each binding is set again before
        // the next step.
        sqlite3_reset(insert.stmt);
    }
}

long long Count(SqliteLocalConnection &connection, const char *table)
{
    // Prefixing "0" turns an empty answer into 0 and leaves "12" as "012", which still parses as
    // 12.
    return std::stoll("0" + connection.Scalar(std::string("select count(*) from ") + table));
}

} // namespace

void LoadAddressTree(SqliteLocalConnection &connection, const std::string &addressDir)
{
    const fs::path dir(addressDir);
    QueryHandle *batch = connection.StartBatch();
    try {
        // Children are deleted before parents and the loads below go parents first, all inside the
        // batch, so a failure anywhere rolls back to the tree as it was.
        connection.Execute("delete from Adr_street; delete from Adr_area; delete from Adr_city; delete from Adr_povince");
        sqlite3 *db = connection.Handle();
        LoadLevel(db, dir / "provinces.csv", "insert into Adr_povince(provinceID, province) values(?, ?)", 0);
        LoadLevel(db, dir / "cities.csv", "insert into Adr_city(cityID, city, father) values(?, ?, ?)", 2);
        LoadLevel(db, dir / "areas.csv", "insert into Adr_area(areaID, area, father) values(?, ?, ?)", 2);
        LoadLevel(db, dir / "streets.csv", "insert into Adr_street(streetID, street, father) values(?, ?, ?)", 2);
        connection.FinishBatch(batch);
    } catch (...) {
        connection.AbandonBatch(batch);
        throw;
    }
}

std::unique_ptr<SqliteLocalConnection> OpenLocalStore(const std::string &path, LocalStoreStatus *status,
                                                      const std::string &addressDir)
{
    LocalStoreStatus local;
    LocalStoreStatus &report = status ? *status : local;
    // The report is reset even when the caller passed one, so no field from an earlier open
    // survives.
    report = LocalStoreStatus{};
    report.path = path;
    // ":memory:" has no file to check or folder to create; create_directories errors are ignored
    // here, and a real problem surfaces when the connection opens.
    if (path != ":memory:") {
        std::error_code ec;
        // created is judged before the connection opens, since opening creates the file.
        report.created = !fs::exists(path, ec);
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty())
            fs::create_directories(parent, ec);
    }
    auto connection = std::make_unique<SqliteLocalConnection>(path);
    ApplyLocalSchema(*connection);
    report.schemaVersion = static_cast<int>(std::stoll("0" + connection->Scalar("PRAGMA user_version")));
    // The tree is loaded only when the province table is empty; a store that already has provinces
    // is left as it is, even if other levels are empty.
    if (Count(*connection, "Adr_povince") == 0) {
        report.addressDir = addressDir.empty() ? FindAddressDataDir() : addressDir;
        LoadAddressTree(*connection, report.addressDir);
        report.addressLoaded = true;
    }
    report.provinces = Count(*connection, "Adr_povince");
    report.cities = Count(*connection, "Adr_city");
    report.areas = Count(*connection, "Adr_area");
    report.streets = Count(*connection, "Adr_street");
    return connection;
}

} // namespace orva::host
