/*
 * Evaluate reports conditions with blank SQL as errors without a round trip, packs the rest into
 * chunks bounded by the text budget and passes each chunk to Run. Run reads the statement through
 * the injected reader and maps result columns back to (TradeID, RecID) keys. m_statements counts
 * every attempt, including failed ones and the retries of a split.
 */
#include "warehouse/warehousematchbatch.h"

#include "core/conditionsql.h"
#include "orva/error.h"

namespace orva::warehousematch {

namespace {

inline constexpr const char *kEmptySqlMessage = "匹配条件的SQL为空";

bool Blank(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A null or empty cell is False. Otherwise std::stod reads it, so any nonzero number is True,
// "0.00" is False, and text without a leading number is False rather than an error.
Verdict CellVerdict(const Dataset::Cell &cell)
{
    if (!cell || cell->empty())
        return Verdict::False;
    try {
        return std::stod(*cell) != 0 ? Verdict::True : Verdict::False;
    } catch (const std::exception &) {
        return Verdict::False;
    }
}

} // namespace

std::string BindTradeId(const std::string &conditionSql, const std::string &value)
{
    return ReplaceAll(conditionSql, ":TradeID", value);
}

std::string ConditionStatement(const std::vector<long long> &tradeIds, const std::vector<const MatchCondition *> &conditions)
{
    const bool single = tradeIds.size() == 1;
    // One order is inlined as a number and the SELECT has no FROM. Trade 7 with two conditions
    // gives "SELECT (…7…) AS c0, (…7…) AS c1". With several orders, TradeID comes first.
    const std::string bound = single ? std::to_string(tradeIds.front()) : std::string(kOrderAlias) + ".TradeID";
    std::string sql = "SELECT ";
    if (!single)
        sql += bound + " AS TradeID";
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (!single || i > 0)
            sql += ", ";
        sql += "(" + BindTradeId(conditions[i]->sql, bound) + ") AS c" + std::to_string(i);
    }
    if (!single)
        sql += std::string(" FROM G_Trade_TradeList ") + kOrderAlias + " WHERE " + bound + " IN (" + JoinIds(tradeIds) + ")";
    return sql;
}

void ConditionBatch::Evaluate(const std::vector<long long> &tradeIds, const std::vector<const MatchCondition *> &conditions,
                              ConditionValues &out)
{
    if (tradeIds.empty())
        return;
    // Conditions without SQL fail without asking the server.
    std::vector<const MatchCondition *> runnable;
    for (const MatchCondition *condition : conditions) {
        if (Blank(condition->sql)) {
            for (const long long trade : tradeIds)
                out[{trade, condition->recId}] = {Verdict::Error, kEmptySqlMessage};
        } else {
            runnable.push_back(condition);
        }
    }
    // Chunks of at most the text budget each.
    std::vector<const MatchCondition *> chunk;
    std::size_t size = 0;
    for (const MatchCondition *condition : runnable) {
        // Each condition counts 16 characters beyond its SQL. With budget 16384 and 6000-character
        // conditions, the sizes are 6016, then 12032; the third (12032+6000 > 16384) starts a new
        // chunk. A condition above the budget still runs alone.
        if (!chunk.empty() && size + condition->sql.size() > m_textBudget) {
            Run(tradeIds, chunk, out);
            chunk.clear();
            size = 0;
        }
        chunk.push_back(condition);
        size += condition->sql.size() + 16;
    }
    if (!chunk.empty())
        Run(tradeIds, chunk, out);
}

void ConditionBatch::Run(const std::vector<long long> &tradeIds, const std::vector<const MatchCondition *> &conditions,
                         ConditionValues &out)
{
    ++m_statements;
    Dataset rows;
    try {
        rows = m_reader(ConditionStatement(tradeIds, conditions));
    } catch (const OrvaError &error) {
        // Conditions are halved before orders; only one condition and one order keeps the server's
        // error text. Other exception types propagate out of Evaluate.
        if (conditions.size() > 1) {
            const auto half = conditions.begin() + static_cast<std::ptrdiff_t>(conditions.size() / 2);
            Run(tradeIds, {conditions.begin(), half}, out);
            Run(tradeIds, {half, conditions.end()}, out);
        } else if (tradeIds.size() > 1) {
            const auto half = tradeIds.begin() + static_cast<std::ptrdiff_t>(tradeIds.size() / 2);
            Run({tradeIds.begin(), half}, conditions, out);
            Run({half, tradeIds.end()}, conditions, out);
        } else {
            out[{tradeIds.front(), conditions.front()->recId}] = {Verdict::Error, error.what()};
        }
        return;
    }
    const bool single = tradeIds.size() == 1;
    // Condition i sits in column i+offset. A missing column gives a null cell, read as False.
    const int offset = single ? 0 : 1;
    for (int r = 0; r < rows.PhysicalRowCount(); ++r) {
        const Dataset::Row &row = rows.PhysicalRow(r);
        long long trade = tradeIds.front();
        if (!single) {
            // Rows without a TradeID are skipped, and an order with no result row gets no entry in
            // `out`.
            if (row.empty() || !row[0])
                continue;
            trade = std::stoll(*row[0]);
        }
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const std::size_t column = i + offset;
            const Dataset::Cell cell = column < row.size() ? row[column] : Dataset::Cell();
            out[{trade, conditions[i]->recId}] = {CellVerdict(cell), {}};
        }
        // A single-order statement has no FROM, so only its first row counts.
        if (single)
            break;
    }
}

} // namespace orva::warehousematch
