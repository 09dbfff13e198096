#include "data/localstore.h"

#include "module/hostrecord.h"
#include "orva/error.h"
#include "orva/localdata.h"

#include <utility>

namespace orva {

LocalQueryGuard::LocalQueryGuard(LocalQueryGuard &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)),
      m_handle(std::exchange(other.m_handle, nullptr)),
      m_dataset(std::exchange(other.m_dataset, nullptr))
{
}

LocalQueryGuard &LocalQueryGuard::operator=(LocalQueryGuard &&other) noexcept
{
    if (this != &other) {
        Reset();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_dataset = std::exchange(other.m_dataset, nullptr);
    }
    return *this;
}

Dataset &LocalQueryGuard::dataset()
{
    if (!m_dataset) {
        if (!m_connection || !m_handle)
            throw OrvaError("本地查询未打开，无法读取数据集");
        m_dataset = m_connection->GetDataSet(m_handle);
        if (!m_dataset)
            throw OrvaError("本地查询未返回数据集");
    }
    return *m_dataset;
}

void LocalQueryGuard::Reset()
{
    if (m_connection && m_handle)
        m_connection->Release(m_handle);
    m_handle = nullptr;
    m_dataset = nullptr;
}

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
    QueryHandle *batch = std::exchange(m_batch, nullptr);
    m_connection->FinishBatch(batch);
}

void LocalBatch::Abandon()
{
    if (QueryHandle *batch = std::exchange(m_batch, nullptr))
        m_connection->AbandonBatch(batch);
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
        batch.Abandon();
        throw;
    }
}

} // namespace orva
