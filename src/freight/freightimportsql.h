#pragma once

#include "orva/dataset.h"

#include <functional>
#include <string>

namespace orva {

class DataService;

// How the freight imports and uploads reach the shop database: the module binds them to its host
// data routines, orva-cfg and the benchmarks to a data service of their own, so that the same
// checks and writes run in the screen and headless.
struct FreightSql
{
    // Runs one query and returns its last result set; failures raise OrvaError.
    std::function<Dataset(const std::string &sql)> read;
    // Runs a statement or a ';'-separated batch in one transaction; failures raise OrvaError.
    std::function<void(const std::string &sql)> exec;
    // The first of `count` new consecutive keys of the table's key field from the server's
    // allocator (CreateIDByName).
    std::function<long long(const std::string &table, const std::string &keyField, int count)> newIds;

    // "Fun(CreateIDByName,<table>,<key>[,<count>])" and the key it answers (raises on anything else).
    static std::string CreateIdsCall(const std::string &table, const std::string &keyField, int count);
    static long long ParseId(const std::string &text, const std::string &table);

    // Over a data service directly (OpenQuery, ExecSQL, "Fun(CreateIDByName,…)").
    static FreightSql OverService(DataService &service);
};

// Over the module's host data routines.
FreightSql ModuleFreightSql();

} // namespace orva
