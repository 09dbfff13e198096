#pragma once

// The values the background decryption of a list passes between its threads.

#include "masking/sensitivekey.h"

#include <functional>
#include <string>
#include <vector>

namespace orva {

// A sensitive column of the list.
struct TCommonListViewAsyncField
{
    std::string fieldName;
    std::string caption;
    std::string kind;
};

// One row (record) and one of its values as the engine sees them.
struct TCommonListViewAsyncListItemValue
{
    std::string fieldName;
    std::string secret; // the stored value
};
struct TCommonListViewAsyncListItem
{
    std::string recordId;
    std::vector<TCommonListViewAsyncListItemValue> values;
};

// One batch of work for the interface thread.
struct TCommonListViewAsyncTask
{
    int number = 0; // 1-based, for the progress counter
    SensitiveInfoTypes::TSensitiveKeyList keys;
};

// A finished value for a cell: the row key, the column, the stored value it replaces and the text.
struct TCommonListViewAsyncUpdateItem
{
    std::string recordId;
    std::string fieldName;
    std::string secret;
    std::string text;
    std::string kind;
    std::string tradeNo;
};

// What the update thread hands the main thread at once.
struct TCommonListViewAsyncUpdateInfoThdItem
{
    std::vector<TCommonListViewAsyncUpdateItem> items;
    int tasksDone = 0;
};

// The event the main thread runs for finished values.
using TCommonListViewAsyncHandler = std::function<void(const TCommonListViewAsyncUpdateInfoThdItem &)>;

} // namespace orva
