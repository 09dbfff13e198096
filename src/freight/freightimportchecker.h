#pragma once

#include "freight/freightimportbook.h"
#include "freight/freightimportplan.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orva {

// What a row of a freight import can be told.
enum class FreightImportProblem {
    AreaCodeInvalid,  // a: the code
    AreaCodeUnknown,  // a: the code
    CountryEmpty,
    ProvinceMissing,  // a: the province
    CityNotInProvince, // a: the city, b: the province (a warning)
    CompanyMissing,   // a: the name
    BeginInvalid,     // a: the value
    EndInvalid,
    Weight1Invalid,
    Fee1Invalid,
    Weight2Invalid,
    Fee2Invalid,
    ExtraFeeInvalid,
    BeginAfterEnd,
    PeriodHalf,
    PeriodBadDate,
    PeriodNotAfter,
    Overlap,          // a~b the clashing range
    OverlapInPeriod,
    WriteFailed,
    AreaIdFailed,
};

// The text of a problem for a row (numbered from the first data row) and up to two values.
using FreightImportTexts = std::function<std::string(FreightImportProblem, int row, const std::string &a,
                                                     const std::string &b)>;

struct FreightImportMessage
{
    std::string section; // the sheet's heading in the combined import; "" otherwise
    std::string text;
    bool warning = false;
};

// The cells of a fee row as read.
struct FeeRowCells
{
    std::string company, beginWeight, endWeight, weight1, fee, weight2, fee2, beginTime, endTime;
};

// The cells of a supplementary row.
struct ExtraRowCells
{
    std::string company, beginWeight, endWeight, fee, beginTime, endTime;
};

// The whole-sheet checks shared by the three imports: areas resolved against the tree and the
// template, every value of a row tested with every problem listed, and the overlap of each rule
// with the stored rules of its area and company and with the earlier rows of the sheet, judged by
// the one overlap predicate. A row with a stored rule's area, company, range and period is that
// rule's update, not an overlap; a supplementary row identical to a stored or earlier one is
// skipped. Accepted rows go into the plan.
class FreightImportChecker
{
public:
    FreightImportChecker(const FreightImportBook &book, FreightImportTexts texts)
        : m_book(book), m_texts(std::move(texts))
    {
    }

    void SetSection(const std::string &section) { m_section = section; }

    // An area of a province and its cities ("," or "，" between them); -1 when refused.
    int DomesticArea(int row, const std::string &province, const std::string &cities);
    int ForeignArea(int row, const std::string &country);

    void CheckFee(int row, int area, const FeeRowCells &cells);
    void CheckExtra(int row, int area, const ExtraRowCells &cells);

    void Add(FreightImportProblem problem, int row, const std::string &a = {}, const std::string &b = {});
    void Warn(FreightImportProblem problem, int row, const std::string &a = {}, const std::string &b = {});

    FreightImportPlan &Plan() { return m_plan; }
    const std::vector<FreightImportMessage> &Messages() const { return m_messages; }
    bool HasErrors() const { return m_errors > 0; }
    int SkippedExtras() const { return m_skippedExtras; }

private:
    bool Period(int row, const std::string &begin, const std::string &end, OptionalFeePeriod &period);
    long long Company(int row, const std::string &name);

    const FreightImportBook &m_book;
    FreightImportTexts m_texts;
    FreightImportPlan m_plan;
    std::string m_section;
    std::vector<FreightImportMessage> m_messages;
    int m_errors = 0;
    int m_skippedExtras = 0;
    // The accepted rows so far by (area index, company): indexes into the plan.
    std::map<std::pair<int, long long>, std::vector<std::size_t>> m_sheetFees;
    std::map<std::pair<int, long long>, std::vector<std::size_t>> m_sheetExtras;
};

// The range text of an overlap message: whole numbers without decimals.
std::string FreightRangeText(double value);

} // namespace orva
