#pragma once

namespace orva {

class DataService;
class Dataset;
class QueryHandle;

// Owns one open query handle of the host data service and gives it back exactly once, when the
// guard goes out of scope, also when reading the dataset raised.
class QueryGuard
{
public:
    QueryGuard() = default;
    QueryGuard(DataService &service, QueryHandle *handle) : m_service(&service), m_handle(handle) {}
    ~QueryGuard() { Reset(); }

    QueryGuard(const QueryGuard &) = delete;
    QueryGuard &operator=(const QueryGuard &) = delete;
    QueryGuard(QueryGuard &&other) noexcept;
    QueryGuard &operator=(QueryGuard &&other) noexcept;

    // The query's dataset, positioned on its first row. Raises OrvaError when the host gave none.
    Dataset &dataset();
    QueryHandle *handle() const { return m_handle; }
    // Releases the handle now (the destructor then does nothing).
    void Reset();

private:
    DataService *m_service = nullptr;
    QueryHandle *m_handle = nullptr;
    Dataset *m_dataset = nullptr;
};

} // namespace orva
