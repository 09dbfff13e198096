#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orva {

// The condition kinds of a batch stock scheme, by the ConditionType the host's allocation reads.
enum class BatchCondition {
    Shop = 1,
    Warehouse = 2,
    Cause = 3,
    GoodsClass = 4,
    Brand = 5,
    GoodsFlag = 6,
    Goods = 7,
    PlatGoodsID = 8,
    PlatSkuID = 9,
};

// One value of a condition: (Param1, Param2); Param2 is "" except for goods (the SpecID, -1 for
// any specification).
using BatchConditionValue = std::pair<std::string, std::string>;

// A strategy as edited. `texts` holds what the operator saw for each condition kind (names joined
// by ","), used by the change log.
struct BatchStockScheme
{
    long long itemId = 0; // 0 for a new strategy
    std::string name;
    std::string pri;
    std::string remark;
    bool blockUp = false;
    std::map<BatchCondition, std::vector<BatchConditionValue>> conditions;
    std::map<BatchCondition, std::string> texts;
    std::string platGoodsIds; // as typed, ids separated by ","
    std::string platSkuIds;
    int batchType = -1;  // 0 入库时间, 1 生产日期, 2 到期日期, 3 可用库存
    int batchOrder = -1; // 0 从小到大, 1 从大到小
    bool stopOut = false;
    std::string stopOutDay;
};

struct BatchStockProblem
{
    std::string message;
    std::string control;
};

// The batch stock schemes, their condition rows and their log. Every write (a save with its
// conditions and log, a deletion with the conditions of the strategies deleted, enabling and
// disabling) is one batch; ids come from AUTO_INCREMENT and never return.
class BatchStockSchemeStore
{
public:
    static const std::vector<BatchCondition> &Kinds();
    static const char *KindName(BatchCondition kind);  // "店铺", "仓库", …
    static const char *ColumnName(BatchCondition kind); // "ShopID", "WarehouseId", …
    static std::vector<std::string> BatchTypeNames();   // "入库时间", …
    static std::vector<std::string> BatchOrderNames();  // "从小到大", "从大到小"
    static std::vector<std::string> CauseNames();       // "销售出库", …

    // Platform ids as typed: "," and "，" separate, blanks dropped, each id once.
    static std::vector<std::string> SplitIds(const std::string &text);
    // The condition values of the kinds edited as text filled from the typed ids.
    static void ApplyTypedIds(BatchStockScheme &scheme);

    // "店铺,仓库,…" of the kinds used.
    static std::string ConditionsList(const BatchStockScheme &scheme);
    // "批次属性：<a>，排序方式：<o>" and "，距离到期日不足<n>天不参与分配" when held back.
    static std::string AllotText(int batchType, int batchOrder, bool stopOut, const std::string &days);

    // The checks of a save in their order; nameTaken tells whether another strategy has the name.
    static BatchStockProblem Check(const BatchStockScheme &scheme, bool nameTaken);
    static bool NameTaken(const std::string &name, long long itemId);
    // The priority proposed for a new strategy: Max(PRI) of the table (0 when empty).
    static long long ProposedPri();

    static bool Load(long long itemId, BatchStockScheme &scheme);

    // The log texts of a change from `before` to `after`, in their order; {"新建策略"} for a new one.
    static std::vector<std::string> LogTexts(const BatchStockScheme *before, const BatchStockScheme &after);

    // Writes a checked strategy with its conditions and log as one batch; returns its ItemID.
    static long long Save(const BatchStockScheme *before, const BatchStockScheme &after);
    static std::string SaveSql(const BatchStockScheme *before, const BatchStockScheme &after, const std::string &operatorName);

    static void Delete(const std::vector<long long> &itemIds);
    static std::string DeleteSql(const std::vector<long long> &itemIds, const std::string &operatorName);
    static void SetBlockUp(const std::vector<long long> &itemIds, bool blockUp);

    static std::string ListSql(bool byName, const std::string &keyword);
    static std::string LogSql(long long itemId);
};

} // namespace orva
