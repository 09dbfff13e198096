#pragma once

#include "core/functext.h"
#include "data/queryguard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

class Dataset;

// The data routines every form uses, over the host's data service (HostRecord slot 0).

// Opens a query (OpenQuery(sql, 0, 0, 1)); the guard releases the handle.
QueryGuard OpenSQL(const std::string &sql);
// Runs a statement or a ';'-separated batch (ExecSQL(sql, 0, 0)); the host runs a batch in one
// transaction, so a failing statement leaves nothing half-written.
void ExecSQL(const std::string &sql);
// The client id (the data service connection's id) under which this workstation keeps its rows in
// the per-client working tables (goods selections, matched goods ids, id lists).
std::int64_t ClientID();
// Calls a server function by its call text and returns the result's value (its second text).
std::string CallServerFunction(const std::string &callText);

// True for a plain SQL identifier (letters, digits, '_', not starting with a digit). Table and
// field names composed into SQL text are checked with it, since identifiers cannot be quoted.
bool IsPlainIdentifier(std::string_view name);

// A new key from the server: "Fun(CreateIDByName,<table>,<keyField>)". A result longer than nine
// characters is not a usable key, so the call is made once more and the second answer is used.
std::string CreateIDByName(const std::string &tableName, const std::string &keyField);

// The largest value of a numeric field: "SELECT MAX(<field>) AS ID FROM <table> "; 0 when empty.
long long MaxID(const std::string &field, const std::string &table);

// The cached dictionary table g_cfg_dict filtered to one DictType (all rows when empty). The
// dataset is the cache's shared one: never free it.
Dataset *GetDict(const std::string &dictType);

// A text literal for a dataset filter expression ('' doubles a quote; no backslash escapes, unlike
// SQL text), so that a value compares exactly as typed.
std::string QuotedFilterStr(std::string_view value);

// Sets the dataset's filter and switches filtering on.
void FilterDataSet(Dataset *dataset, const std::string &filter);

// "INSERT INTO <table> (<fields>)  values <row>,\n<row>…" for rows already written as "(…)".
std::string BuildBatchInsert(const std::string &table, const std::string &fields,
                             const std::vector<std::string> &rows);

} // namespace orva
