/*
 * Loads, once per import, everything the checks of one freight template compare a sheet against,
 * and answers lookups from it. Load reads the address tree, then the company list, the template's
 * areas, and the fee and supplementary rules joined to those areas. Each is one query through the
 * FreightSql callbacks, and the results fill ordered maps. The lookups answer from those maps
 * only: an id of 0 or an empty rule list means nothing is stored. StoredPeriod turns the begintime
 * and endtime columns into the optional period the rules carry, so stored periods can be compared
 * with periods read from a sheet.
 */
#include "freight/freightimportbook.h"

#include "freight/citylist.h"
#include "freight/freightimportsql.h"
#include "freight/freightimportvalues.h"
#include "orva/dataset.h"

#include <algorithm>

namespace orva {

namespace {

// Fees returns this by reference for a key with no rules, so callers can loop over the result
// without testing for absence, and the reference stays valid.
const std::vector<ImportStoredFee> kNoFees;
const std::vector<ImportStoredExtra> kNoExtras;

// Shared by the fee and supplementary loops, which both select begintime and endtime from the
// current row.
OptionalFeePeriod PeriodOf(const Dataset &rows)
{
    return StoredPeriod(rows.FieldByName("begintime").AsString(), rows.FieldByName("endtime").AsString(),
                        rows.FieldByName("begintime").IsNull(), rows.FieldByName("endtime").IsNull());
}

} // namespace

OptionalFeePeriod StoredPeriod(const std::string &begin, const std::string &end, bool beginNull, bool endNull)
{
    // One NULL end means no period at all, not half a period.
    if (beginNull || endNull)
        return std::nullopt;
    // Each end is normalised to the form DateTime produces, so a stored period compares equal to
    // the same period read from a sheet.
    FeePeriod period{FreightImportValues::DateTime(begin), FreightImportValues::DateTime(end)};
    // Text that DateTime cannot read is kept as stored, so the rule still has a period instead of
    // losing it.
    if (period.begin.empty())
        period.begin = begin;
    if (period.end.empty())
        period.end = end;
    return period;
}

FreightImportBook FreightImportBook::Load(const FreightSql &sql, long long templateId)
{
    FreightImportBook book;
    book.m_templateId = templateId;
    book.m_tree = AddressTree::Load(sql);
    // The id is a number converted by to_string, so splicing it into the queries below adds only
    // digits and an optional sign.
    const std::string tmpl = std::to_string(templateId);

    Dataset companies = sql.read("select LogisticID,Name from G_Cfg_LogisticList order by LogisticID");
    // emplace does not replace an existing key, so with ids ascending, a name shared by two
    // companies resolves to the lower LogisticID.
    for (companies.First(); !companies.Eof(); companies.Next())
        book.m_companies.emplace(companies.FieldByName("Name").AsString(), companies.FieldByName("LogisticID").AsInteger());

    // Ascending ids: the newest area of a place is the one kept last.
    Dataset areas = sql.read("SELECT AreaID,Province,byName,Country FROM G_Cfg_LogisticFeeArea WHERE LogFTmplID=" + tmpl +
                             " ORDER BY AreaID");
    for (areas.First(); !areas.Eof(); areas.Next()) {
        const long long id = areas.FieldByName("AreaID").AsInteger();
        const std::string country = areas.FieldByName("Country").AsString();
        // A row with a country is a foreign area keyed by that country alone; its province and
        // cities are ignored.
        if (!country.empty()) {
            book.m_foreignAreas[country] = id;
        } else {
            // Older rows may spell the province without "省" or list cities with "，".
            const std::string province = areas.FieldByName("Province").AsString();
            // The key uses the tree's spelling when the tree knows the province, which is the
            // spelling the checker resolves to; otherwise it uses the stored text.
            const std::string treeProvince = book.m_tree.TreeProvince(province);
            book.m_domesticAreas[{treeProvince.empty() ? province : treeProvince,
                                  CityList::Normalise(areas.FieldByName("byName").AsString())}] = id;
        }
    }

    Dataset fees = sql.read("SELECT b.RecID,b.LogisticID,b.AreaID,b.BeginWeight,b.EndWeight,b.begintime,b.endtime "
                            "FROM G_Cfg_LogisticFeeArea a Join G_Cfg_LogisticFee b on a.AreaID = b.AreaID "
                            "WHERE a.LogFTmplID = " + tmpl + " ORDER BY b.RecID");
    // Rows arrive in RecID order, so each area-and-company list keeps that order.
    for (fees.First(); !fees.Eof(); fees.Next()) {
        ImportStoredFee rule;
        rule.recId = fees.FieldByName("RecID").AsInteger();
        rule.beginWeight = fees.FieldByName("BeginWeight").AsFloat();
        rule.endWeight = fees.FieldByName("EndWeight").AsFloat();
        rule.period = PeriodOf(fees);
        // operator[] creates the list on the first rule of a pair.
        book.m_fees[{fees.FieldByName("AreaID").AsInteger(), fees.FieldByName("LogisticID").AsInteger()}].push_back(rule);
    }

    Dataset extras = sql.read("SELECT b.RecID,b.LogisticID,b.AreaID,b.Weight1,b.Weight2,b.Fee,b.begintime,b.endtime "
                              "FROM G_Cfg_LogisticFeeArea a Join G_Cfg_LogisticFeeExtra b on a.AreaID = b.AreaID "
                              "WHERE a.LogFTmplID = " + tmpl + " ORDER BY b.RecID");
    for (extras.First(); !extras.Eof(); extras.Next()) {
        ImportStoredExtra rule;
        rule.recId = extras.FieldByName("RecID").AsInteger();
        rule.weight1 = extras.FieldByName("Weight1").AsFloat();
        rule.weight2 = extras.FieldByName("Weight2").AsFloat();
        rule.fee = extras.FieldByName("Fee").AsFloat();
        rule.period = PeriodOf(extras);
        book.m_extras[{extras.FieldByName("AreaID").AsInteger(), extras.FieldByName("LogisticID").AsInteger()}].push_back(rule);
    }
    return book;
}

long long FreightImportBook::CompanyId(const std::string &name) const
{
    const auto found = m_companies.find(name);
    return found == m_companies.end() ? 0 : found->second;
}

long long FreightImportBook::DomesticArea(const std::string &province, const std::string &byName) const
{
    // The caller must pass the tree spelling and the city list in the form Load stored, or the
    // lookup misses and the area is planned as new.
    const auto found = m_domesticAreas.find({province, byName});
    return found == m_domesticAreas.end() ? 0 : found->second;
}

long long FreightImportBook::ForeignArea(const std::string &country) const
{
    const auto found = m_foreignAreas.find(country);
    return found == m_foreignAreas.end() ? 0 : found->second;
}

const std::vector<ImportStoredFee> &FreightImportBook::Fees(long long areaId, long long logisticId) const
{
    const auto found = m_fees.find({areaId, logisticId});
    return found == m_fees.end() ? kNoFees : found->second;
}

const std::vector<ImportStoredExtra> &FreightImportBook::Extras(long long areaId, long long logisticId) const
{
    const auto found = m_extras.find({areaId, logisticId});
    return found == m_extras.end() ? kNoExtras : found->second;
}

} // namespace orva
