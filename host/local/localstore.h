#pragma once

#include "host/local/sqlitelocalconnection.h"

#include <memory>
#include <string>
#include <vector>

namespace orva::host {

// What opening the local store did, for the shell's log and `orva-cfg init-db`.
struct LocalStoreStatus
{
    std::string path;
    bool created = false;         // the file did not exist before
    int schemaVersion = 0;        // PRAGMA user_version after the schema ran
    bool addressLoaded = false;   // the address tree was loaded by this open
    std::string addressDir;       // where the address files were read from (when loaded)
    long long provinces = 0, cities = 0, areas = 0, streets = 0; // rows now in the tree
};

// The local schema text (compiled in from schema/local/localschema.sql).
const std::string &LocalSchemaSql();

// Creates the missing local tables; safe to run on every open.
void ApplyLocalSchema(SqliteLocalConnection &connection);

// Where the address CSV files are looked for, in order:
//  1. $ORVA_ADDRESS_DIR,
//  2. "address" beside the running program,
//  3. "../share/orva/address" from the running program's folder (installed layout),
//  4. the source tree's schema/local/address (compiled-in default for developer builds).
std::vector<std::string> AddressDataCandidates();
// The first candidate holding provinces.csv; raises OrvaError listing the candidates when none.
std::string FindAddressDataDir();

// Replaces the address tree with the CSV files of the folder, in one transaction.
// Raises OrvaError (nothing changed) when a file is missing or malformed.
void LoadAddressTree(SqliteLocalConnection &connection, const std::string &addressDir);

// Opens the store at path (creating it), applies the schema, and loads the address tree when
// the province table is empty (addressDir empty: FindAddressDataDir()).
std::unique_ptr<SqliteLocalConnection> OpenLocalStore(const std::string &path, LocalStoreStatus *status = nullptr,
                                                      const std::string &addressDir = {});

// The folder of the running program ("/proc/self/exe").
std::string ExecutableDir();

} // namespace orva::host
