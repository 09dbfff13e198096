#pragma once

#include "positions/positionsdb.h"

#include <optional>
#include <string>
#include <vector>

namespace orva::positions {

// A prepackaging strategy as its editor holds it.
struct PrePackagingStrategy
{
    long long id = 0; // 0 = new
    std::string no;
    long long positionsId = 0;
    std::string beginDate; // 'YYYY-MM-DD'
    std::string endDate;
    std::string shopList;  // shop ids joined by ","; empty = all shops
    long long packageId = 0;
    std::string remark;
    bool blockUp = false;
};

inline constexpr long long kUncountedQuantity = 99999999;

// The checks in order: number, dates (begin not after end, end not before today), a position of
// an active prepacking area, the number unused by another strategy. today is 'YYYY-MM-DD'.
std::optional<EditProblem> CheckStrategy(const PrePackagingStrategy &strategy, const std::string &today);
// Every check, then the write; returns the strategy's id. A new strategy whose id comes back 0
// raises "系统异常，返回0！".
long long SaveStrategy(const PrePackagingStrategy &strategy, const std::string &today,
                       std::optional<EditProblem> &problem);
std::optional<PrePackagingStrategy> LoadStrategy(long long id);
// The warehouse a strategy's position belongs to (0 when none).
long long StrategyWarehouse(long long strategyId);

// A detail of a strategy: a goods item (specification, 0 when none) or a combination (fit).
struct PrePackagingDetail
{
    long long recId = 0; // 0 = new
    long long strategyId = 0;
    long long goodsId = 0;
    long long specId = 0;
    bool fit = false;
    std::string count; // as typed
};

// The checks of a new detail in order: stock of the goods (every part of a combination) in the
// strategy's warehouse, not in the strategy yet, the quantity a whole number above 0.
std::optional<EditProblem> CheckNewDetail(const PrePackagingDetail &detail);
// The detail and the strategy's content key (GoodsSpecList) in one batch; returns the RecID.
long long AddDetail(const PrePackagingDetail &detail, std::optional<EditProblem> &problem);
// A changed quantity and the content key in one batch.
void ChangeDetailCount(long long recId, const std::string &count, std::optional<EditProblem> &problem);
// The detail gone and the content key rebuilt, in one batch.
void DeleteDetail(long long recId);
// The statement that rebuilds a strategy's content key from its details.
std::string RebuildKeySql(const std::string &strategyId);

// The prepacked quantity ("预包数量"): amount may be negative to correct the count. Checks: a
// number, not above 99999999, and the new remaining quantity (a stored 99999999 counts as 0)
// neither above 99999999 nor below 0. Then the quantity and its log row in one batch.
std::optional<EditProblem> CheckCount(long long strategyId, const std::string &amount);
void ApplyCount(long long strategyId, const std::string &amount, const std::string &operatorName,
                std::optional<EditProblem> &problem);
// How the log states the change: "预包数量:<n> 剩余数量：<remaining>".
std::string CountLogText(long long amount, long long remaining);

// Enabling refuses strategies whose end date lies before today: the lines
// "预包装编号:<no>结束时间小于今天！" per strategy; nothing is written then. Empty when done.
std::vector<std::string> SetBlockUp(const std::vector<long long> &ids, bool blockUp, const std::string &today);
// One batch: strategies no order refers to (current or archived) are deleted with their
// details and log; the others are disabled.
void DeleteStrategies(const std::vector<long long> &ids);

} // namespace orva::positions
