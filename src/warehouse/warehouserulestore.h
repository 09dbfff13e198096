#pragma once

#include "data/businessservice.h"
#include "warehouse/warehousematchconditiontypes.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

class TWarehouseMatchConditionManager;

// The rule fields of the rule form.
struct WarehouseRuleHeader
{
    long long billId = 0; // the stored rule when modifying
    long long templateId = 0;
    long long warehouseId = 0;
    int templateType = 0;
    std::string ruleName;
    int itemType = -1;          // 0 all conditions, 1 any condition, -1 none chosen
    std::string priority = "0"; // as typed
    bool blockUp = false;
};

// A refused save: the message and the control it concerns ("edtRuleName", "rgItemType",
// "edtPRI" or "conditions").
struct WarehouseRuleProblem
{
    std::string message;
    std::string control;
};

// The save checks in their order; the first failing one is returned. On success `conditions`
// holds the collected conditions.
std::optional<WarehouseRuleProblem> ValidateWarehouseRule(const WarehouseRuleHeader &rule,
                                                          const TWarehouseMatchConditionManager &manager,
                                                          std::vector<TWarehouseMatchConditionInfo> &conditions);

// Stores a new rule (the rule, each condition with its value rows and filled condition SQL, and
// the log line) as one batch and returns its BillID. A failing statement leaves nothing of the
// rule behind; the error is raised.
long long CreateWarehouseRule(const WarehouseRuleHeader &rule, const std::vector<TWarehouseMatchConditionInfo> &conditions);

// Sends the changed rule to the business service, then writes the log line of the changes.
void ModifyWarehouseRule(const WarehouseRuleHeader &rule, const std::vector<TWarehouseMatchConditionInfo> &conditions);

// The stored fields of a rule (RuleName, ItemType, bBlockUp, PRI) and its summary.
struct StoredWarehouseRule
{
    std::string ruleName;
    int itemType = 0;
    bool blockUp = false;
    long long pri = 0;
    std::string summary;
};
std::optional<StoredWarehouseRule> ReadWarehouseRule(long long billId);

// "修改策略匹配规则：（<old>）…" with the changed parts joined by "；".
std::string WarehouseRuleChangeLog(const StoredWarehouseRule &before, const WarehouseRuleHeader &after,
                                   const std::string &newSummary);

// The request of a modification: "warehouseRuleData=" + the rule as JSON.
class TJavaRequestupdateWarehouseRule final : public TBaseJavaOpenRequest
{
public:
    TJavaRequestupdateWarehouseRule(const WarehouseRuleHeader &rule, std::vector<TWarehouseMatchConditionInfo> conditions,
                                    std::string summary);
    std::string Path() const override { return "/orvayun-basiccfg/cfgWarehouseRule/updateWarehouseRule"; }
    Json::Value Data() const override;

protected:
    std::string FieldName() const override { return "warehouseRuleData"; }

private:
    WarehouseRuleHeader m_rule;
    std::vector<TWarehouseMatchConditionInfo> m_conditions;
    std::string m_summary;
};

// Log line of a warehouse of a template (btype 1).
std::string WarehouseRuleLogSql(long long warehouseId, long long templateId, const std::string &detail);
// The same with the text given as an SQL expression (e.g. a CONCAT with a key known only inside
// the batch).
std::string WarehouseRuleLogSqlOf(long long warehouseId, long long templateId, const std::string &detailExpression);

} // namespace orva
