#pragma once

#include "orva/dataservice.h"
#include "orva/error.h"
#include "orva/localdata.h"

#include <utility>

namespace orva {

// Owns one open query handle of the host data service or of the local store and gives it back
// exactly once, when the guard goes out of scope, also when reading the dataset raised. Both
// sources hand out handles the same way: GetDataSet(handle), then Release(handle).
template<typename Source>
class BasicQueryGuard
{
public:
    BasicQueryGuard() = default;
    BasicQueryGuard(Source &source, QueryHandle *handle) : m_source(&source), m_handle(handle) {}
    ~BasicQueryGuard() { Reset(); }

    BasicQueryGuard(const BasicQueryGuard &) = delete;
    BasicQueryGuard &operator=(const BasicQueryGuard &) = delete;
    BasicQueryGuard(BasicQueryGuard &&other) noexcept
        : m_source(std::exchange(other.m_source, nullptr)),
          m_handle(std::exchange(other.m_handle, nullptr)),
          m_dataset(std::exchange(other.m_dataset, nullptr))
    {
    }
    BasicQueryGuard &operator=(BasicQueryGuard &&other) noexcept
    {
        if (this != &other) {
            Reset();
            m_source = std::exchange(other.m_source, nullptr);
            m_handle = std::exchange(other.m_handle, nullptr);
            m_dataset = std::exchange(other.m_dataset, nullptr);
        }
        return *this;
    }

    // The query's dataset, positioned on its first row. Raises OrvaError when there is none.
    Dataset &dataset()
    {
        if (!m_dataset) {
            if (!m_source || !m_handle)
                throw OrvaError("查询未打开，无法读取数据集");
            m_dataset = m_source->GetDataSet(m_handle);
            if (!m_dataset)
                throw OrvaError("查询未返回数据集");
        }
        return *m_dataset;
    }
    QueryHandle *handle() const { return m_handle; }
    // Releases the handle now (the destructor then does nothing).
    void Reset()
    {
        if (m_source && m_handle)
            m_source->Release(m_handle);
        m_handle = nullptr;
        m_dataset = nullptr;
    }

private:
    Source *m_source = nullptr;
    QueryHandle *m_handle = nullptr;
    Dataset *m_dataset = nullptr;
};

using QueryGuard = BasicQueryGuard<DataService>;
using LocalQueryGuard = BasicQueryGuard<LocalConnection>;

} // namespace orva
