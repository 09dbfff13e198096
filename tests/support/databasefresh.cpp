/*
 * Creates a uniquely named database on the shared test server for each FreshDatabase, optionally
 * loads the shop schema into it, and drops it in the destructor. Params and Url both point at that
 * database through the server's root account.
 */
#include "databasefresh.h"

#include "databaseserver.h"

#include "host/db/mariadbdataservice.h"
#include "host/db/shopschema.h"

#include <iostream>

namespace orva::test {

FreshDatabase::FreshDatabase(bool applySchema)
{
    DatabaseServer &server = DatabaseServer::Instance();
    m_name = server.NewDatabaseName();
    {
        orva::host::MariaDbDataService admin(server.Admin());
        // The admin connection lives only in this block, so it is closed before the schema step
        // opens its own connection.
        admin.ExecSQL("CREATE DATABASE " + m_name + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci", 0, 0);
    }
    if (applySchema) {
        try {
            orva::host::MariaDbDataService service(Params());
            orva::host::ApplyShopSchema(service);
        } catch (...) {
            orva::host::MariaDbDataService admin(server.Admin());
            admin.ExecSQL("DROP DATABASE IF EXISTS " + m_name, 0, 0);
            throw;
        }
    }
}

FreshDatabase::~FreshDatabase()
{
    try {
        orva::host::MariaDbDataService admin(DatabaseServer::Instance().Admin());
        admin.ExecSQL("DROP DATABASE IF EXISTS " + m_name, 0, 0);
    } catch (const std::exception &e) {
        std::cerr << "cannot drop test database " << m_name << ": " << e.what() << std::endl;
    }
}

orva::host::ConnectionParams FreshDatabase::Params() const
{
    return DatabaseServer::Instance().Admin(m_name);
}

std::string FreshDatabase::Url() const
{
    return orva::host::FormatDbUrl(Params());
}

} // namespace orva::test
