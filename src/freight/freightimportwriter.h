#pragma once

#include "freight/freightimportplan.h"

#include <string>
#include <vector>

namespace orva {

struct FreightSql;

// The log texts an import writes per rule: prefix, rule number, suffix.
struct FreightImportLogTexts
{
    std::string feeUpdated = "导入并更新（策略编号：";
    std::string feeUpdatedEnd = "）";
    std::string feeInserted = "导入（策略编号：";
    std::string extraInserted = "导入（策略编号：";
    std::string insertedEnd = "）";
};

struct FreightImportWriteResult
{
    int fees = 0;   // fee rules written (updated or new)
    int extras = 0; // supplementary rules written
    std::vector<int> failedFeeRows;
    std::vector<int> failedExtraRows;
    std::vector<int> areaIdFailedRows; // rows whose new area got no id
};

// Writes a checked plan: new areas (ids from the server's allocator), fee rules updated by RecID
// or inserted, supplementary rules inserted, each recorded in the client's working list
// (AreaID, RecID, kind), the log rows made from the working list and the list cleared. All of it
// is one batch; when that batch fails, the rows are written one by one so that each failing row
// is named and the others are kept.
class FreightImportWriter
{
public:
    static FreightImportWriteResult Write(const FreightSql &sql, long long templateId, FreightImportPlan &plan,
                                          const std::string &operatorName, const FreightImportLogTexts &texts);

    static std::string AreaInsert(long long templateId, const PlannedArea &area);
    static std::string FeeStatements(const FreightImportPlan &plan, const PlannedFee &fee);
    static std::string ExtraStatements(const FreightImportPlan &plan, const PlannedExtra &extra);
    static std::string LogStatements(const std::string &operatorName, const FreightImportLogTexts &texts);
    static const char *ClearWorkingList();
};

} // namespace orva
