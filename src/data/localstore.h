#pragma once

#include "data/queryguard.h"

#include <string>
#include <string_view>
#include <vector>

namespace orva {

// Access to the workstation's local SQLite store (HostRecord slot 4, first member). Reads follow
// the data service's pattern: open, take the dataset, read, release in every path.

// A batch of local statements: started on construction, finished by Commit(); a batch that goes
// out of scope without Commit() (a statement raised) is abandoned, so no half-written scratch
// selection remains.
class LocalBatch
{
public:
    explicit LocalBatch(LocalConnection &connection);
    LocalBatch();                       // on the host's local connection
    ~LocalBatch();
    LocalBatch(const LocalBatch &) = delete;
    LocalBatch &operator=(const LocalBatch &) = delete;

    void Execute(const std::string &sql);
    void Commit();
    void Abandon();

private:
    LocalConnection *m_connection = nullptr;
    QueryHandle *m_batch = nullptr;
};

// A text literal for the local store's SQL. SQLite reads a backslash as an ordinary character, so
// only single quotes are doubled: the MariaDB quoting function (QuotedStr) would store every
// backslash twice and a line feed as the two characters "\n". Every value spliced into local SQL
// goes through this one.
std::string LocalQuotedStr(std::string_view value);

LocalQueryGuard OpenLocal(const std::string &sql, bool flag = true);
void ExecLocal(const std::string &sql);
// Runs the statements as one batch; on failure the batch is abandoned and the error raised again.
void RunLocalBatch(const std::vector<std::string> &statements);

} // namespace orva
