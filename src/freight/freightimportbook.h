#pragma once

#include "freight/addresscheck.h"
#include "freight/feeperiod.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orva {

struct FreightSql;

// A stored fee rule as the imports compare and update it.
struct ImportStoredFee
{
    long long recId = 0;
    double beginWeight = 0;
    double endWeight = 0;
    OptionalFeePeriod period;
};

// A stored supplementary rule.
struct ImportStoredExtra
{
    long long recId = 0;
    double weight1 = 0;
    double weight2 = 0;
    double fee = 0;
    OptionalFeePeriod period;
};

// What an import of one template reads before it checks a row, each read once: the area tree,
// the companies, the template's areas and its stored fee and supplementary rules by area and
// company.
class FreightImportBook
{
public:
    using RuleKey = std::pair<long long, long long>; // AreaID, LogisticID

    static FreightImportBook Load(const FreightSql &sql, long long templateId);

    long long TemplateId() const { return m_templateId; }
    const AddressTree &Tree() const { return m_tree; }
    // The company's id by its exact name; 0 when there is none.
    long long CompanyId(const std::string &name) const;
    // The newest area of the template with that province and city list (or that country); 0 when
    // there is none.
    long long DomesticArea(const std::string &province, const std::string &byName) const;
    long long ForeignArea(const std::string &country) const;
    const std::vector<ImportStoredFee> &Fees(long long areaId, long long logisticId) const;
    const std::vector<ImportStoredExtra> &Extras(long long areaId, long long logisticId) const;

    // For tests and benchmarks that build a book by hand.
    AddressTree &MutableTree() { return m_tree; }

private:
    long long m_templateId = 0;
    AddressTree m_tree;
    std::map<std::string, long long> m_companies;
    std::map<std::pair<std::string, std::string>, long long> m_domesticAreas;
    std::map<std::string, long long> m_foreignAreas;
    std::map<RuleKey, std::vector<ImportStoredFee>> m_fees;
    std::map<RuleKey, std::vector<ImportStoredExtra>> m_extras;
};

// A period read from the database: both ends, or none when either is NULL.
OptionalFeePeriod StoredPeriod(const std::string &begin, const std::string &end, bool beginNull, bool endNull);

} // namespace orva
