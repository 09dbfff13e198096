/*
 * Reads, checks, saves and deletes the fee areas of a freight template in G_Cfg_LogisticFeeArea,
 * one at a time or as a batch. A domestic single save runs CheckProvince (which normalises
 * province and city list), then DoubtfulCities, then CheckDuplicate, and a foreign one runs
 * CheckForeign, all before Save, which checks nothing itself. Place questions go through
 * ActiveFeeAreaPlaces, and the duplicate tests share Clashes over the ","-only stored lists. Each
 * write is built as one statement text, log lines included, and sent with a single ExecSQL.
 */
#include "freight/feeareastore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "freight/citylist.h"
#include "freight/feeareaplaces.h"
#include "freight/feerulestore.h"
#include "freight/feetemplatestore.h"
#include "orva/dataset.h"

#include <algorithm>

namespace orva {

namespace {

std::string Trimmed(const std::string &text)
{
    // Whitespace-only text gives the empty string, which is how blank input is detected.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

FeeArea AreaOf(const Dataset &data)
{
    FeeArea area;
    area.areaId = data.FieldByName("AreaID").AsInteger();
    area.templateId = data.FieldByName("LogFTmplID").AsInteger();
    area.province = data.FieldByName("Province").AsString();
    area.cities = data.FieldByName("byName").AsString();
    area.country = data.FieldByName("Country").AsString();
    return area;
}

// Domestic areas (empty Country) of the template in the given provinces, leaving out the area with
// id except; the batch passes 0, the id a new area carries.
std::vector<FeeArea> DomesticAreas(long long templateId, const std::vector<std::string> &provinces, long long except)
{
    std::string list;
    for (const auto &province : provinces)
        list += (list.empty() ? "" : ",") + QuotedStr(province);
    std::vector<FeeArea> areas;
    // No provinces means no query, since an empty "in ()" list is not valid SQL.
    if (list.empty())
        return areas;
    QueryGuard query = OpenSQL("select AreaID,LogFTmplID,Province,byName,Country from G_Cfg_LogisticFeeArea where LogFTmplID = " +
                               std::to_string(templateId) + " and Country = '' and Province in (" + list +
                               ") and AreaID <> " + std::to_string(except));
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        areas.push_back(AreaOf(data));
    return areas;
}

// The per-city rule shared by the single save and the batch add: a whole province clashes with
// another whole-province area of it, a city with an area of the province that lists it.
bool Clashes(const FeeArea &existing, const std::vector<std::string> &cities)
{
    const auto listed = CityList::Split(existing.cities);
    // Example: an existing "杭州,宁波" clashes with {"宁波"} but not with {}, and an existing
    // whole-province area clashes only with {}.
    if (cities.empty())
        return listed.empty();
    return std::any_of(cities.begin(), cities.end(),
                       [&](const std::string &city) { return std::find(listed.begin(), listed.end(), city) != listed.end(); });
}

} // namespace

std::optional<FeeArea> FeeAreaStore::Read(long long areaId)
{
    QueryGuard query = OpenSQL("select AreaID,LogFTmplID,Province,byName,Country from G_Cfg_LogisticFeeArea where AreaID = " +
                               std::to_string(areaId));
    if (query.dataset().IsEmpty())
        return std::nullopt;
    return AreaOf(query.dataset());
}

std::string FeeAreaStore::Caption(const FeeArea &area)
{
    if (!area.country.empty())
        return area.country;
    return area.cities.empty() ? area.province : area.province + "(" + area.cities + ")";
}

std::optional<FreightProblem> FeeAreaStore::CheckProvince(FeeArea &area)
{
    area.province = Trimmed(area.province);
    if (area.province.empty())
        return FreightProblem{"请输入“州省”信息！", "cbbProvince"};
    // May rewrite the province to the active checks' spelling; the default checks leave it as
    // typed.
    const std::string verdict = ActiveFeeAreaPlaces().NormaliseProvince(area.province);
    if (verdict != "1")
        return FreightProblem{verdict, "cbbProvince"};
    // DoubtfulCities and CheckDuplicate split this stored ","-only form.
    area.cities = CityList::Normalise(area.cities);
    return std::nullopt;
}

std::optional<FeeAreaCityDoubt> FeeAreaStore::DoubtfulCities(const FeeArea &area, const std::string &typedCities)
{
    std::vector<std::string> failing;
    // Each name is checked with the active place checks on its own, and every failing name is
    // collected, not just the first.
    for (const auto &name : CityList::Split(area.cities))
        if (!ActiveFeeAreaPlaces().BelongsToProvince(area.province, name))
            failing.push_back(name);
    if (failing.empty())
        return std::nullopt;
    const std::string names = CityList::Join(failing);
    // typedCities appears only in the question, as the operator typed it; the failing names come
    // from the normalised list.
    return FeeAreaCityDoubt{names, area.province + "-" + typedCities + "：" + names + "不属于" + area.province +
                                       "，确定保存吗？"};
}

std::optional<FreightProblem> FeeAreaStore::CheckDuplicate(const FeeArea &area)
{
    const auto cities = CityList::Split(area.cities);
    // The area's own id is left out, so saving an unchanged area again is no duplicate.
    for (const auto &existing : DomesticAreas(area.templateId, {area.province}, area.areaId))
        if (Clashes(existing, cities))
            return FreightProblem{"州省或市县重复，请重新输入", "edtCity"};
    return std::nullopt;
}

std::optional<FreightProblem> FeeAreaStore::CheckForeign(const FeeArea &area)
{
    const std::string country = Trimmed(area.country);
    if (country.empty())
        return FreightProblem{"请输入“国家”信息！", "edtCountry"};
    QueryGuard query = OpenSQL("select AreaID from G_Cfg_LogisticFeeArea where LogFTmplID = " +
                               std::to_string(area.templateId) + " and Country = " + QuotedStr(country) +
                               " and AreaID <> " + std::to_string(area.areaId));
    if (!query.dataset().IsEmpty())
        return FreightProblem{"国家已存在!", "edtCountry"};
    return std::nullopt;
}

long long FeeAreaStore::Save(const FeeArea &edited)
{
    // The trimmed country decides the kind: a foreign area gets an empty province and city list, a
    // domestic one an empty country, so a row never holds both.
    const bool foreign = !Trimmed(edited.country).empty();
    const std::string province = foreign ? std::string() : Trimmed(edited.province);
    const std::string cities = foreign ? std::string() : CityList::Normalise(edited.cities);
    const std::string country = foreign ? Trimmed(edited.country) : std::string();
    if (edited.areaId == 0) {
        // CreateIDByName answers the id as text, and std::stoll throws if that text is not a
        // number.
        const long long id = std::stoll(CreateIDByName("G_Cfg_LogisticFeeArea", "AreaID"));
        ExecSQL("insert into G_Cfg_LogisticFeeArea (LogFTmplID,AreaID,Province,byName,Country) values (" +
                std::to_string(edited.templateId) + "," + std::to_string(id) + "," + QuotedStr(province) + "," +
                QuotedStr(cities) + "," + QuotedStr(country) + ")");
        return id;
    }
    // The log records only the new values, e.g. "修改州省为：浙江省；修改市县为：杭州,宁波".
    const std::string log = foreign ? "修改国家为：" + country : "修改州省为：" + province + "；修改市县为：" + cities;
    ExecSQL("update G_Cfg_LogisticFeeArea set Province=" + QuotedStr(province) + ",byName=" + QuotedStr(cities) +
            ",Country=" + QuotedStr(country) + " where AreaID=" + std::to_string(edited.areaId) + ";" +
            FeeLogSql(1, edited.areaId, QuotedStr(log)));
    return edited.areaId;
}

void FeeAreaStore::Delete(long long areaId)
{
    // A missing area returns quietly; the read also supplies the caption for the log line.
    const auto area = Read(areaId);
    if (!area)
        return;
    const std::string id = std::to_string(areaId);
    // The dependent extra and fee rows go first, then the area itself, then a template-level log
    // line (0, 0) that names it by caption.
    ExecSQL("delete from G_Cfg_LogisticFeeExtra where AreaID = " + id + ";" +
            "delete from G_Cfg_LogisticFee where AreaID = " + id + ";" +
            "delete from G_Cfg_LogisticFeeArea where AreaID = " + id + ";" +
            FeeLogSql(0, 0, QuotedStr("删除区域：" + Caption(*area))));
}

std::optional<FreightProblem> FeeAreaStore::CheckBatchPlaces(const FeeAreaBatch &batch)
{
    if (batch.foreign) {
        if (batch.countries.empty())
            return FreightProblem{"国家为空，请输入！", "edtCountries"};
        std::string list;
        for (const auto &country : batch.countries)
            list += (list.empty() ? "" : ",") + QuotedStr(country);
        QueryGuard query = OpenSQL("select Country from G_Cfg_LogisticFeeArea where LogFTmplID = " +
                                   std::to_string(batch.templateId) + " and Country in (" + list + ")");
        Dataset &data = query.dataset();
        std::string found;
        for (data.First(); !data.Eof(); data.Next())
            found += (found.empty() ? "" : ",") + data.FieldByName("Country").AsString();
        if (!found.empty())
            return FreightProblem{"国家：" + found + "已存在！", "edtCountries"};
        return std::nullopt;
    }
    if (batch.places.empty())
        return FreightProblem{"配送区域为空，请选择！", "tvArea"};
    std::vector<std::string> provinces;
    for (const auto &place : batch.places)
        provinces.push_back(place.province);
    // One query covers all ticked provinces; each place is then matched only against the existing
    // areas of its own province.
    const auto existing = DomesticAreas(batch.templateId, provinces, 0);
    std::string conflicts;
    for (const auto &place : batch.places) {
        for (const auto &area : existing) {
            if (area.province != place.province)
                continue;
            // A whole-province place clashes with an existing whole-province area and is reported
            // as "省()"; a place with cities is tested city by city, and each clashing city is
            // reported as "省(市)".
            if (place.cities.empty()) {
                if (Clashes(area, {}))
                    conflicts += place.province + "()";
                continue;
            }
            for (const auto &city : place.cities)
                if (Clashes(area, {city}))
                    conflicts += place.province + "(" + city + ")";
        }
    }
    if (!conflicts.empty())
        return FreightProblem{"(" + conflicts + ")已存在，请重新选择", "tvArea"};
    return std::nullopt;
}

std::variant<std::vector<long long>, FreightProblem> FeeAreaStore::BatchAdd(const FeeAreaBatch &batch)
{
    if (auto problem = CheckBatchPlaces(batch))
        return *problem;
    // Read once; every fee and extra statement of the batch carries it.
    const std::string companyName = FeeRuleStore::CompanyName(batch.logisticId);
    std::vector<long long> ids;
    std::string sql;
    const auto addArea = [&](const std::string &province, const std::string &cities, const std::string &country,
                             const std::string &logText) {
        // Ids are drawn one by one while the statement text is built; the areas themselves exist
        // only after the single ExecSQL below.
        const long long id = std::stoll(CreateIDByName("G_Cfg_LogisticFeeArea", "AreaID"));
        ids.push_back(id);
        sql += "insert into G_Cfg_LogisticFeeArea (LogFTmplID,AreaID,Province,byName,Country) values (" +
               std::to_string(batch.templateId) + "," + std::to_string(id) + "," + QuotedStr(province) + "," +
               QuotedStr(cities) + "," + QuotedStr(country) + ");";
        sql += FeeLogSql(1, id, QuotedStr(logText));
        // Each new area gets its own copy of the fee rule and/or the supplementary rule when the
        // batch carries one.
        if (batch.fee)
            sql += FeeRuleStore::InsertFeeSql(id, batch.logisticId, companyName, *batch.fee, true);
        if (batch.extra)
            sql += FeeRuleStore::InsertExtraSql(id, batch.logisticId, companyName, *batch.extra, true);
    };
    if (batch.foreign) {
        const std::string countries = CityList::Join(batch.countries);
        for (const auto &country : batch.countries)
            addArea("", "", country, "新建资费策略：国家：" + countries);
    } else {
        // One area per province: its ticked cities form the area's city list.
        std::string places;
        for (const auto &place : batch.places)
            places += (places.empty() ? "" : "，") + place.province +
                      (place.cities.empty() ? "" : "(" + CityList::Join(place.cities) + ")");
        for (const auto &place : batch.places)
            addArea(place.province, CityList::Join(place.cities), "", "新建资费策略：配送区域：" + places);
    }
    ExecSQL(sql);
    return ids;
}

} // namespace orva
