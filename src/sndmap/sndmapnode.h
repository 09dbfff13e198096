#pragma once

#include <string>

namespace orva {

// The levels of a matching template's area tree.
enum class SndMapLevel { Province = 1, City = 2, Area = 3 };

// One node of a template's area tree: its level, id and template; the parent's id for cities
// (province) and districts (city).
struct SndMapNode
{
    SndMapLevel level = SndMapLevel::Province;
    long long id = 0;
    long long templateId = 1000;
    long long parentId = 0;
    std::string name;
};

// The table, id column, name column and alias column of a level, and its parent's id column.
struct SndMapLevelTable
{
    const char *table;
    const char *idColumn;
    const char *nameColumn;
    const char *aliasColumn;
    const char *parentColumn; // "" for provinces
};

const SndMapLevelTable &LevelTable(SndMapLevel level);

} // namespace orva
