#pragma once

// The warehouse match preview: for one order or a sample of orders, which rule and warehouse the
// stored rules pick (warehousematchpipeline.h), every rule considered with the verdict of each of
// its conditions, the exceptions and goods exception deliveries that concern the order, and the
// explanation texts. Reads only, through the reader it is given (the read-only reporting path).

#include "warehouse/warehousematchbatch.h"
#include "warehouse/warehousematchmodel.h"
#include "warehouse/warehousematchsource.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orva::warehousematch {

// Progress of a sample: rules walked so far of all the rules to walk (per template, times the
// templates' orders' groups), and a flag the caller sets to stop.
struct PreviewControl
{
    std::function<void(long long done, long long total)> progress;
    const std::atomic<bool> *cancel = nullptr;
};

class WarehouseMatchPreview
{
public:
    explicit WarehouseMatchPreview(SqlReader reader, std::size_t textBudget = kDefaultTextBudget);

    // One order. An unknown TradeID gives a verdict with orderFound false.
    MatchVerdict PreviewOrder(long long tradeId);
    // Several orders, verdicts in the given order. Returns false (and no verdicts) when cancelled.
    bool PreviewOrders(const std::vector<long long> &tradeIds, std::vector<MatchVerdict> &verdicts,
                       const PreviewControl &control = {});

    WarehouseMatchSource &Source() { return m_source; }
    int StatementsRun() const { return m_batch.StatementsRun(); }
    // The templates the last preview read (those of its orders).
    const std::vector<TemplateConfig> &Configs() const { return m_configs; }

private:
    bool WalkTemplate(TemplateConfig &config, const std::vector<long long> &tradeIds,
                      const std::map<long long, OrderFacts> &orders, std::map<long long, MatchVerdict> &verdicts,
                      const PreviewControl &control, long long &done, long long total);
    void Explain(std::vector<MatchVerdict> &verdicts, const std::map<long long, OrderFacts> &orders);

    WarehouseMatchSource m_source;
    ConditionBatch m_batch;
    std::vector<TemplateConfig> m_configs;
};

// What a sample shows: orders per warehouse, the orders no rule takes and the evaluated rules no
// order reached (never chosen).
struct SampleSummary
{
    std::vector<std::pair<std::string, int>> ordersPerWarehouse; // by count, descending
    std::vector<long long> unmatched;
    std::vector<RuleVerdict> rulesNeverChosen; // rules of the sample's templates, in pipeline order
};
SampleSummary Summarize(const std::vector<MatchVerdict> &verdicts, const std::vector<TemplateConfig> &configs);

// The command line's text of one verdict: "TradeID<TAB>template<TAB>BillID<TAB>warehouse id<TAB>
// warehouse name", then per rule considered a line "<TAB>BillID<TAB>verdict" followed by one field
// per condition "<RecID>:<true|false|error>:<explanation>" (tabs and line breaks in texts become
// spaces). Verdict words: chosen, fail, error, skip-rule, skip-warehouse.
std::string VerdictLines(const MatchVerdict &verdict);

} // namespace orva::warehousematch
