#pragma once

#include "logistics/logisticrule.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orva {

// The queries, checks and batches of the recommended-courier and logistics-service rules. Every
// save and every deletion is one batch: the rule, its shop and warehouse scope rows and its log
// rows (or handle-log row) are stored together or not at all.
class LogisticRuleStore
{
public:
    // The search modes offered, in order: caption and the searched column ("" = show all).
    static std::vector<std::pair<std::string, std::string>> SearchModes(const LogisticRuleKind &kind);
    // The list query for a search mode (index into SearchModes) and text; an empty text or the
    // "显示全部" mode lists every rule.
    static std::string ListQuery(const LogisticRuleKind &kind, int searchMode, const std::string &text);
    // The rules meeting a condition, newest first, with their shop and warehouse names.
    static std::string RulesQuery(const LogisticRuleKind &kind, const std::string &where);
    // The log of one rule, newest first.
    static std::string LogQuery(const LogisticRuleKind &kind, long long id);

    static std::optional<LogisticRule> Read(const LogisticRuleKind &kind, long long id);

    // The save checks in their order; the first failure, or nothing when the rule may be saved.
    static std::optional<LogisticRuleProblem> Check(const LogisticRuleKind &kind, const LogisticRule &rule);
    // The log texts of an edit, one per changed item (names as the operator saw them).
    static std::vector<std::string> ChangeLog(const LogisticRuleKind &kind, const LogisticRule &before,
                                              const LogisticRule &after);
    // Writes a new rule (before empty) or an edit with its scope rows and log; returns the key.
    static long long Save(const LogisticRuleKind &kind, const LogisticRule &rule,
                          const std::optional<LogisticRule> &before);
    // Deletes the rules with their scope rows and one handle-log row naming them.
    static void Delete(const LogisticRuleKind &kind, const std::vector<long long> &ids);

    // "1,2,3" parsed as numbers (blanks and empty parts skipped); raises on anything else.
    static std::vector<long long> ParseIds(const std::string &text);
    static std::string JoinIds(const std::vector<long long> &ids);
};

} // namespace orva
