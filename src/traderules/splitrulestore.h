#pragma once

#include <string>
#include <vector>

namespace orva {

// The list's search kinds, in the order of the search box.
enum class SplitRuleSearch { Name = 0, Plan = 1, Condition = 2, All = 3 };

// One split rule as stored: a named G_Cfg_SysRule row of the type 'sys_rule_split_tradechk'.
struct SplitRule
{
    long long recId = 0; // 0 for a new rule
    std::string name;
    std::string planKey;  // the dictionary key of the chosen plan
    std::string value;    // the plan's value
    std::string remark;   // the condition as the list shows it
};

// The split rules and their goods groups (G_Cfg_SysRuleExtDetail rows 'SplitTrade' /
// 'SplitTradeByGoodsPerCountGroup' whose BillID is the rule's RecID).
class SplitRuleStore
{
public:
    static constexpr const char *kRuleType = "sys_rule_split_tradechk";
    static constexpr int kMaxNameLength = 200;

    // The list's query. The plan column shows the plan's caption (the dictionary's DictValue, as
    // "PlanName"): the dictionary's Reserved1 holds the plan's control kind. Raises
    // "请输入有效的关键词！" for an empty keyword with a kind other than "显示全部".
    static std::string ListSql(SplitRuleSearch kind, const std::string &keyword);

    // Whether another rule of the type has this name.
    static bool NameTaken(const std::string &name, long long recId);
    static bool Load(long long recId, SplitRule &rule);

    // Writes the rule, then replaces its goods groups: every group of the rule is deleted and
    // `detailSql` (statements naming the rule's id as "@RecID") runs after, all in one batch, so
    // a failing group leaves no new rule and no half-replaced groups. Returns the rule's RecID;
    // raises "系统异常，返回0！" when the server gave no id.
    static long long Save(const SplitRule &rule, const std::string &detailSql);
    static std::string SaveSql(const SplitRule &rule, const std::string &detailSql);

    // "<name>,<name>…" of the rules, for the deletion question.
    static std::string Names(const std::vector<long long> &recIds);
    // Deletes the rules with their goods groups in one batch.
    static void Delete(const std::vector<long long> &recIds);
    static std::string DeleteSql(const std::vector<long long> &recIds);
};

} // namespace orva
