/*
 * Checks the rows of a freight import sheet against a FreightImportBook and builds a
 * FreightImportPlan of what to write. A caller first resolves each row's area through DomesticArea
 * or ForeignArea, which give an index into the plan's areas or -1. It then passes that index with
 * the row's cells to CheckFee or CheckExtra. Those test every cell and report each problem through
 * Add or Warn, which format the text with the injected texts function and tag it with the current
 * section; only Add counts as an error. A row with no new error and a valid area is then tested
 * for overlap with stored rules and with rows already accepted, and only then appended to the
 * plan.
 */
#include "freight/freightimportchecker.h"

#include "freight/citylist.h"
#include "freight/feeruleoverlap.h"
#include "freight/freightimportvalues.h"

namespace orva {

std::string FreightRangeText(double value)
{
    return FeeRuleOverlap::SqlNumber(value);
}

void FreightImportChecker::Add(FreightImportProblem problem, int row, const std::string &a, const std::string &b)
{
    // false marks an error; m_errors is what HasErrors and the per-row checks read.
    m_messages.push_back({m_section, m_texts(problem, row, a, b), false});
    ++m_errors;
}

void FreightImportChecker::Warn(FreightImportProblem problem, int row, const std::string &a, const std::string &b)
{
    // Warnings are listed but leave m_errors alone, so they never stop a row or the import.
    m_messages.push_back({m_section, m_texts(problem, row, a, b), true});
}

int FreightImportChecker::DomesticArea(int row, const std::string &province, const std::string &cities)
{
    // An empty province skips the tree and is refused like an unknown one, with empty text in the
    // message.
    const std::string treeProvince = province.empty() ? std::string() : m_book.Tree().TreeProvince(province);
    if (treeProvince.empty()) {
        Add(FreightImportProblem::ProvinceMissing, row, province);
        return -1;
    }
    // A city the tree knows takes the tree's full name ("杭州" → "杭州市"); one it does not know is
    // kept as written, with a warning, to be corrected on the screen later.
    std::vector<std::string> names = CityList::Split(cities);
    for (std::string &name : names) {
        // The check works on a copy; name takes the copy's value only when the answer is "1", so
        // an unknown city stays exactly as the sheet wrote it.
        std::string city = name;
        if (m_book.Tree().CheckAreaCity(treeProvince, city) == "1")
            name = city;
        else
            Warn(FreightImportProblem::CityNotInProvince, row, name, treeProvince);
    }
    // Joining after the corrections lets rows that spell the same cities differently reach the
    // same plan area and the same stored area.
    const std::string byName = CityList::Join(names);
    // Plan.Area returns the existing index for a repeated province and city list; the book's id,
    // or 0 for a new area, counts only on the first call.
    return m_plan.Area(treeProvince, byName, std::string(), m_book.DomesticArea(treeProvince, byName));
}

int FreightImportChecker::ForeignArea(int row, const std::string &country)
{
    if (country.empty()) {
        Add(FreightImportProblem::CountryEmpty, row);
        return -1;
    }
    // Foreign areas keep province and city list empty, so their plan key holds only the country.
    return m_plan.Area(std::string(), std::string(), country, m_book.ForeignArea(country));
}

long long FreightImportChecker::Company(int row, const std::string &name)
{
    const long long id = m_book.CompanyId(name);
    // A missing company leaves logisticId at 0, but the recorded error keeps such a row out of the
    // plan.
    if (id == 0)
        Add(FreightImportProblem::CompanyMissing, row, name);
    return id;
}

bool FreightImportChecker::Period(int row, const std::string &begin, const std::string &end, OptionalFeePeriod &period)
{
    // ReadPeriod resets period first, so any refused period leaves the row without one; Valid and
    // None both pass.
    switch (FreightImportValues::ReadPeriod(begin, end, period)) {
    case FreightImportValues::Period::Half:
        Add(FreightImportProblem::PeriodHalf, row);
        return false;
    case FreightImportValues::Period::BadDate:
        Add(FreightImportProblem::PeriodBadDate, row);
        return false;
    case FreightImportValues::Period::NotAfter:
        Add(FreightImportProblem::PeriodNotAfter, row);
        return false;
    default:
        return true;
    }
}

void FreightImportChecker::CheckFee(int row, int area, const FeeRowCells &cells)
{
    // Every cell is tested before deciding, so one pass lists all the row's problems; comparing
    // the error count afterwards tells whether this row added any.
    const int before = m_errors;
    PlannedFee fee;
    fee.row = row;
    fee.area = area;
    fee.logisticId = Company(row, cells.company);
    // Range ends must be whole numbers, while weight and fee amounts may be fractional but not
    // negative.
    const bool begin = FreightImportValues::WholeGrams(cells.beginWeight, fee.beginWeight);
    if (!begin)
        Add(FreightImportProblem::BeginInvalid, row, cells.beginWeight);
    const bool end = FreightImportValues::WholeGrams(cells.endWeight, fee.endWeight);
    if (!end)
        Add(FreightImportProblem::EndInvalid, row, cells.endWeight);
    if (!FreightImportValues::Amount(cells.weight1, fee.weight1))
        Add(FreightImportProblem::Weight1Invalid, row, cells.weight1);
    if (!FreightImportValues::Amount(cells.fee, fee.fee))
        Add(FreightImportProblem::Fee1Invalid, row, cells.fee);
    if (!FreightImportValues::Amount(cells.weight2, fee.weight2))
        Add(FreightImportProblem::Weight2Invalid, row, cells.weight2);
    if (!FreightImportValues::Amount(cells.fee2, fee.fee2))
        Add(FreightImportProblem::Fee2Invalid, row, cells.fee2);
    // Tested only when both ends parsed; equal ends are refused too, e.g. 500 to 500.
    if (begin && end && fee.beginWeight >= fee.endWeight)
        Add(FreightImportProblem::BeginAfterEnd, row);
    // The result is not needed here: a refused period has already raised the error count tested
    // next.
    Period(row, cells.beginTime, cells.endTime, fee.period);
    // A row whose area was refused (-1) has its values checked but is never planned.
    if (m_errors != before || area < 0)
        return;

    const FeeRuleSpan span{static_cast<double>(fee.beginWeight), static_cast<double>(fee.endWeight), fee.period};
    const PlannedArea &planned = m_plan.areas[static_cast<std::size_t>(area)];
    // A new area has no stored rules, so only the sheet's own rows can clash with it.
    if (!planned.isNew) {
        for (const ImportStoredFee &stored : m_book.Fees(planned.areaId, fee.logisticId)) {
            // An identical range and period makes the row an update of that stored rule; the loop
            // goes on, so a clash with another stored rule still refuses the row.
            if (stored.beginWeight == span.beginWeight && stored.endWeight == span.endWeight &&
                stored.period == span.period) {
                fee.updateRecId = stored.recId;
                continue;
            }
            if (FeeRuleOverlap::Clash(span, {stored.beginWeight, stored.endWeight, stored.period})) {
                // Only the first clash is reported, with its range in the message, and the row is
                // dropped.
                Add(span.period ? FreightImportProblem::OverlapInPeriod : FreightImportProblem::Overlap, row,
                    FreightRangeText(stored.beginWeight), FreightRangeText(stored.endWeight));
                return;
            }
        }
    }
    // Keyed by plan area index and company, so only rows of the same area and company are compared
    // with each other.
    std::vector<std::size_t> &earlier = m_sheetFees[{area, fee.logisticId}];
    for (std::size_t index : earlier) {
        const PlannedFee &other = m_plan.fees[index];
        if (FeeRuleOverlap::Clash(span, {static_cast<double>(other.beginWeight), static_cast<double>(other.endWeight),
                                         other.period})) {
            Add(span.period ? FreightImportProblem::OverlapInPeriod : FreightImportProblem::Overlap, row,
                FreightRangeText(static_cast<double>(other.beginWeight)),
                FreightRangeText(static_cast<double>(other.endWeight)));
            return;
        }
    }
    // The index is the size before push_back, which is the position the fee is about to take.
    earlier.push_back(m_plan.fees.size());
    m_plan.fees.push_back(fee);
}

void FreightImportChecker::CheckExtra(int row, int area, const ExtraRowCells &cells)
{
    // Follows CheckFee's steps, but the range ends may be fractional, and an exact duplicate is
    // skipped instead of planned as an update.
    const int before = m_errors;
    PlannedExtra extra;
    extra.row = row;
    extra.area = area;
    extra.logisticId = Company(row, cells.company);
    const bool begin = FreightImportValues::Amount(cells.beginWeight, extra.weight1);
    if (!begin)
        Add(FreightImportProblem::BeginInvalid, row, cells.beginWeight);
    const bool end = FreightImportValues::Amount(cells.endWeight, extra.weight2);
    if (!end)
        Add(FreightImportProblem::EndInvalid, row, cells.endWeight);
    if (!FreightImportValues::Amount(cells.fee, extra.fee))
        Add(FreightImportProblem::ExtraFeeInvalid, row, cells.fee);
    if (begin && end && extra.weight1 >= extra.weight2)
        Add(FreightImportProblem::BeginAfterEnd, row);
    Period(row, cells.beginTime, cells.endTime, extra.period);
    if (m_errors != before || area < 0)
        return;

    const FeeRuleSpan span{extra.weight1, extra.weight2, extra.period};
    const PlannedArea &planned = m_plan.areas[static_cast<std::size_t>(area)];
    if (!planned.isNew) {
        for (const ImportStoredExtra &stored : m_book.Extras(planned.areaId, extra.logisticId)) {
            // Fees are compared by their printed text rather than as doubles; a match skips the
            // row without a message and counts it in m_skippedExtras.
            if (stored.weight1 == extra.weight1 && stored.weight2 == extra.weight2 && stored.period == extra.period &&
                FreightRangeText(stored.fee) == FreightRangeText(extra.fee)) {
                ++m_skippedExtras;
                return;
            }
            if (FeeRuleOverlap::Clash(span, {stored.weight1, stored.weight2, stored.period})) {
                Add(span.period ? FreightImportProblem::OverlapInPeriod : FreightImportProblem::Overlap, row,
                    FreightRangeText(stored.weight1), FreightRangeText(stored.weight2));
                return;
            }
        }
    }
    std::vector<std::size_t> &earlier = m_sheetExtras[{area, extra.logisticId}];
    for (std::size_t index : earlier) {
        const PlannedExtra &other = m_plan.extras[index];
        // A duplicate of an earlier sheet row is skipped the same way, so repeated rows do not
        // clash with each other.
        if (other.weight1 == extra.weight1 && other.weight2 == extra.weight2 && other.period == extra.period &&
            FreightRangeText(other.fee) == FreightRangeText(extra.fee)) {
            ++m_skippedExtras;
            return;
        }
        if (FeeRuleOverlap::Clash(span, {other.weight1, other.weight2, other.period})) {
            Add(span.period ? FreightImportProblem::OverlapInPeriod : FreightImportProblem::Overlap, row,
                FreightRangeText(other.weight1), FreightRangeText(other.weight2));
            return;
        }
    }
    // Same index rule as for fees.
    earlier.push_back(m_plan.extras.size());
    m_plan.extras.push_back(extra);
}

} // namespace orva
