#pragma once

#include "freight/freightproblem.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

// A freight template as the template editor shows it.
struct FeeTemplate {
    long long id = 0;                 // 0 for a new template
    std::string name;
    std::vector<long long> warehouseIds;
    std::string remark;
    long long orderPos = 0;
};

inline constexpr const char *kDefaultFeeTemplateName = "默认模板";

class FeeTemplateStore final
{
public:
    // The display order a new template gets: the largest one plus one.
    static long long NextOrderPos();
    static std::optional<FeeTemplate> Read(long long id);

    // The save checks in their order (controls edtTemplateName, lstWareHouse). A warehouse is
    // "already set" when its id is a member of another template's list, compared as numbers.
    // The default template takes no warehouse.
    static std::optional<FreightProblem> Check(const FeeTemplate &edited);

    // Inserts or updates the template with its log line in one batch and returns its id.
    static long long Save(const FeeTemplate &edited);

    // Deletes the template's supplementary rules, fee rules, areas and the template itself with
    // the log line in one batch; the default template is refused with its message.
    static std::optional<FreightProblem> Delete(long long id);

    // The log lines ("新建模板：…" / "修改模板：…", only the changed items; "" when nothing changed).
    static std::string NewLogText(const FeeTemplate &edited, const std::string &warehouseNames);
    static std::string ModifyLogText(const FeeTemplate &stored, const FeeTemplate &edited,
                                     const std::string &oldWarehouseNames, const std::string &newWarehouseNames);

    // Ids of a stored list ("11,12"), numbers only.
    static std::vector<long long> SplitIds(const std::string &text);
    static std::string JoinIds(const std::vector<long long> &ids);
    // Names of the warehouses joined by ",", in the order of the ids.
    static std::string WarehouseNames(const std::vector<long long> &ids);
};

// The operator's log row of the freight screens: "insert into g_cfg_logisticfee_log …;" with the
// detail as one SQL expression (already quoted or a CONCAT) and the area id (or NULL for 0).
std::string FeeLogSql(int logType, long long areaId, const std::string &detailExpression);

} // namespace orva
