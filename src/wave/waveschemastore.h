#pragma once

#include "wave/waveschema.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

// The queries and batches of the picking-wave schemes. A save writes the scheme, its goods rows
// and its Schematype 0 rows in one batch that keeps the new id in a batch variable, so a failing
// statement leaves the stored scheme as it was.
class WaveSchemaStore
{
public:
    static constexpr const char *kListName = "WaveSchemaList";
    static constexpr int kSchemaType = 0;
    static constexpr int kShopTypeValue = 1;
    static constexpr int kFilterAreaValue = 2;
    static constexpr int kExcludeAreaValue = 3;

    // The columns of G_Cfg_WaveSchema in the order the statements list them.
    static std::vector<std::string> ColumnNames();

    // The list's rows, newest first: every scheme, or those whose name contains the keyword.
    // One statement reads a whole page (the frame appends the limit).
    static std::string ListSql(const std::string &keyword);

    static std::optional<WaveSchema> Load(long long id);
    static bool NameTaken(const std::string &name, long long exceptId);

    // The batch of a save (ends with "select … as WaveSchemaId"); Save runs it and returns the id.
    static std::string SaveSql(const WaveSchema &schema);
    static long long Save(const WaveSchema &schema);

    // Deletes the schemes with their goods rows and Schematype 0 rows in one batch.
    static std::string DeleteSql(const std::vector<long long> &ids);
    static void Delete(const std::vector<long long> &ids);
};

} // namespace orva
