#pragma once

#include "orva/dataservice.h"

#include <string>

namespace orva {

// The workstation's local SQLite database, as the host opened it. Slot order of the host.
class LocalConnection
{
public:
    virtual ~LocalConnection() = default;

    virtual QueryHandle *Open(const std::string &sql, bool flag) = 0;  // last result set
    virtual void Execute(const std::string &sql) = 0;                   // one statement or several
    virtual QueryHandle *StartBatch() = 0;                              // begins a transaction
    virtual void FinishBatch(QueryHandle *batch) = 0;                   // commits it
    virtual void AbandonBatch(QueryHandle *batch) = 0;                  // rolls it back
    virtual Dataset *GetDataSet(QueryHandle *handle) = 0;
    virtual void Release(QueryHandle *handle) = 0;
};

// The holder the host passes: its first member is the local connection.
struct LocalData
{
    LocalConnection *connection = nullptr;
};

} // namespace orva
