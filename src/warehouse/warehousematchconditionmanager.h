#pragma once

#include "warehouse/warehousematchcondition.h"

#include <memory>
#include <string>
#include <vector>

namespace orva {

// The condition rows of one rule form: which kinds exist for the template type, which are in use,
// and the condition object of each row in row order.
class TWarehouseMatchConditionManager
{
public:
    explicit TWarehouseMatchConditionManager(std::vector<TWarehouseMatchConditionTypeInfo> kinds);

    // "SELECT ConditionType,ConditionName,ParamSql FROM g_cfg_new_warehouserule_condition_info
    //  where btype = <type> order by ConditionType"
    static std::vector<TWarehouseMatchConditionTypeInfo> ReadKinds(int templateType);
    // The stored conditions of a rule with their value rows, in RecID order.
    static std::vector<TWarehouseMatchConditionInfo> ReadConditions(long long billId);

    const std::vector<TWarehouseMatchConditionTypeInfo> &Kinds() const { return m_kinds; }
    const TWarehouseMatchConditionTypeInfo *FindKind(int conditionType) const;

    std::size_t RowCount() const { return m_rows.size(); }
    TWarehouseMatchConditionBase &Row(std::size_t index) { return *m_rows.at(index); }
    const TWarehouseMatchConditionBase &Row(std::size_t index) const { return *m_rows.at(index); }

    // A new row below `after` (at the end when after >= RowCount), of the first kind not in use, or
    // of the first kind when every kind is in use.
    TWarehouseMatchConditionBase &AddRow(std::size_t after = static_cast<std::size_t>(-1));
    // Removes the row; its kind is free again when no other row uses it. The last row is replaced
    // by a new empty row of the first kind, so that there is always one.
    void RemoveRow(std::size_t index);
    // Replaces the row's condition by a new one of the chosen kind at the same position.
    TWarehouseMatchConditionBase &ChangeKind(std::size_t index, int conditionType);
    // One row per stored condition; an empty list gives the single row of a new rule.
    void Load(const std::vector<TWarehouseMatchConditionInfo> &conditions);

    // The kinds' in-use flags follow the rows.
    bool IsInUse(int conditionType) const;

    // Every row's messages in row order.
    std::vector<std::string> Validate() const;
    std::vector<TWarehouseMatchConditionInfo> Collect() const;

private:
    const TWarehouseMatchConditionTypeInfo &RequireKind(int conditionType) const;
    void RefreshInUse();

    std::vector<TWarehouseMatchConditionTypeInfo> m_kinds;
    std::vector<std::unique_ptr<TWarehouseMatchConditionBase>> m_rows;
};

// The rule's summary: the conditions' summaries joined by " "; longer than 500 characters → the
// first 497 and "...".
std::string WarehouseRuleSummary(const std::vector<TWarehouseMatchConditionInfo> &conditions);

} // namespace orva
