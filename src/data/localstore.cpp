/*
 * Wraps the host's local database connection. LocalBatch starts a batch when it is constructed and
 * ends it at most once, by Commit, Abandon or the destructor, clearing m_batch through
 * std::exchange so a later Abandon does nothing and a later Execute or Commit raises. The free
 * functions run single statements, or a whole statement list as one batch, on HostLocal(), and
 * LocalQuotedStr builds SQL string literals.
 */
#include "data/localstore.h"

#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/localdata.h"

#include <utility>

namespace orva {

LocalBatch::LocalBatch(LocalConnection &connection) : m_connection(&connection), m_batch(connection.StartBatch())
{
}

LocalBatch::LocalBatch() : LocalBatch(HostLocal())
{
}

LocalBatch::~LocalBatch()
{
    // Unwinding from a failed statement: the roll-back is best effort, the first error wins.
    try {
        Abandon();
    } catch (...) {
    }
}

void LocalBatch::Execute(const std::string &sql)
{
    if (!m_batch)
        throw OrvaError("本地批处理已结束");
    m_connection->Execute(sql);
}

void LocalBatch::Commit()
{
    if (!m_batch)
        throw OrvaError("本地批处理已结束");
    // The handle is cleared before FinishBatch, so if committing throws, the destructor does not
    // abandon the batch again.
    QueryHandle *batch = std::exchange(m_batch, nullptr);
    m_connection->FinishBatch(batch);
}

void LocalBatch::Abandon()
{
    if (QueryHandle *batch = std::exchange(m_batch, nullptr))
        m_connection->AbandonBatch(batch);
}

std::string LocalQuotedStr(std::string_view value)
{
    std::string literal;
    literal.reserve(value.size() + 2);
    literal += '\'';
    for (char c : value) {
        // Doubles each single quote, so it's becomes 'it''s'.
        if (c == '\'')
            literal += '\'';
        literal += c;
    }
    literal += '\'';
    return literal;
}

LocalQueryGuard OpenLocal(const std::string &sql, bool flag)
{
    LocalConnection &connection = HostLocal();
    return LocalQueryGuard(connection, connection.Open(sql, flag));
}

void ExecLocal(const std::string &sql)
{
    HostLocal().Execute(sql);
}

void RunLocalBatch(const std::vector<std::string> &statements)
{
    LocalBatch batch;
    try {
        for (const std::string &sql : statements)
            batch.Execute(sql);
        batch.Commit();
    } catch (...) {
        // The batch is abandoned before the rethrow, so the destructor finds no batch left.
        batch.Abandon();
        throw;
    }
}

} // namespace orva
