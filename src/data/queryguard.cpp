/*
 * Gives QueryGuard its move and release members: a moved-from guard keeps only null pointers, so
 * the handle is released once, by its current owner. The dataset is fetched on first use and
 * cached until Reset.
 */
#include "data/queryguard.h"

#include "orva/dataservice.h"
#include "orva/error.h"

#include <utility>

namespace orva {

QueryGuard::QueryGuard(QueryGuard &&other) noexcept
    : m_service(std::exchange(other.m_service, nullptr)),
      m_handle(std::exchange(other.m_handle, nullptr)),
      m_dataset(std::exchange(other.m_dataset, nullptr))
{
}

QueryGuard &QueryGuard::operator=(QueryGuard &&other) noexcept
{
    if (this != &other) {
        // The handle this guard already holds is released first, or taking the other's would lose
        // it.
        Reset();
        m_service = std::exchange(other.m_service, nullptr);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_dataset = std::exchange(other.m_dataset, nullptr);
    }
    return *this;
}

Dataset &QueryGuard::dataset()
{
    if (!m_dataset) {
        if (!m_service || !m_handle)
            throw OrvaError("查询未打开，无法读取数据集");
        m_dataset = m_service->GetDataSet(m_handle);
        if (!m_dataset)
            throw OrvaError("查询未返回数据集");
    }
    return *m_dataset;
}

void QueryGuard::Reset()
{
    if (m_service && m_handle)
        m_service->Release(m_handle);
    m_handle = nullptr;
    m_dataset = nullptr;
}

} // namespace orva
