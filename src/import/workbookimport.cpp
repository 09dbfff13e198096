/*
 * Checks and writes the lines of one import sheet. Check matches each heading of the spec to a
 * sheet column by trimmed name. It turns every row that is not blank into trimmed cells in heading
 * order and passes each one to the spec's check as a TImportLine, keeping the verdicts as preview
 * lines. Write sends the accepted lines to the spec's writer, or runs their statements as one
 * batch. It then marks the lines the writer refused and builds the report through Report.
 */
#include "import/workbookimport.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <algorithm>

namespace orva {

namespace {

// Only spaces, tabs, CR and LF are trimmed; an all-blank text gives "".
std::string Trim(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

TImportLine::TImportLine(int excelRow, std::vector<std::string> cells, const std::map<std::string, int> &columns)
    : m_excelRow(excelRow), m_cells(std::move(cells)), m_columns(&columns)
{
}

std::string TImportLine::Cell(const std::string &heading) const
{
    // The map is keyed by the name without "*" and holds positions among the headings, which are
    // indexes into m_cells. An unknown name or an index out of range reads as "".
    const auto found = m_columns->find(TImportSpec::HeadingName(heading));
    if (found == m_columns->end() || found->second < 0 || found->second >= static_cast<int>(m_cells.size()))
        return std::string();
    return m_cells[static_cast<std::size_t>(found->second)];
}

std::string TImportPreviewLine::ReportLine() const
{
    return "excel中第[" + std::to_string(excelRow) + "]行" + problem;
}

std::string TImportSpec::HeadingName(const std::string &heading)
{
    // Only one trailing '*' is removed: "编号*" becomes "编号".
    return !heading.empty() && heading.back() == '*' ? heading.substr(0, heading.size() - 1) : heading;
}

std::vector<TImportPreviewLine> TWorkbookImport::Check(const Dataset &sheet, const TImportSpec &spec)
{
    // The import's columns found by heading; a line's cells follow the order of its headings.
    std::map<std::string, int> columns;
    std::vector<int> fields;
    for (std::size_t i = 0; i < spec.headings.size(); ++i) {
        const std::string name = TImportSpec::HeadingName(spec.headings[i]);
        int field = -1;
        // When two sheet columns trim to the same name, the later one is used.
        for (int f = 0; f < sheet.FieldCount(); ++f)
            if (Trim(sheet.ColumnAt(f).name) == name)
                field = f;
        // The names differ only when the heading ended in '*'. A missing optional column keeps
        // field -1 and reads as "" on every line.
        if (field < 0 && name != spec.headings[i])
            throw OrvaError("excel中缺少[" + name + "]列！");
        // The map records the heading's position, not the sheet column: TImportLine indexes its
        // own cells, which follow heading order.
        columns[name] = static_cast<int>(i);
        fields.push_back(field);
    }
    std::vector<TImportPreviewLine> lines;
    for (int row = 0; row < sheet.PhysicalRowCount(); ++row) {
        const Dataset::Row &values = sheet.PhysicalRow(row);
        std::vector<std::string> cells;
        bool empty = true;
        for (int field : fields) {
            // A null cell and an absent column both give "".
            std::string cell = field >= 0 && values[static_cast<std::size_t>(field)] ? Trim(*values[static_cast<std::size_t>(field)])
                                                                                     : std::string();
            empty = empty && cell.empty();
            cells.push_back(std::move(cell));
        }
        // A row is blank when every read column is empty. It is skipped but still counts toward
        // the row numbers of later lines.
        if (empty)
            continue;
        TImportPreviewLine line;
        // Physical row 0, the first record under the heading row, is reported as row 2.
        line.excelRow = row + 2;
        line.cells = cells;
        // The TImportLine points at the local columns map, so it is only valid during this call.
        const TImportVerdict verdict = spec.check(TImportLine(line.excelRow, std::move(cells), columns));
        line.problem = verdict.problem;
        line.sql = verdict.sql;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string TWorkbookImport::Write(std::vector<TImportPreviewLine> &lines, const TImportSpec &spec, int *written)
{
    std::vector<TImportPreviewLine> accepted;
    // The writer receives copies. The marks below are made on the caller's lines.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(accepted),
                 [](const TImportPreviewLine &line) { return line.Accepted(); });
    std::vector<TImportFailure> failures;
    if (!accepted.empty()) {
        if (spec.write) {
            failures = spec.write(accepted);
        } else {
            std::string batch;
            for (const TImportPreviewLine &line : accepted)
                batch += line.sql;
            // The statements are joined in sheet order and run once. Lines with no sql add
            // nothing, and if ExecSQL throws, nothing is marked and no report is made.
            if (!batch.empty())
                ExecSQL(batch);
        }
    }
    // Refusals are matched by excelRow and applied only to lines still accepted. A refusal with an
    // empty problem leaves its line accepted.
    for (const TImportFailure &failure : failures)
        for (TImportPreviewLine &line : lines)
            if (line.excelRow == failure.excelRow && line.Accepted())
                line.problem = failure.problem;
    // The count is taken after the writer's refusals are marked, so it is the number of lines
    // actually written.
    const int count = static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                                     [](const TImportPreviewLine &line) { return line.Accepted(); }));
    if (written)
        *written = count;
    return Report(lines, count);
}

std::string TWorkbookImport::Report(const std::vector<TImportPreviewLine> &lines, int written)
{
    // The count comes first, then a CRLF-separated line for each refusal, whether it came from the
    // check or from the writer, in sheet order.
    std::string report = "导入成功" + std::to_string(written) + "条。";
    for (const TImportPreviewLine &line : lines)
        if (!line.Accepted())
            report += "\r\n" + line.ReportLine();
    return report;
}

} // namespace orva
