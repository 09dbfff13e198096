#pragma once

#include "wave/waveschema.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

// The queries and batches of the single-item hot-seller schemes. A save replaces the scheme's
// goods rows and its Schematype 1 rows in the same batch as the scheme itself.
class PopularWaveSchemaStore
{
public:
    static constexpr const char *kListName = "PopularWaveSchemaList";
    static constexpr int kSchemaType = 1;
    static constexpr int kShopTypeValue = 1;
    static constexpr int kAreaValue = 2;

    static std::vector<std::string> ColumnNames();
    static std::string ListSql(const std::string &keyword);

    static std::optional<PopularWaveSchema> Load(long long id);
    static bool NameTaken(const std::string &name, long long exceptId);

    static std::string SaveSql(const PopularWaveSchema &schema);
    static long long Save(const PopularWaveSchema &schema);

    // Deletes the schemes with their goods rows and Schematype 1 rows in one batch.
    static std::string DeleteSql(const std::vector<long long> &ids);
    static void Delete(const std::vector<long long> &ids);
};

} // namespace orva
