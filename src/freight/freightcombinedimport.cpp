/*
 * Validates three mapped sheets linked by the area code and writes them only when no row is
 * refused. CheckMapping is meant to run first. Run loads the template's reference data, merges
 * area rows into one area per normalized code and registers those areas with FreightImportChecker.
 * It then resolves the code of each fee and supplementary row to an area index before the checker
 * judges the row. Any error stops Run before writing and yields a report grouped by section;
 * otherwise FreightImportWriter writes the checker's plan and each failed row becomes a message,
 * with Text supplying the wording.
 */
#include "freight/freightcombinedimport.h"

#include "freight/freightimportsql.h"
#include "freight/freightimportvalues.h"

#include <algorithm>
#include <set>

namespace orva {

namespace {

const char kCode[] = "区域代码";

// Strips spaces, tabs, CR and LF from both ends; all-blank text becomes an empty string, e.g. "
// 12\r\n" gives "12".
std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The area code as a key ("1" and "1.0" are one code); "" when it is no number.
std::string CodeKey(const std::string &code)
{
    double value = 0;
    if (!FreightImportValues::Number(code, value))
        return std::string();
    return FreightImportValues::Sql(value);
}

// The mapped cells of a sheet by physical row, the columns looked up once.
class MappedSheet
{
public:
    // Each mapped heading is resolved to a column index once; Cell treats any negative index from
    // FieldIndex as unmapped.
    MappedSheet(const Dataset &sheet, const FreightSheetMapping &mapping) : m_sheet(sheet)
    {
        for (const auto &[field, column] : mapping.columns)
            m_columns[field] = sheet.FieldIndex(column);
    }
    int Rows() const { return m_sheet.PhysicalRowCount(); }
    // Yields an empty string for an unmapped field, a missing column, a row shorter than the index
    // or a null cell, so callers cannot tell these apart from a blank cell.
    std::string Cell(int row, const std::string &field) const
    {
        const auto found = m_columns.find(field);
        if (found == m_columns.end() || found->second < 0)
            return std::string();
        const Dataset::Row &cells = m_sheet.PhysicalRow(row);
        if (found->second >= static_cast<int>(cells.size()) || !cells[static_cast<std::size_t>(found->second)])
            return std::string();
        return Trimmed(*cells[static_cast<std::size_t>(found->second)]);
    }
    // Looks at every cell of the row, mapped or not, so a row with text only in an unmapped column
    // still counts as filled.
    bool Empty(int row) const
    {
        for (const Dataset::Cell &cell : m_sheet.PhysicalRow(row))
            if (cell && !Trimmed(*cell).empty())
                return false;
        return true;
    }

private:
    const Dataset &m_sheet;
    std::map<std::string, int> m_columns;
};

std::string Quoted(const std::string &field)
{
    return "\"" + field + "\"";
}

} // namespace

std::string FreightSheetMapping::Column(const std::string &field) const
{
    const auto found = columns.find(field);
    return found == columns.end() ? std::string() : found->second;
}

// Fields whose heading the sheet lacks are left out; the stored column is the sheet's own heading
// as ColumnAt reports it.
FreightSheetMapping FreightSheetMapping::ByHeadings(const Dataset &sheet, const std::vector<std::string> &fields)
{
    FreightSheetMapping mapping;
    for (const std::string &field : fields)
        if (sheet.HasField(field))
            mapping.columns[field] = sheet.ColumnAt(sheet.FieldIndex(field)).name;
    return mapping;
}

// Only errors refuse the run; a run with warnings alone still writes.
bool FreightImportOutcome::Refused() const
{
    return std::any_of(messages.begin(), messages.end(), [](const FreightImportMessage &m) { return !m.warning; });
}

// When refused, warnings are dropped and only errors are listed. Otherwise every message is
// listed, then the failures, then only the first report line, the count summary, e.g.
// "导入成功物流资费：3条，补充策略：0条！".
std::vector<std::string> FreightImportOutcome::Lines() const
{
    std::vector<std::string> lines;
    const bool refused = Refused();
    for (const FreightImportMessage &message : messages)
        if (!refused || !message.warning)
            lines.push_back(message.text);
    lines.insert(lines.end(), failures.begin(), failures.end());
    if (!refused) {
        std::size_t end = report.find('\n');
        lines.push_back(report.substr(0, end));
    }
    return lines;
}

const std::vector<std::string> &FreightCombinedImport::AreaFields()
{
    static const std::vector<std::string> fields = {kCode, "州省", "市县", "国家"};
    return fields;
}

const std::vector<std::string> &FreightCombinedImport::FeeFields()
{
    static const std::vector<std::string> fields = {kCode,  "物流公司", "起始重量", "结束重量",     "首重",
                                                    "首重邮资", "续重",     "续重邮资", "生效起始时间", "生效结束时间"};
    return fields;
}

const std::vector<std::string> &FreightCombinedImport::ExtraFields()
{
    static const std::vector<std::string> fields = {kCode,   "物流公司",     "起始重量",
                                                    "结束重量", "邮资", "生效起始时间", "生效结束时间"};
    return fields;
}

// These headings become the section of each checker message and the section lines of a refused
// report.
const char *FreightCombinedImport::AreaHeading()
{
    return "********************区域********************";
}

const char *FreightCombinedImport::FeeHeading()
{
    return "********************资费********************";
}

const char *FreightCombinedImport::ExtraHeading()
{
    return "********************补充策略********************";
}

// Returns the first missing requirement only. Areas need the code, plus 州省 unless they are
// foreign; fees need code, company, 首重 and both dates; extras are checked only when withExtras is
// true. E.g. areas mapping only 区域代码 and 国家 count as foreign and pass, while mapping only 区域代码 is
// refused for 州省.
std::string FreightCombinedImport::CheckMapping(const FreightSheetMapping &areas, const FreightSheetMapping &fees,
                                                const FreightSheetMapping &extras, bool withExtras)
{
    const auto missing = [](const char *sheet, const std::string &field) {
        return std::string(sheet) + "中" + Quoted(field) + "导入配置列不能为空,请检查。";
    };
    if (!areas.Has(kCode))
        return missing("区域", kCode);
    // Mapping 州省 makes the areas domestic even when 国家 is also mapped.
    const bool foreign = areas.Has("国家") && !areas.Has("州省");
    if (!foreign && !areas.Has("州省"))
        return missing("区域", "州省");
    if (!fees.Has(kCode))
        return missing("资费", kCode);
    if (!fees.Has("物流公司"))
        return missing("资费", "物流公司");
    if (!fees.Has("首重"))
        return missing("资费", "首重");
    if (!fees.Has("生效起始时间") || !fees.Has("生效结束时间"))
        return missing("资费", "生效起始时间或者生效结束时间");
    if (!withExtras)
        return std::string();
    for (const char *field : {kCode, "物流公司", "起始重量", "结束重量", "邮资"})
        if (!extras.Has(field))
            return missing("补充策略", field);
    if (!extras.Has("生效起始时间") || !extras.Has("生效结束时间"))
        return missing("补充策略", "生效起始时间或者生效结束时间");
    return std::string();
}

// Prefixes the row number as given (row 5 gives "第5行"); a and b carry the problem's values, such
// as the code, the province, or the bounds of an overlapping range. WriteFailed and AreaIdFailed
// share one text, and a value outside the switch yields the prefix alone.
std::string FreightCombinedImport::Text(FreightImportProblem problem, int row, const std::string &a,
                                        const std::string &b)
{
    const std::string at = "第" + std::to_string(row) + "行";
    const auto invalid = [&](const char *field) { return at + "【" + a + "】" + Quoted(field) + "无效!"; };
    switch (problem) {
    case FreightImportProblem::AreaCodeInvalid:
        return at + Quoted(a) + "无效的数字值!";
    case FreightImportProblem::AreaCodeUnknown:
        return at + Quoted(a) + "在区域中不存在!";
    case FreightImportProblem::CountryEmpty:
        return at + "国家为空!";
    case FreightImportProblem::ProvinceMissing:
        return at + "\"【" + a + "】不正确,请参考\"物流匹配\"中的地域名称!";
    case FreightImportProblem::CityNotInProvince:
        return at + "市县：'" + a + "'不属于" + b + "(导入后可在界面处进行修改)";
    case FreightImportProblem::CompanyMissing:
        return at + "【" + a + "】\"物流公司\"不正确,请与系统中设置的”合作物流公司“名称一致!";
    case FreightImportProblem::BeginInvalid:
        return invalid("起始重量");
    case FreightImportProblem::EndInvalid:
        return invalid("结束重量");
    case FreightImportProblem::Weight1Invalid:
        return invalid("首重");
    case FreightImportProblem::Fee1Invalid:
        return invalid("首重邮资");
    case FreightImportProblem::Weight2Invalid:
        return invalid("续重");
    case FreightImportProblem::Fee2Invalid:
        return invalid("续重邮资");
    case FreightImportProblem::ExtraFeeInvalid:
        return invalid("邮资");
    case FreightImportProblem::BeginAfterEnd:
        return at + ",\"起始重量\"大于\"结束重量\"无效!";
    case FreightImportProblem::PeriodHalf:
        return at + "\"生效时间\"无效,生效起始时间和结束时间都要填写!";
    case FreightImportProblem::PeriodBadDate:
        return at + "\"生效时间\"无效,请填写正确的时间!";
    case FreightImportProblem::PeriodNotAfter:
        return at + "\"生效时间\"无效,生效结束时间需要大于生效起始时间!";
    case FreightImportProblem::Overlap:
        return at + "重量区间和" + a + "~" + b + "区间有重合！";
    case FreightImportProblem::OverlapInPeriod:
        return at + "重量区间和" + a + "~" + b + "区间或者生效时间段有重合！";
    case FreightImportProblem::WriteFailed:
    case FreightImportProblem::AreaIdFailed:
        return at + "\"物流资费\"信息导入失败!";
    }
    return at;
}

FreightCombinedImport::FreightCombinedImport(FreightSql sql, long long templateId, std::string operatorName)
    : m_sql(std::make_shared<FreightSql>(std::move(sql))), m_templateId(templateId), m_operator(std::move(operatorName))
{
}

const FreightSql &FreightCombinedImport::Sql() const
{
    return *m_sql;
}

FreightImportOutcome FreightCombinedImport::Run(const Dataset &areaSheet, const FreightSheetMapping &areaMap,
                                                const Dataset &feeSheet, const FreightSheetMapping &feeMap,
                                                const Dataset *extraSheet, const FreightSheetMapping &extraMap)
{
    // The template's reference data is loaded once per run and shared by every row check; its
    // Tree() answers the province lookups below.
    const FreightImportBook book = FreightImportBook::Load(Sql(), m_templateId);
    FreightImportChecker checker(book, &FreightCombinedImport::Text);
    // Same rule as CheckMapping: with 国家 mapped but no 州省, rows are read by country only.
    const bool foreign = areaMap.Has("国家") && !areaMap.Has("州省");

    // Areas: every row checked, then one area per code (the greatest value of each column).
    checker.SetSection(AreaHeading());
    // row is the first row that carried the code and is the row the checker reports against. valid
    // turns false when any row of the code fails. The texts keep the lexicographically greatest
    // value seen, e.g. cities "A" then "B" keep "B".
    struct Group
    {
        int row = 0;
        bool valid = true;
        std::string province, cities, country;
    };
    std::map<std::string, Group> groups;
    // groups is sorted by key, so order is what keeps the codes in the order they first appear in
    // the sheet.
    std::vector<std::string> order;
    const MappedSheet areas(areaSheet, areaMap);
    for (int index = 0; index < areas.Rows(); ++index) {
        const int row = index + 1;
        const std::string code = areas.Cell(index, kCode);
        // Area rows without a code are skipped silently, unlike fee and supplementary rows, which
        // skip only fully empty rows.
        if (code.empty())
            continue;
        const std::string key = CodeKey(code);
        if (key.empty()) {
            checker.Add(FreightImportProblem::AreaCodeInvalid, row, code);
            continue;
        }
        auto [found, added] = groups.try_emplace(key);
        Group &group = found->second;
        if (added) {
            group.row = row;
            order.push_back(key);
        }
        if (foreign) {
            const std::string country = areas.Cell(index, "国家");
            if (country.empty()) {
                checker.Add(FreightImportProblem::CountryEmpty, row);
                group.valid = false;
            }
            group.country = std::max(group.country, country);
        } else {
            const std::string province = areas.Cell(index, "州省");
            // A province counts as missing when it is blank or when the tree finds no match for
            // it.
            if (province.empty() || book.Tree().TreeProvince(province).empty()) {
                checker.Add(FreightImportProblem::ProvinceMissing, row, province);
                group.valid = false;
            }
            group.province = std::max(group.province, province);
            group.cities = std::max(group.cities, areas.Cell(index, "市县"));
        }
    }
    std::map<std::string, int> areaOfCode;
    // Only groups whose every row was valid are registered; a negative index from the checker
    // leaves the code out of areaOfCode.
    for (const std::string &key : order) {
        const Group &group = groups[key];
        if (!group.valid)
            continue;
        const int index = foreign ? checker.ForeignArea(group.row, group.country)
                                  : checker.DomesticArea(group.row, group.province, group.cities);
        if (index >= 0)
            areaOfCode[key] = index;
    }
    // Resolves a fee or supplementary code to its area index, or -1. A bad number, or a code
    // absent from the area sheet, is reported here. A code that is in groups but has no registered
    // area returns -1 without a new message.
    const auto areaOf = [&](int at, const std::string &code) {
        const std::string key = CodeKey(code);
        if (key.empty()) {
            checker.Add(FreightImportProblem::AreaCodeInvalid, at, code);
            return -1;
        }
        const auto found = areaOfCode.find(key);
        if (found != areaOfCode.end())
            return found->second;
        if (groups.find(key) == groups.end())
            checker.Add(FreightImportProblem::AreaCodeUnknown, at, code);
        return -1; // an area refused above already said why
    };

    checker.SetSection(FeeHeading());
    const MappedSheet fees(feeSheet, feeMap);
    for (int index = 0; index < fees.Rows(); ++index) {
        // Rows blank in every cell are skipped; any other row is checked, and its unmapped fields
        // reach the checker as empty text.
        if (fees.Empty(index))
            continue;
        const int row = index + 1;
        const int area = areaOf(row, fees.Cell(index, kCode));
        FeeRowCells cells;
        cells.company = fees.Cell(index, "物流公司");
        cells.beginWeight = fees.Cell(index, "起始重量");
        cells.endWeight = fees.Cell(index, "结束重量");
        cells.weight1 = fees.Cell(index, "首重");
        cells.fee = fees.Cell(index, "首重邮资");
        cells.weight2 = fees.Cell(index, "续重");
        cells.fee2 = fees.Cell(index, "续重邮资");
        cells.beginTime = fees.Cell(index, "生效起始时间");
        cells.endTime = fees.Cell(index, "生效结束时间");
        // The row is checked even when area is -1, so its other problems are collected in the same
        // pass.
        checker.CheckFee(row, area, cells);
    }

    if (extraSheet) {
        checker.SetSection(ExtraHeading());
        const MappedSheet extras(*extraSheet, extraMap);
        for (int index = 0; index < extras.Rows(); ++index) {
            if (extras.Empty(index))
                continue;
            const int row = index + 1;
            const int area = areaOf(row, extras.Cell(index, kCode));
            ExtraRowCells cells;
            cells.company = extras.Cell(index, "物流公司");
            cells.beginWeight = extras.Cell(index, "起始重量");
            cells.endWeight = extras.Cell(index, "结束重量");
            cells.fee = extras.Cell(index, "邮资");
            cells.beginTime = extras.Cell(index, "生效起始时间");
            cells.endTime = extras.Cell(index, "生效结束时间");
            checker.CheckExtra(row, area, cells);
        }
    }

    FreightImportOutcome outcome;
    outcome.messages = checker.Messages();
    // Builds the refused report from errors only, adding a heading line whenever the section
    // changes; e.g. errors on fee rows 3 and 5 give the fee heading followed by one line per row.
    // Returning here means nothing is written.
    if (checker.HasErrors()) {
        std::string section;
        for (const FreightImportMessage &message : outcome.messages) {
            if (message.warning)
                continue;
            if (message.section != section) {
                section = message.section;
                outcome.report += (outcome.report.empty() ? "" : "\n") + section;
            }
            outcome.report += "\n" + message.text;
        }
        return outcome;
    }

    // Rows in failedFeeRows, areaIdFailedRows and failedExtraRows, in that order, each get the
    // WriteFailed text.
    outcome.written = FreightImportWriter::Write(Sql(), m_templateId, checker.Plan(), m_operator, FreightImportLogTexts());
    std::vector<int> failed = outcome.written.failedFeeRows;
    failed.insert(failed.end(), outcome.written.areaIdFailedRows.begin(), outcome.written.areaIdFailedRows.end());
    failed.insert(failed.end(), outcome.written.failedExtraRows.begin(), outcome.written.failedExtraRows.end());
    for (int failedRow : failed)
        outcome.failures.push_back(Text(FreightImportProblem::WriteFailed, failedRow, {}, {}));
    // The report opens with the written counts, then each message (only warnings can remain here)
    // and each failure, one per line.
    outcome.report = "导入成功物流资费：" + std::to_string(outcome.written.fees) +
                     "条，补充策略：" + std::to_string(outcome.written.extras) + "条！";
    for (const FreightImportMessage &message : outcome.messages)
        outcome.report += "\n" + message.text;
    for (const std::string &failure : outcome.failures)
        outcome.report += "\n" + failure;
    return outcome;
}

} // namespace orva
