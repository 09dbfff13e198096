#pragma once

#include "freight/feeruleinput.h"
#include "freight/freightproblem.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

// Fee rules ("资费") and supplementary rules ("补充策略") keep their ranges in different columns.
enum class FeeRuleKind { Fee, Extra };

// Where a kind lives: its table, its view with area and company, its range columns.
struct FeeRuleTable {
    const char *table;
    const char *view;
    const char *beginColumn;
    const char *endColumn;
};
const FeeRuleTable &TableOf(FeeRuleKind kind);

// A stored rule as the edit form loads it.
struct StoredFeeRule {
    long long recId = 0;
    long long areaId = 0;
    long long logisticId = 0;
    FeeRuleValues values; // for a supplementary rule only the range, fee and period are used
};

// How the batch modes choose rules in the selected areas: companies, one weight range and the
// period ("不限生效时间" = any; otherwise rules without period for an empty one, or rules with
// exactly the given period).
struct FeeRuleChoice {
    std::vector<long long> areaIds;
    std::vector<long long> logisticIds;
    double beginWeight = 0, endWeight = 0;
    bool anyPeriod = true;
    OptionalFeePeriod period;
};

// Changes of the batch modify: empty fields are left as they are.
struct FeeRuleChanges {
    std::optional<double> weight1, fee, weight2, fee2; // fee rules
    std::optional<double> extraFee;                     // supplementary rules
};

class FeeRuleStore final
{
public:
    static std::string CompanyName(long long logisticId);
    static std::optional<StoredFeeRule> Read(FeeRuleKind kind, long long recId);

    // The overlap test of one rule against the stored rules of the areas and companies (the
    // edited rule aside): one area names the clashing companies, several name each area.
    static std::optional<FreightProblem> FindClash(FeeRuleKind kind, const std::vector<long long> &areaIds,
                                                   const std::vector<long long> &logisticIds, long long exceptRecId,
                                                   double beginWeight, double endWeight,
                                                   const OptionalFeePeriod &period);

    // Insert of one rule with its log line (LAST_INSERT_ID() names the new rule), as batch text.
    static std::string InsertFeeSql(long long areaId, long long logisticId, const std::string &companyName,
                                    const FeeRuleValues &values, bool batch);
    static std::string InsertExtraSql(long long areaId, long long logisticId, const std::string &companyName,
                                      const FeeExtraValues &values, bool batch);

    // New rules in every area for every company (one batch). Validation and the overlap test
    // come first; the problem is returned and nothing written.
    static std::optional<FreightProblem> AddFee(const std::vector<long long> &areaIds, const FeeRuleText &text);
    static std::optional<FreightProblem> AddExtra(const std::vector<long long> &areaIds, const FeeExtraText &text);
    // Change of one stored rule by RecID with its change log (one batch).
    static std::optional<FreightProblem> ModifyFee(long long recId, const FeeRuleText &text);
    static std::optional<FreightProblem> ModifyExtra(long long recId, const FeeExtraText &text);
    // Deletes the rules by RecID with a log line each (one batch).
    static void Delete(FeeRuleKind kind, const std::vector<long long> &recIds);

    // The weight ranges the batch modes offer for the companies and areas ("<b>~<e>").
    static std::vector<std::pair<double, double>> Ranges(FeeRuleKind kind, const std::vector<long long> &logisticIds,
                                                         const std::vector<long long> &areaIds);
    // The condition choosing rules by company, range and period (columns prefixed by the alias,
    // e.g. "a.").
    static std::string ChoiceSql(FeeRuleKind kind, const FeeRuleChoice &choice, const std::string &alias = "");
    // Batch modify / delete over the chosen rules; every area needs at least one match.
    static std::optional<FreightProblem> BatchModify(FeeRuleKind kind, const FeeRuleChoice &choice,
                                                     const FeeRuleChanges &changes);
    static std::optional<FreightProblem> BatchDelete(FeeRuleKind kind, const FeeRuleChoice &choice);

    // The period change: refuses the current period as new one, tests the resulting rows for
    // clashes inside each area and company in one query, then updates with a log line per rule.
    static std::optional<FreightProblem> ChangePeriod(FeeRuleKind kind, const FeeRuleChoice &choice,
                                                      const OptionalFeePeriod &newPeriod);
    // The set-based clash test of the period change alone (also what the benchmark measures):
    // "区域：…,货运方式：…" conflicts, empty when none.
    static std::vector<std::string> PeriodConflicts(FeeRuleKind kind, const FeeRuleChoice &choice,
                                                    const OptionalFeePeriod &newPeriod);
};

} // namespace orva
