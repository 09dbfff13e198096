#pragma once

#include "positions/positionsdb.h"

#include <optional>
#include <string>
#include <vector>

namespace orva::positions {

// A position as the editor holds it; numbers as typed.
struct Position
{
    long long id = 0;      // 0 = new
    long long shelfId = 0; // its area and warehouse are the shelf's
    std::string name;
    std::string orderPos;
    std::string length;
    std::string width;
    std::string height;
    bool multiGoods = false;
    // The goods of the list row the editor was opened from (0 = none): written to the position's
    // goods rows when the position holds none yet.
    long long goodsId = 0;
    long long specId = 0;
};

inline constexpr const char *kSeveralGoodsNoSwitch = "当前货位下已有多个货品，所以一位多货不能相互转换！";

// The checks in order: name, order, the three sizes, the shelf, the name unused by any other
// position, then the "一位多货" switch of a position that holds several goods.
std::optional<EditProblem> CheckPosition(const Position &position);
// Every check, then one batch: the position and, when it carries goods, its goods rows.
long long SavePosition(const Position &position, std::optional<EditProblem> &problem);
std::optional<Position> LoadPosition(long long id);
// How many goods rows the position holds.
long long GoodsCountAt(long long positionId);

// A change of several positions at once: the sizes given (empty = unchanged) and the switch
// (nullopt = unchanged).
struct PositionBatchChange
{
    std::string length;
    std::string width;
    std::string height;
    std::optional<bool> multiGoods;
};

struct PositionBatchResult
{
    long long updated = 0;
    // "货位<name>下已有多个货品，所以一位多货不能相互转换" per position left out.
    std::vector<std::string> skipped;
};

// The number checks of the change (the sizes given), in order.
std::optional<EditProblem> CheckBatchChange(const PositionBatchChange &change);
// One update of the given positions; when the switch changes, positions holding several goods
// keep theirs and are listed instead.
PositionBatchResult SavePositionBatch(const std::vector<long long> &ids, const PositionBatchChange &change,
                                      std::optional<EditProblem> &problem);

} // namespace orva::positions
