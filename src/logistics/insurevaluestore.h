#pragma once

#include "logistics/insurevaluerule.h"
#include "logistics/logisticrule.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// The queries, checks, texts and batches of the insured-value rules. A save writes the rule, its
// address rows and its log lines in one batch; a deletion removes the rules with their own log
// and address rows in one batch.
class InsureValueStore
{
public:
    // "模糊查询" (name or remark containing the text) when fuzzy and the text is not empty, else all.
    static std::string ListQuery(bool fuzzy, const std::string &text);
    // The priority proposed for a new rule: the highest in use, 0 when there is none.
    static long long ProposedPriority();
    static std::optional<InsureValueRule> Read(long long id);

    // The save checks in their order; the first failure (message and control), or nothing.
    static std::optional<LogisticRuleProblem> Check(const InsureValueRule &rule);
    // The log texts of an edit, one per changed item.
    static std::vector<std::string> ChangeLog(const InsureValueRule &before, const InsureValueRule &after);
    // Writes a new rule (before empty) or an edit; returns the key.
    static long long Save(const InsureValueRule &rule, const std::optional<InsureValueRule> &before);
    static void Delete(const std::vector<long long> &ids);

    // The list texts of a rule.
    static std::string ConditionText(const InsureValueRule &rule);
    static std::string ValueText(const InsureValueRule &rule);
    static std::string StepText(int activeStep);
    static std::string TypeText(int insureType);
    // A stored amount as shown: trailing zeros of the decimals dropped ("100.5000" → "100.5").
    static std::string ShownNumber(const std::string &text);
    // A rule from a row of the list query (which carries the company and flag names).
    static InsureValueRule FromRow(Dataset &row);
};

} // namespace orva
