#pragma once

#include "orva/dataset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orva::workbook {

// The most cell text one sheet may yield, counted as its cells are produced. It bounds memory by
// what a workbook expands to, whatever its packed size: one long shared string referenced by
// thousands of cells is counted once per cell. Reading a sheet that reaches it peaks near
// 200 MB, well inside a desktop's memory; an import sheet of 100,000 rows × 30 columns of
// 20-byte texts is 60 MB.
inline constexpr std::uint64_t kSheetTextBudgetBytes = 192ull << 20;
// The most characters one cell may hold (the spreadsheet programs' own maximum).
inline constexpr std::uint32_t kMaxCellCharacters = 32767;

// Bounds on the work one workbook may cost. A file beyond them is refused with a message instead
// of filling the memory or the disk: a small archive that inflates to gigabytes, a sheet that
// claims a million columns, a short string repeated into gigabytes, an XML part that declares
// entities. What a sheet produces is what is judged; how well it compresses is not, since an
// honest sheet of repeated values compresses as well as a bomb.
struct Limits
{
    std::uint64_t maxFileBytes = 512ull << 20;       // the workbook file itself
    std::uint64_t maxEntryBytes = 1ull << 30;        // one inflated part of an .xlsx
    std::uint64_t maxTotalBytes = 2ull << 30;        // all inflated parts read for one sheet
    std::uint64_t maxCells = 10'000'000;             // rows × columns of one sheet table
    std::uint64_t maxSheetTextBytes = kSheetTextBudgetBytes;
    std::uint32_t maxCellCharacters = kMaxCellCharacters;
};

// The kinds of workbook file this reader understands.
enum class Format { Xls, Xlsx, Csv };

// A workbook opened for reading, exposing each sheet the way the spreadsheet database providers
// did: a table named after the sheet followed by "$" ("货架$"), the first row of the used range
// as column names, every cell as text (numbers as stored, at most 15 significant digits, dates
// as "yyyy-mm-dd[ hh:nn:ss]"), formula cells as their last computed result, empty cells as
// nulls. A merged range keeps its value in its top-left cell only.
//
// Every failure raises OrvaError with a reason a person can act on.
class Workbook
{
public:
    // Opens the file and reads its sheet list. A .csv file (by extension) is one sheet named
    // after the file; anything else is tried as an .xls (BIFF8) workbook and then as an .xlsx
    // workbook, so that a file whose extension does not match its content still opens.
    static Workbook Open(const std::string &path, const Limits &limits = {});

    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    ~Workbook();

    const std::string &Path() const;
    Format FileFormat() const;
    // The sheet tables in workbook order, each ending in "$".
    const std::vector<std::string> &SheetTables() const;
    // One sheet as a table; the name may be given with or without the trailing "$".
    Dataset ReadSheet(const std::string &table) const;
    // Answers "select * from [<sheet>$]" (case and spacing free); other statements raise.
    Dataset Query(const std::string &sql) const;

    class Reader;

private:
    explicit Workbook(std::unique_ptr<Reader> reader);
    std::unique_ptr<Reader> m_reader;
};

// The sheet table name of a query "select * from [X$]", or "" when the text is not such a query.
std::string SheetOfQuery(const std::string &sql);

} // namespace orva::workbook
