#pragma once

// Evaluating stored match conditions for orders with as few round trips as possible: the
// conditions of many rules go into one SELECT (one column per condition); for one order
// ":TradeID" becomes the order's number, for several the statement reads the orders' rows and
// ":TradeID" becomes each row's TradeID. When a statement fails, its conditions (and then its
// orders) are split in halves and run again, so that a broken condition is pinned down with the
// server's text while every other condition still gets its value.

#include "warehouse/warehousematchmodel.h"
#include "warehouse/warehousematchsource.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orva::warehousematch {

struct ConditionValue
{
    Verdict verdict = Verdict::False;
    std::string error;
};

// Keyed by (TradeID, condition RecID).
using ConditionValues = std::map<std::pair<long long, long long>, ConditionValue>;

// The stored SQL with ":TradeID" replaced by `value` (a number or the outer row's column).
std::string BindTradeId(const std::string &conditionSql, const std::string &value);

// The alias of the orders' table in a statement over several orders.
inline constexpr const char *kOrderAlias = "orva_match_order";

// The SELECT that evaluates the conditions for the orders (columns c0, c1, … and, for several
// orders, TradeID first).
std::string ConditionStatement(const std::vector<long long> &tradeIds, const std::vector<const MatchCondition *> &conditions);

// Statement text the batch puts into one SELECT at most. The server's time to prepare a SELECT
// grows faster than its number of subqueries: statements of about 16 KB took less than half the
// server time of 96 KB ones for the same conditions, while smaller ones cost more round trips.
inline constexpr std::size_t kDefaultTextBudget = 16 * 1024;

class ConditionBatch
{
public:
    explicit ConditionBatch(SqlReader reader, std::size_t textBudget = kDefaultTextBudget)
        : m_reader(std::move(reader)), m_textBudget(textBudget)
    {
    }

    // Gives every (order, condition) pair its value in `out`.
    void Evaluate(const std::vector<long long> &tradeIds, const std::vector<const MatchCondition *> &conditions,
                  ConditionValues &out);

    int StatementsRun() const { return m_statements; }

private:
    void Run(const std::vector<long long> &tradeIds, const std::vector<const MatchCondition *> &conditions,
             ConditionValues &out);

    SqlReader m_reader;
    std::size_t m_textBudget;
    int m_statements = 0;
};

} // namespace orva::warehousematch
