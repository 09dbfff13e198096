/*
 * Keeps the condition rows of one warehouse rule form. It holds a catalogue of condition kinds,
 * read for a template type by ReadKinds, and one condition object per row, made by
 * CreateWarehouseMatchCondition from a kind. Every change to the rows (AddRow, RemoveRow,
 * ChangeKind, Load) ends with RefreshInUse, which rebuilds the kinds' InUse flags. AddRow reads
 * those flags to choose its kind, so they must be current before it runs. Validate and Collect
 * walk the rows in order, and WarehouseRuleSummary joins the summaries of the collected
 * conditions.
 */
#include "warehouse/warehousematchconditionmanager.h"

#include "core/functext.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

namespace orva {

TWarehouseMatchConditionManager::TWarehouseMatchConditionManager(std::vector<TWarehouseMatchConditionTypeInfo> kinds)
    : m_kinds(std::move(kinds))
{
    // No rows exist yet, so flags that arrive set in the given kinds are cleared; otherwise the
    // first AddRow would skip those kinds.
    for (auto &kind : m_kinds)
        kind.InUse = false;
}

std::vector<TWarehouseMatchConditionTypeInfo> TWarehouseMatchConditionManager::ReadKinds(int templateType)
{
    // When the manager is built from this list, the ordering by ConditionType makes the lowest
    // type its first kind, which is AddRow's fallback.
    QueryGuard query = OpenSQL("SELECT ConditionType,ConditionName,ParamSql FROM g_cfg_new_warehouserule_condition_info "
                               "where btype = " + std::to_string(templateType) + " order by ConditionType");
    Dataset &data = query.dataset();
    std::vector<TWarehouseMatchConditionTypeInfo> kinds;
    for (data.First(); !data.Eof(); data.Next()) {
        TWarehouseMatchConditionTypeInfo kind;
        kind.ConditionType = static_cast<int>(data.FieldByName("ConditionType").AsInteger());
        kind.ConditionName = data.FieldByName("ConditionName").AsString();
        kind.ParamSql = data.FieldByName("ParamSql").AsString();
        kinds.push_back(kind);
    }
    return kinds;
}

std::vector<TWarehouseMatchConditionInfo> TWarehouseMatchConditionManager::ReadConditions(long long billId)
{
    // The LEFT JOIN yields one row per detail, or a single row with null Param columns for a
    // condition without details. Ordering by a.RecID keeps each condition's rows adjacent.
    QueryGuard query = OpenSQL(
        "SELECT a.RecID,a.ConditionType,a.ConditionSql,a.ConditionKey,a.ConditionText,a.bOnly,b.Param1,b.Param2,b.Param3,"
        "b.Param4,b.Param5,b.Param6,b.Param7 FROM g_cfg_new_warehouserule_condition a LEFT JOIN "
        "g_cfg_new_warehouserule_conditiondetail b ON a.RecID=b.OriRecID WHERE a.BillID=" + std::to_string(billId) +
        " ORDER BY a.BillID,a.RecID,b.RecID");
    Dataset &data = query.dataset();
    std::vector<TWarehouseMatchConditionInfo> conditions;
    for (data.First(); !data.Eof(); data.Next()) {
        const long long recId = data.FieldByName("RecID").AsInteger();
        // Rows are grouped by comparing with the last condition. For example, RecID 5 with two
        // details gives two rows: the first creates the info, and both add a detail.
        if (conditions.empty() || conditions.back().RecID != recId) {
            TWarehouseMatchConditionInfo info;
            info.RecID = recId;
            info.ConditionType = static_cast<int>(data.FieldByName("ConditionType").AsInteger());
            info.ConditionSql = data.FieldByName("ConditionSql").AsString();
            info.ConditionKey = data.FieldByName("ConditionKey").AsString();
            info.ConditionText = data.FieldByName("ConditionText").AsString();
            info.bOnly = static_cast<int>(data.FieldByName("bOnly").AsInteger());
            conditions.push_back(info);
        }
        // A null Param1 marks the unmatched side of the join, so that condition keeps an empty
        // Details.
        if (!data.FieldByName("Param1").IsNull()) {
            TWarehouseMatchConditionDetail detail;
            for (int i = 0; i < 7; ++i)
                detail.Param[i] = data.FieldByName("Param" + std::to_string(i + 1)).AsString();
            conditions.back().Details.push_back(detail);
        }
    }
    return conditions;
}

// Linear search. The returned pointer points into m_kinds, which is never resized after
// construction, so it stays valid for the manager's life.
const TWarehouseMatchConditionTypeInfo *TWarehouseMatchConditionManager::FindKind(int conditionType) const
{
    for (const auto &kind : m_kinds) {
        if (kind.ConditionType == conditionType)
            return &kind;
    }
    return nullptr;
}

const TWarehouseMatchConditionTypeInfo &TWarehouseMatchConditionManager::RequireKind(int conditionType) const
{
    if (const auto *kind = FindKind(conditionType))
        return *kind;
    // Load and ChangeKind let this exception propagate for a type missing from the catalogue.
    throw OrvaError("create condition error！\nConditionType not found！(" + std::to_string(conditionType) + ")");
}

bool TWarehouseMatchConditionManager::IsInUse(int conditionType) const
{
    const auto *kind = FindKind(conditionType);
    return kind && kind->InUse;
}

// All flags are cleared first, so a kind freed by a removed or re-kinded row becomes available
// again. A kind stays in use while any row still has it.
void TWarehouseMatchConditionManager::RefreshInUse()
{
    for (auto &kind : m_kinds) {
        kind.InUse = false;
        for (const auto &row : m_rows) {
            if (row->ConditionType() == kind.ConditionType)
                kind.InUse = true;
        }
    }
}

TWarehouseMatchConditionBase &TWarehouseMatchConditionManager::AddRow(std::size_t after)
{
    // Without kinds no row can be created at all.
    if (m_kinds.empty())
        throw OrvaError("没有可用的匹配条件类型");
    // Example: kinds 1, 2 and 3 with rows of 1 and 3 give kind 2; with all three in use it falls
    // back to kind 1.
    const TWarehouseMatchConditionTypeInfo *chosen = &m_kinds.front();
    for (const auto &kind : m_kinds) {
        if (!kind.InUse) {
            chosen = &kind;
            break;
        }
    }
    auto row = CreateWarehouseMatchCondition(*chosen);
    // The default after (size_t(-1)) appends. For example, after = 0 with 3 rows inserts at
    // position 1.
    const std::size_t at = after >= m_rows.size() ? m_rows.size() : after + 1;
    auto it = m_rows.insert(m_rows.begin() + static_cast<long>(at), std::move(row));
    RefreshInUse();
    // The reference stays valid while the row exists, because insertions move only the
    // unique_ptrs, not the objects.
    return **it;
}

void TWarehouseMatchConditionManager::RemoveRow(std::size_t index)
{
    if (index >= m_rows.size())
        throw OrvaError("条件行不存在");
    m_rows.erase(m_rows.begin() + static_cast<long>(index));
    // Refreshing before AddRow matters: once the last row is gone every flag is false, so the
    // replacement row gets the first kind.
    RefreshInUse();
    // A rule form always keeps a row to type into (and its "+" to add more): removing the last
    // row leaves a new empty one in its place.
    if (m_rows.empty())
        AddRow();
}

TWarehouseMatchConditionBase &TWarehouseMatchConditionManager::ChangeKind(std::size_t index, int conditionType)
{
    if (index >= m_rows.size())
        throw OrvaError("条件行不存在");
    // The row's previous condition object is destroyed here, so references returned for it earlier
    // no longer refer to a live object.
    m_rows[index] = CreateWarehouseMatchCondition(RequireKind(conditionType));
    RefreshInUse();
    return *m_rows[index];
}

void TWarehouseMatchConditionManager::Load(const std::vector<TWarehouseMatchConditionInfo> &conditions)
{
    // Rows are built in a local vector, so if RequireKind throws for an unknown type, m_rows and
    // the flags stay as they were.
    std::vector<std::unique_ptr<TWarehouseMatchConditionBase>> rows;
    for (const auto &info : conditions) {
        auto row = CreateWarehouseMatchCondition(RequireKind(info.ConditionType));
        row->LoadStored(info);
        rows.push_back(std::move(row));
    }
    m_rows = std::move(rows);
    RefreshInUse();
    if (m_rows.empty())
        AddRow();
}

std::vector<std::string> TWarehouseMatchConditionManager::Validate() const
{
    std::vector<std::string> messages;
    // Every row appends to the same list, so messages come out grouped by row.
    for (const auto &row : m_rows)
        row->Validate(messages);
    return messages;
}

std::vector<TWarehouseMatchConditionInfo> TWarehouseMatchConditionManager::Collect() const
{
    std::vector<TWarehouseMatchConditionInfo> conditions;
    for (const auto &row : m_rows)
        conditions.push_back(row->NewConditionInfo());
    return conditions;
}

std::string WarehouseRuleSummary(const std::vector<TWarehouseMatchConditionInfo> &conditions)
{
    std::string summary;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // A separator goes only between items, so an empty list gives an empty summary.
        if (i)
            summary += " ";
        summary += conditions[i].Summary;
    }
    // The text is cut only when cutting to 500 characters would shorten it; the 497 characters
    // plus the three dots keep the result at 500.
    if (CutToChars(summary, 500).size() < summary.size())
        summary = CutToChars(summary, 497) + "...";
    return summary;
}

} // namespace orva
