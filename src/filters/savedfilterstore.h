#pragma once

#include "filters/filterstate.h"

#include <string>
#include <vector>

namespace orva {

// The UseType of a saved filter item's value list in g_cfg_businessidinfo.
inline constexpr int kFilterValueUseType = 130;
// Value lists longer than this are kept in g_cfg_businessidinfo rather than in FilterData.
inline constexpr std::size_t kInlineFilterValues = 20;

// One item of a saved filter: the item and its inputs.
struct TSavedFilterDetail
{
    int filterType = 0;
    std::string filterName;
    std::string filterSQL;
    std::string filterDesc;
    TFilterState state;
    std::string sqlValue; // the item's condition when it was saved
};

// A saved filter's header as lists show it.
struct TSavedFilter
{
    long long recId = 0;
    std::string loginName;
    std::string filterName;
    std::string shareTime;
    int type = 0;
    int fromType = 0;
};

// A non-empty text of digits only (a stored id).
bool IsDigits(const std::string &text);

// FilterData: the item's inputs and, when short, its value list, as one JSON text.
std::string FilterDataText(const TFilterState &state, bool withValues);
TFilterState FilterStateFromText(const std::string &text);

// Saves the inputs as the owner's filter of the form under the name, replacing a filter of the
// same name, in one batch: the header (FilterSQL = the joined condition), a detail per item, long
// value lists in g_cfg_businessidinfo under fresh MainIDs. Returns the new RecID.
long long SaveFilter(const std::string &formName, const std::string &owner, const std::string &name,
                     const std::string &conditionSql, const std::vector<TSavedFilterDetail> &details);
// The owner's own filters of the form (Type 0), by OrderPos and RecID.
std::vector<TSavedFilter> ListOwnFilters(const std::string &formName, const std::string &owner);
// The items of a saved filter in order, value lists read back from g_cfg_businessidinfo.
std::vector<TSavedFilterDetail> ReadFilterDetails(long long recId);

} // namespace orva
