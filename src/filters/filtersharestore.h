#pragma once

#include "filters/savedfilterstore.h"

#include <string>
#include <vector>

namespace orva {

// The share centre's list of a form's shared filters, newest first, optionally by a part of the name.
std::string SharedFiltersSql(const std::string &formName, const std::string &namePart);
std::vector<TSavedFilter> ListSharedFilters(const std::string &formName, const std::string &namePart);

// Shares the owner's filter: a copy of its header (Type 1, shareTime now) and details (value lists
// under fresh MainIDs), in one batch. Refreshes the cached "G_Cfg_FilterSQL".
void ShareFilter(long long recId);

// What a copy from the share centre did: the message to show and whether anything was written.
struct TShareCopyResult
{
    std::vector<std::string> messages;
    int copied = 0;
};
// Copies the chosen shared filters to the operator's own (named name + "(" + owner + ")", Type 0,
// fromType 1), in one batch; the operator's own shares and filters already copied are refused.
TShareCopyResult CopySharedFilters(const std::string &formName, const std::string &operatorName,
                                   const std::vector<TSavedFilter> &chosen);
// The refusal of a delete ("" when the operator may delete them all): only the sharing account or
// an administrator deletes a shared filter.
std::string DeleteRefusal(const std::string &operatorName, bool administrator, const std::vector<TSavedFilter> &chosen);
// Deletes the filters with their details and value lists, in one batch; refreshes "G_Cfg_FilterSQL".
void DeleteSharedFilters(const std::vector<TSavedFilter> &chosen);

} // namespace orva
