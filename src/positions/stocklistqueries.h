#pragma once

#include <string>
#include <vector>

namespace orva::positions {

// The node of the "货位目录" tree the list shows: a warehouse, an area of it or a shelf.
enum class StockNodeKind { Warehouse = 0, Area = 1, Shelf = 2 };

struct StockNode
{
    StockNodeKind kind = StockNodeKind::Warehouse;
    long long id = 0;
    std::string caption; // areas that are disabled read "<name>(停用)"
    std::vector<StockNode> children;
    std::string name;    // as stored
};

// Active warehouses → their areas → the areas' shelves, each level in its order.
std::vector<StockNode> StockTree();

// The list "货位目录" of a node: the positions under it whose name contains the keyword (all
// when empty), in order. Key PositionsID; columns PositionsName, ShelfName, WAreaName, OrderPos,
// SizeText ("长*宽*高"), MultiGoodsText ("√"), GoodsText (goods held, "编号(规格)" joined by ",").
std::string PositionListSql(StockNodeKind kind, long long id, const std::string &keyword);

// Deletion keeps everything something still refers to. An area goes only without shelves and
// positions, a shelf only without positions, a position only without goods (goods rows or the
// goods it is meant for) and without a prepackaging strategy at it. Each check and its delete
// are one statement, so a row added meanwhile by another workstation still keeps its parent.
// Returns "" when deleted, else the reason it was kept.
std::string DeleteArea(long long areaId);
std::string DeleteShelf(long long shelfId);
struct PositionDeletion
{
    long long deleted = 0;
    std::vector<std::string> kept; // "货位<name>…" per position kept
};
PositionDeletion DeletePositions(const std::vector<long long> &ids);

} // namespace orva::positions
