#pragma once

#include "freight/feeruleinput.h"
#include "freight/freightproblem.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

// One destination of a template: a province with its cities ("" = every city) or a country.
struct FeeArea {
    long long areaId = 0; // 0 for a new area
    long long templateId = 0;
    std::string province;
    std::string cities;   // stored with ","
    std::string country;

    bool IsForeign() const { return !country.empty() || province.empty(); }
};

// What the domestic area checks found before the duplicate test: the typed names that are no
// place of the province, and the question that lets the operator keep them.
struct FeeAreaCityDoubt {
    std::string failingNames; // joined by ","
    std::string question;
};

// A province of the batch add with the places ticked under it (none = the whole province).
struct FeeAreaPlaces_Batch {
    std::string province;
    std::vector<std::string> cities;
};

// The fee and/or supplementary rule the batch add writes into every new area.
struct FeeAreaBatch {
    long long templateId = 0;
    bool foreign = false;
    std::vector<FeeAreaPlaces_Batch> places; // domestic
    std::vector<std::string> countries;      // foreign
    long long logisticId = 0;
    std::optional<FeeRuleValues> fee;
    std::optional<FeeExtraValues> extra;
};

class FeeAreaStore final
{
public:
    static std::optional<FeeArea> Read(long long areaId);
    // "<province>(<cities>)" or the country: how messages name an area.
    static std::string Caption(const FeeArea &area);

    // Domestic save, first part: empty province, then the province normalisation (the province
    // may be replaced by its canonical spelling and the city list is stored with ","). A
    // returned doubt is asked as a Yes/No question before the duplicate test.
    static std::optional<FreightProblem> CheckProvince(FeeArea &area);
    static std::optional<FeeAreaCityDoubt> DoubtfulCities(const FeeArea &area, const std::string &typedCities);
    // Domestic save, duplicate test: another area of the template with the same province and no
    // city list when this one has none, or sharing one of its cities (the edited area aside).
    static std::optional<FreightProblem> CheckDuplicate(const FeeArea &area);
    // Foreign save: empty country, country already in the template (the edited area aside).
    static std::optional<FreightProblem> CheckForeign(const FeeArea &area);

    // Inserts (new id from CreateIDByName) or updates the area, with its log line on update, in
    // one batch; returns the area id.
    static long long Save(const FeeArea &area);
    // Deletes the area with its fee and supplementary rules and a template log line in one batch.
    static void Delete(long long areaId);

    // Batch add: the place checks, then one batch with the new areas, their log lines, the fee
    // and/or supplementary rule of each and the rules' log lines. Nothing is written on a problem
    // or a failing statement. Returns the new area ids.
    static std::variant<std::vector<long long>, FreightProblem> BatchAdd(const FeeAreaBatch &batch);
    static std::optional<FreightProblem> CheckBatchPlaces(const FeeAreaBatch &batch);
};

} // namespace orva
