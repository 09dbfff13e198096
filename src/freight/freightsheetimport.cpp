/*
 * Runs a one-sheet freight import. Run loads the template's book and walks every record of the
 * sheet, handing each place and its cells to a FreightImportChecker, which collects messages and a
 * plan. The plan is written through FreightImportWriter only when the checker found no error. Text
 * turns each problem into a row message, with small wording differences between fee and
 * supplementary imports. The FreightSql is held in a shared pointer, so copies of an import share
 * one FreightSql object.
 */
#include "freight/freightsheetimport.h"

#include "freight/freightimportsql.h"
#include "orva/error.h"

namespace orva {

namespace {

// The heading of a column, found with or without the required mark "*".
std::string ColumnOf(const Dataset &sheet, const std::string &field)
{
    // Tries the exact heading first, then the heading with "*". An empty answer makes the cell
    // read as empty text.
    if (sheet.HasField(field))
        return field;
    if (sheet.HasField(field + "*"))
        return field + "*";
    return std::string();
}

} // namespace

// foreign selects the country column per row instead of the province and city columns.
FreightSheetImport::FreightSheetImport(FreightSql sql, long long templateId, std::string operatorName, Rules rules,
                                       bool foreign)
    : m_sql(std::make_shared<FreightSql>(std::move(sql))), m_templateId(templateId),
      m_operator(std::move(operatorName)), m_rules(rules), m_foreign(foreign)
{
}

bool FreightSheetImport::IsKind(int kind)
{
    // Kinds 4 and 107 are fee rules and 119 and 120 supplementary rules; 107 and 120 are foreign.
    return kind == 4 || kind == 107 || kind == 119 || kind == 120;
}

FreightSheetImport FreightSheetImport::ForKind(FreightSql sql, long long templateId, std::string operatorName, int kind)
{
    if (!IsKind(kind))
        throw OrvaError("物流资费导入类型无效：" + std::to_string(kind));
    // Example: kind 120 gives Rules::Extras with foreign set; kind 4 gives Rules::Fees, domestic.
    return FreightSheetImport(std::move(sql), templateId, std::move(operatorName),
                              kind == 4 || kind == 107 ? Rules::Fees : Rules::Extras, kind == 107 || kind == 120);
}

// row is the 1-based record count, skipped rows included. a and b fill in per problem: a place, a
// column label, or the bounds of an overlapping range.
std::string FreightSheetImport::Text(FreightImportProblem problem, int row, const std::string &a,
                                     const std::string &b) const
{
    const std::string at = "第[" + std::to_string(row) + "]行";
    const bool extras = m_rules == Rules::Extras;
    // The three write-related problems share one generic failure text; any other value gets only
    // the row prefix.
    switch (problem) {
    case FreightImportProblem::CountryEmpty:
        return at + "的国家为空！";
    case FreightImportProblem::ProvinceMissing:
        return at + (extras ? "州省[" : "的州省[") + a + (extras ? "]不存在" : "]不存在");
    case FreightImportProblem::CityNotInProvince:
        return at + "的市县：'" + a + "'不属于" + b + "(导入后可在界面处进行修改)";
    case FreightImportProblem::CompanyMissing:
        return at + (extras ? "物流公司[" : "的物流公司[") + a + "]不存在";
    case FreightImportProblem::BeginInvalid:
        return at + "的" + a + "起始重量无效";
    case FreightImportProblem::EndInvalid:
        return at + "的" + a + "结束重量无效";
    case FreightImportProblem::Weight1Invalid:
        return at + "的" + a + "首重无效";
    case FreightImportProblem::Fee1Invalid:
        return at + "的" + a + "首重邮资无效";
    case FreightImportProblem::Weight2Invalid:
        return at + "的" + a + "续重无效";
    case FreightImportProblem::Fee2Invalid:
        return at + "的" + a + "续重邮资无效";
    case FreightImportProblem::ExtraFeeInvalid:
        return at + "的" + a + "邮资无效";
    case FreightImportProblem::BeginAfterEnd:
        return at + "的起始重量大于结束重量";
    case FreightImportProblem::PeriodHalf:
        return at + "的生效起始时间和生效结束时间都要填写";
    case FreightImportProblem::PeriodBadDate:
        return at + "的生效时间段无效";
    case FreightImportProblem::PeriodNotAfter:
        return at + (extras ? "的生效结束时间需要大于生效开始时间" : "的生效结束时间需要大于生效起始时间");
    case FreightImportProblem::Overlap:
        return at + "的重量区间和" + a + "~" + b + "区间有重合！";
    case FreightImportProblem::OverlapInPeriod:
        return at + "的重量区间和" + a + "~" + b + "区间或者生效时间区间有重合！";
    case FreightImportProblem::AreaIdFailed:
        return at + "无法获取区域ID";
    case FreightImportProblem::WriteFailed:
    case FreightImportProblem::AreaCodeInvalid:
    case FreightImportProblem::AreaCodeUnknown:
        return at + "\"物流资费\"信息导入失败!";
    }
    return at;
}

FreightImportOutcome FreightSheetImport::Run(const Dataset &source)
{
    // The book is loaded on each Run, so the checks see the rules stored at that moment.
    const FreightImportBook book = FreightImportBook::Load(*m_sql, m_templateId);
    FreightImportChecker checker(book, [this](FreightImportProblem problem, int row, const std::string &a,
                                              const std::string &b) { return Text(problem, row, a, b); });
    // Works on a copy so the caller's dataset keeps its filter and cursor. Filtering is turned off
    // so that every record is checked.
    Dataset sheet = source;
    sheet.SetFiltered(false);
    // A missing column or an all-whitespace cell reads as ""; any other text is trimmed at both
    // ends.
    const auto cell = [&](const std::string &field) {
        const std::string column = ColumnOf(sheet, field);
        if (column.empty())
            return std::string();
        std::string text = sheet.FieldByName(column).AsString();
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    };
    // A row counts as empty when every field is blank or whitespace. Only foreign imports use this
    // test.
    const auto rowIsEmpty = [&] {
        for (int column = 0; column < sheet.FieldCount(); ++column)
            if (!sheet.FieldAt(column).AsString().empty() &&
                sheet.FieldAt(column).AsString().find_first_not_of(" \t\r\n") != std::string::npos)
                return false;
        return true;
    };

    int row = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        // The row number is counted before any skip, so message numbers follow the sheet's record
        // order.
        ++row;
        int area = -1;
        if (m_foreign) {
            if (rowIsEmpty())
                continue;
            // The area the checker answers for the place is passed unchanged to CheckFee or
            // CheckExtra.
            area = checker.ForeignArea(row, cell("国家"));
        } else {
            const std::string province = cell("州省");
            const std::string cities = cell("市县");
            // Only a row without any place is no row of the sheet.
            if (province.empty() && cities.empty())
                continue;
            area = checker.DomesticArea(row, province, cities);
        }
        if (m_rules == Rules::Fees) {
            // The braced list fills FeeRowCells in the order of its fields, so the heading order
            // here must match that struct.
            FeeRowCells cells{cell("物流公司"), cell("起始重量"),   cell("结束重量"), cell("首重"),        cell("首重邮资"),
                              cell("续重"),     cell("续重邮资"), cell("生效起始时间"), cell("生效结束时间")};
            checker.CheckFee(row, area, cells);
        } else {
            ExtraRowCells cells{cell("物流公司"), cell("起始重量"),     cell("结束重量"),
                                cell("邮资"),     cell("生效起始时间"), cell("生效结束时间")};
            checker.CheckExtra(row, area, cells);
        }
    }

    FreightImportOutcome outcome;
    outcome.messages = checker.Messages();
    // Any error refuses the whole sheet: nothing is written, and the report lists only the
    // non-warning messages.
    if (checker.HasErrors()) {
        for (const FreightImportMessage &message : outcome.messages)
            if (!message.warning)
                outcome.report += message.text + "\n";
        outcome.report += "请检查数据后重新导入！";
        return outcome;
    }
    // This import's log texts differ from the defaults for updated fee rules and new supplementary
    // rules.
    FreightImportLogTexts logs;
    logs.feeUpdated = "导入并更新：策略编号：";
    logs.feeUpdatedEnd = "";
    logs.extraInserted = "导入补充策略（策略编号：";
    // Plan() is passed to the writer, which stores the new area ids in it.
    outcome.written = FreightImportWriter::Write(*m_sql, m_templateId, checker.Plan(), m_operator, logs);
    for (int failed : outcome.written.areaIdFailedRows)
        outcome.failures.push_back(Text(FreightImportProblem::AreaIdFailed, failed, {}, {}));
    for (int failed : outcome.written.failedFeeRows)
        outcome.failures.push_back(Text(FreightImportProblem::WriteFailed, failed, {}, {}));
    for (int failed : outcome.written.failedExtraRows)
        outcome.failures.push_back(Text(FreightImportProblem::WriteFailed, failed, {}, {}));
    // The count reported is the one for this import's kind only.
    const int written = m_rules == Rules::Fees ? outcome.written.fees : outcome.written.extras;
    outcome.report = "导入成功" + std::to_string(written) + "条！";
    // With no errors, every message is listed, warnings included, followed by the per-row write
    // failures.
    for (const FreightImportMessage &message : outcome.messages)
        outcome.report += "\n" + message.text;
    for (const std::string &failure : outcome.failures)
        outcome.report += "\n" + failure;
    return outcome;
}

} // namespace orva
