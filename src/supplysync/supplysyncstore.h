#pragma once

#include "data/queryguard.h"
#include "supplysync/supplysyncqueries.h"
#include "orva/dataset.h"

#include <string>
#include <vector>

namespace orva::supplysync {

// A shown column of a tab's list: the field of the display rows and its caption.
struct SyncColumn
{
    const char *field;
    const char *caption;
    int width;
};

// The rows of a tab ready to show: "RowNo" (the list's key) and the tab's columns with the status
// already as text and "√" for disabled objects; keys and disabled marks by RowNo.
struct SyncRows
{
    Dataset display;
    std::vector<SyncRowKey> keys;
    std::vector<bool> disabled;
};

const std::vector<SyncColumn> &SyncColumns(SyncTab tab);

// Opens a tab's status rows for the query (one select, see SyncListSql).
QueryGuard ReadSyncRows(const SyncListQuery &query);
// Turns the read status rows into the shown ones.
SyncRows ShowSyncRows(SyncTab tab, Dataset &read);

// The refusal shown for queueing a disabled warehouse or logistics company ("" for other tabs).
std::string DisabledRefusal(SyncTab tab);

// Sets one object back to pending. Raises the refusal text for a disabled warehouse or logistics
// company; returns false (nothing run) for a row without its identifiers.
bool QueueSync(SyncTab tab, long long shopId, const SyncRowKey &key, bool disabled);

} // namespace orva::supplysync
