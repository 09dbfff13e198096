#pragma once

#include "freight/freightimportchecker.h"
#include "freight/freightimportwriter.h"

#include "orva/dataset.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva {

struct FreightSql;

// Which sheet column holds each field of one sheet ("" = not mapped).
struct FreightSheetMapping
{
    std::map<std::string, std::string> columns; // field → column heading

    std::string Column(const std::string &field) const;
    bool Has(const std::string &field) const { return !Column(field).empty(); }
    // Every field mapped to the column of the same heading, when the sheet has one.
    static FreightSheetMapping ByHeadings(const Dataset &sheet, const std::vector<std::string> &fields);
};

// What an import run decided and did.
struct FreightImportOutcome
{
    std::vector<FreightImportMessage> messages; // errors and warnings in sheet order
    FreightImportWriteResult written;
    std::vector<std::string> failures;          // the rows a statement failed for
    std::string report;                         // what the screen shows
    bool Refused() const;                       // some row was refused: nothing was written
    std::vector<std::string> Lines() const;     // one line per message, failure and the result
};

// "物流资费导入" of three sheets linked by an area code: "区域", "资费", "补充策略".
class FreightCombinedImport
{
public:
    static const std::vector<std::string> &AreaFields();  // 区域代码, 州省, 市县, 国家
    static const std::vector<std::string> &FeeFields();
    static const std::vector<std::string> &ExtraFields();

    static const char *AreaHeading();  // "********************区域********************"
    static const char *FeeHeading();
    static const char *ExtraHeading();

    // The mapping checks in order; "" when every required column is mapped. The areas are foreign
    // when "国家" is mapped and "州省" is not. withExtras: a supplementary sheet was chosen.
    static std::string CheckMapping(const FreightSheetMapping &areas, const FreightSheetMapping &fees,
                                    const FreightSheetMapping &extras, bool withExtras);

    FreightCombinedImport(FreightSql sql, long long templateId, std::string operatorName);

    // Checks every row of the three sheets (extras may be null); writes nothing when a row is
    // refused, else writes the areas and rules and logs them.
    FreightImportOutcome Run(const Dataset &areas, const FreightSheetMapping &areaMap, const Dataset &fees,
                             const FreightSheetMapping &feeMap, const Dataset *extras,
                             const FreightSheetMapping &extraMap);

    // The texts of this import's problems.
    static std::string Text(FreightImportProblem problem, int row, const std::string &a, const std::string &b);

private:
    const FreightSql &Sql() const;
    std::shared_ptr<FreightSql> m_sql;
    long long m_templateId;
    std::string m_operator;
};

} // namespace orva
