#pragma once

#include <string>

namespace orva::positions {

// The strategies shown by the status filter.
enum class StrategyStatus { All = 0, Enabled = 1, Disabled = 2 };

// The list of strategies of a warehouse (0 = all), matching the keyword by strategy number or,
// through their details, by goods number, name or bar code of single goods and combinations.
// Key PrePackagingId; columns PrePackagingNO, WareHouseName, PositionsName, CheckBeginTime,
// CheckEndTime, ReMark, PackageName, BlockUpText ("√"), CountText (empty for 99999999).
std::string StrategyListSql(long long warehouseId, const std::string &keyword, StrategyStatus status);
// The details of a strategy: key RecID; GoodsNO, GoodsName, SpecName, BarCode, GoodsCount, FitText.
std::string DetailListSql(long long strategyId);
// The quantity log of a strategy, newest first: key RecID; ChgTime, Operator, summary.
std::string StockLogSql(long long strategyId);
// The positions a strategy of the warehouse may use: those of its active prepacking areas.
std::string PrepackingPositionsSql(long long warehouseId);

} // namespace orva::positions
