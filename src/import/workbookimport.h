#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// One line of a sheet as an import reads it: cells by column heading.
class TImportLine
{
public:
    TImportLine(int excelRow, std::vector<std::string> cells, const std::map<std::string, int> &columns);

    int ExcelRow() const { return m_excelRow; } // as the spreadsheet shows it (the headings are row 1)
    // The trimmed cell under the heading; "" when the sheet has no such column or the cell is empty.
    std::string Cell(const std::string &heading) const;
    bool Has(const std::string &heading) const { return !Cell(heading).empty(); }
    const std::vector<std::string> &Cells() const { return m_cells; }

private:
    int m_excelRow;
    std::vector<std::string> m_cells;
    const std::map<std::string, int> *m_columns;
};

// What the check of one line decided: a problem (the line is refused) or the statements that
// write it ("" for an import that sends its lines elsewhere).
struct TImportVerdict
{
    std::string problem;
    std::string sql;
    static TImportVerdict Refused(std::string problem) { return {std::move(problem), {}}; }
    static TImportVerdict Accepted(std::string sql = {}) { return {{}, std::move(sql)}; }
};

struct TImportPreviewLine
{
    int excelRow = 0;
    std::vector<std::string> cells; // in the order of the import's headings
    std::string problem;            // "" when accepted
    std::string sql;
    bool Accepted() const { return problem.empty(); }
    // "excel中第[<row>]行<problem>"
    std::string ReportLine() const;
};

// A refusal the writer reports for one accepted line (a line the service could not update).
struct TImportFailure
{
    int excelRow = 0;
    std::string problem;
};

// One import: the columns it reads by heading and how a line is checked and written. A heading
// ending in "*" must be present in the sheet. Columns not named here are never read, whatever
// the sheet holds.
struct TImportSpec
{
    std::vector<std::string> headings;
    // Checks one line; called in sheet order, so a check may remember earlier lines (duplicates).
    std::function<TImportVerdict(const TImportLine &)> check;
    // Writes the accepted lines and returns the refusals of lines it could not write. Unset: the
    // lines' statements run as one batch, so that a failing statement writes nothing at all.
    std::function<std::vector<TImportFailure>(const std::vector<TImportPreviewLine> &accepted)> write;

    static std::string HeadingName(const std::string &heading); // without the trailing "*"
};

// The import engine: every line checked (and kept for the preview with its verdict), then the
// accepted lines written together and one report made of "导入成功<n>条。" and a line per refusal.
class TWorkbookImport
{
public:
    // Reads and checks the sheet. Raises OrvaError "excel中缺少[<heading>]列！" when a required
    // column is missing. Empty lines are skipped.
    static std::vector<TImportPreviewLine> Check(const Dataset &sheet, const TImportSpec &spec);
    // Writes the accepted lines; returns the report. The lines refused by the writer are marked.
    static std::string Write(std::vector<TImportPreviewLine> &lines, const TImportSpec &spec, int *written = nullptr);
    static std::string Report(const std::vector<TImportPreviewLine> &lines, int written);
};

} // namespace orva
