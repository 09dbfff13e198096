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

// Writes a checked plan: new areas (one block of ids from the server's allocator), fee rules
// updated by RecID or inserted, supplementary rules inserted, one log row per rule written. All
// of it is one batch of a few set statements (multi-row inserts, one joined update, the log rows
// selected from the rules written). When that batch fails, the rows are written one by one, each
// recorded in the client's working list (AreaID, RecID, kind) for the log, so that each failing
// row is named and the others are kept.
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
    // The one batch of a write.
    static std::string SetBatch(long long templateId, const FreightImportPlan &plan,
                                const std::vector<const PlannedArea *> &areas, const std::vector<const PlannedFee *> &fees,
                                const std::vector<const PlannedExtra *> &extras, const std::string &operatorName,
                                const FreightImportLogTexts &texts);
};

} // namespace orva
