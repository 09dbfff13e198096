#pragma once

#include <string>

namespace orva::supplysync {

// The six kinds of objects a supply-chain agent gets pushed, one tab each.
enum class SyncTab { Warehouse, Logistic, Goods, Fit, GoodsMap, FitMap };
inline constexpr int kSyncTabCount = 6;

// Which rows of a list tab to show. searchKind indexes the tab's search choices; status 0 all,
// 1 not (yet) synchronised, 2 synchronised; limit 0 means "不限".
struct SyncListQuery
{
    SyncTab tab = SyncTab::Warehouse;
    long long shopId = 0;
    int searchKind = 0;
    std::string text;
    int status = 0;
    int limit = 500;
};

// One row to queue for another push: the identifiers its tab needs (warehouse or logistics id in
// objectId; goods id and spec id for goods; combination id in goodsId).
struct SyncRowKey
{
    long long objectId = 0;
    long long goodsId = 0;
    long long specId = 0;
};

// The status text of a push status code; "" for a code the push job does not use.
std::string SyncStatusText(long long code);

// The select of a tab for one shop with its search, status and limit clauses.
std::string SyncListSql(const SyncListQuery &query);

// The agent's item code of a goods specification ("<goods>-<spec>") or a combination ("fit-<id>").
std::string SyncItemCode(SyncTab tab, const SyncRowKey &key);

// The statement that sets the row back to pending, so that the push job sends it again.
std::string SyncResetSql(SyncTab tab, long long shopId, const SyncRowKey &key);

} // namespace orva::supplysync
