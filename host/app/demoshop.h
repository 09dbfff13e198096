#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orva {
class DataService;
}

namespace orva::host {

class SqliteLocalConnection;

// What loading the demo shop did.
struct DemoShopResult
{
    std::vector<std::string> loadedFiles; // demo files run by this call, in order
    bool alreadyLoaded = false;           // every demo file had been loaded before: nothing ran
    long long areasCopied = 0;            // districts copied into the shipping map's area tree
};

// The demo files (schema/demo/NNN_<name>.sql), built into the program, in load order.
std::vector<std::pair<std::string, std::string>> DemoShopFiles();

// Loads the demo shop into the service's database (the shop schema must be applied). Each demo
// file runs once, as one batch with its record in G_Sys_SchemaVersion ("demo/<file>"), so a
// second load runs nothing and a later program version loads only the files it added. Before
// the first file the shipping map's area tree (default template) is filled from the local
// store's address tree when it is empty. A database that already holds shops, warehouses,
// orders, match rules or statistics items of its own and no demo file is refused with an
// OrvaError; nothing is written then.
DemoShopResult LoadDemoShop(DataService &service, SqliteLocalConnection &local);

} // namespace orva::host
