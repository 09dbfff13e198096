#pragma once

#include "freight/freightcombinedimport.h"

#include <memory>
#include <string>

namespace orva {

// The one-sheet imports of "物流资费导入": fee rules (kinds 4 domestic, 107 foreign) or
// supplementary rules (119 domestic, 120 foreign), each row naming its place directly.
class FreightSheetImport
{
public:
    enum class Rules { Fees, Extras };

    FreightSheetImport(FreightSql sql, long long templateId, std::string operatorName, Rules rules, bool foreign);
    // The import kind of the workbook dialog: 4, 107, 119 or 120.
    static FreightSheetImport ForKind(FreightSql sql, long long templateId, std::string operatorName, int kind);
    static bool IsKind(int kind);

    // Checks every row (a domestic row with both place columns empty is skipped), writes nothing
    // when one is refused ("请检查数据后重新导入！"), else writes and answers "导入成功<n>条！".
    FreightImportOutcome Run(const Dataset &sheet);

    std::string Text(FreightImportProblem problem, int row, const std::string &a, const std::string &b) const;

private:
    std::shared_ptr<FreightSql> m_sql;
    long long m_templateId;
    std::string m_operator;
    Rules m_rules;
    bool m_foreign;
};

} // namespace orva
