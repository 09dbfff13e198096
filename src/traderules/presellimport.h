#pragma once

#include "traderules/presellstore.h"

#include <string>
#include <vector>

namespace orva {

class Dataset;

// What an import of a presell sheet did: the rules written and one "Excel第<n>行：…" text per line
// refused.
struct PreSellImportResult
{
    int imported = 0;
    std::vector<std::string> errors;

    // "导入成功<n>条。" followed by the error lines, one a line.
    std::string Summary() const;
};

// Imports the lines of a presell sheet (headings "货品编号", "规格", "有效开始日期", "有效结束日期",
// "激活日期", "店铺"; shop names separated by ";" or "；", none = every shop). Each line is checked
// against the stored rules and the sheet's earlier good lines; the good lines are written in one
// batch, so a failing write stores none of them. The n of a message is the line's row in the
// sheet, headings being row 1. Goods and rules are read once for the whole sheet.
class PreSellImport
{
public:
    static PreSellImportResult Run(const Dataset &sheet, const std::string &now);

    // The lines' rules as checked (exposed for the write): fills `rules` with the good lines.
    static PreSellImportResult Check(const Dataset &sheet, const std::string &now, std::vector<PreSellRule> &rules);
    // The batch writing the rules with their shops. With consecutiveIds (the server hands a
    // multi-row insert consecutive AUTO_INCREMENT ids: innodb_autoinc_lock_mode 0 or 1) the rules
    // go in multi-row inserts of up to 1000 and their shops follow the first id of each; otherwise
    // each rule is inserted on its own with its shops after its LAST_INSERT_ID().
    static std::string WriteSql(const std::vector<PreSellRule> &rules, bool consecutiveIds);
};

} // namespace orva
