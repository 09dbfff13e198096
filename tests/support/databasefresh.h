#pragma once

#include "host/db/connectionparams.h"

#include <string>

namespace orva::test {

// A new database on the test server (DatabaseServer), with the shop schema applied unless told
// otherwise; dropped when the object goes.
class FreshDatabase
{
public:
    explicit FreshDatabase(bool applySchema = true);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase &) = delete;
    FreshDatabase &operator=(const FreshDatabase &) = delete;

    const std::string &Name() const { return m_name; }
    orva::host::ConnectionParams Params() const;
    std::string Url() const; // "mysql://<OS user>@localhost/<name>?socket=…"

private:
    std::string m_name;
};

} // namespace orva::test
