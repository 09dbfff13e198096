/*
 * Checks typed Chinese province, city and district names against the shipping map's area tree and
 * rewrites them to the tree's spellings. Load fills the tree from one ordered, joined query
 * through AddProvince, AddCity and AddDistrict. Each of these adds its parents first, so every
 * city's province and every district's city is listed. Checks go province first: NormaliseProvince
 * matches canonical forms and yields the tree's own spelling, which is the key Cities and
 * Districts need, and the city and district steps share one prefix walk. Each step answers "1" or
 * an error text, and the first error ends the chain.
 */
#include "freight/addresscheck.h"

#include "freight/freightimportsql.h"
#include "orva/dataset.h"

#include <algorithm>
#include <utility>

namespace orva {

namespace {

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Key and replacement pairs in scan order, built once on first call; CanonicalProvince tests every
// pair, so when a text holds two keys the later pair decides.
const std::vector<std::pair<std::string, std::string>> &RegionKeys()
{
    static const std::vector<std::pair<std::string, std::string>> keys = {
        {"北京", "北京"},
        {"天津", "天津"},
        {"上海", "上海"},
        {"重庆", "重庆"},
        {"西藏", "西藏自治区"},
        {"宁夏", "宁夏回族自治区"},
        {"新疆", "新疆维吾尔自治区"},
        {"香港", "香港特别行政区"},
        {"澳门", "澳门特别行政区"},
        {"内蒙", "内蒙古自治区"},
        {"广西", "广西壮族自治区"},
    };
    return keys;
}

// Shared empty list that Cities and Districts return for an unknown key, so they can hand out a
// reference without inserting into their maps.
const std::vector<std::string> kNone;

// The walk of the city and district normalisation: exact name first, else the only candidate
// whose name begins with the text.
std::string PrefixWalk(const std::vector<std::string> &names, std::string &text, const std::string &parent,
                       const char *emptyText)
{
    if (text.empty())
        return emptyText;
    // Built from the text before any rewrite, so the message names what was typed, e.g. text "杭"
    // with parent "浙江省" gives "杭不属于浙江省!".
    const std::string refused = text + "不属于" + parent + "!";
    if (std::find(names.begin(), names.end(), text) != names.end())
        return "1";
    const std::string *candidate = nullptr;
    for (const std::string &name : names) {
        if (!StartsWith(name, text))
            continue;
        // A second name with the same prefix makes the text ambiguous: with names {"南京市", "南通市"}
        // the text "南" is refused, while "南京" has one candidate and becomes "南京市".
        if (candidate)
            return refused;
        candidate = &name;
    }
    if (!candidate)
        return refused;
    text = *candidate;
    return "1";
}

} // namespace

std::string CanonicalProvince(const std::string &text)
{
    std::string result = text;
    // Examples: "浙江" becomes "浙江省" and matches no key; "北京" becomes "北京省" here and then "北京"
    // through its key; "内蒙古" becomes "内蒙古省" and then "内蒙古自治区".
    if (result != "海外" && result != "台湾" && !Contains(result, "省"))
        result += "省";
    for (const auto &[key, name] : RegionKeys()) {
        if (Contains(result, key))
            result = name;
    }
    return result;
}

std::string NormaliseProvince(const std::vector<std::string> &provinces, std::string &province, std::string *listName)
{
    if (province.empty())
        return "省为空！";
    const std::string canonical = CanonicalProvince(province);
    for (const std::string &entry : provinces) {
        if (CanonicalProvince(entry) == canonical) {
            // The caller's text takes the canonical form, not the list's spelling; that goes out
            // through listName, e.g. typed "北京" against entry "北京市" leaves province "北京" and
            // listName "北京市".
            province = canonical;
            if (listName)
                *listName = entry;
            return "1";
        }
    }
    return canonical + "不存在！";
}

std::string NormaliseCity(const std::vector<std::string> &cities, const std::string &province, std::string &city)
{
    return PrefixWalk(cities, city, province, "市为空！");
}

std::string NormaliseDistrict(const std::vector<std::string> &districts, const std::string &city, std::string &district)
{
    return PrefixWalk(districts, district, city, "区为空！");
}

AddressTree AddressTree::Load(const FreightSql &sql)
{
    const std::string tmpl = std::to_string(kTemplate);
    AddressTree tree;
    // The left joins keep a province without cities, or a city without districts, as a row whose
    // later columns are null; the order by keeps each province's rows together.
    Dataset rows = sql.read(
        "select p.ProvinceName,c.CityName,a.AreaName from G_Cfg_SndMap_Province p "
        "left join G_Cfg_SndMap_City c on c.ProvinceID = p.ProvinceID and c.LogisticRuleTmpID = p.LogisticRuleTmpID "
        "left join G_Cfg_SndMap_Area a on a.CityID = c.CityID and a.LogisticRuleTmpID = c.LogisticRuleTmpID "
        "where p.LogisticRuleTmpID = " + tmpl + " order by p.ProvinceID,c.CityID,a.AreaID");
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string province = rows.FieldByName("ProvinceName").AsString();
        tree.AddProvince(province);
        if (rows.FieldByName("CityName").IsNull())
            continue;
        const std::string city = rows.FieldByName("CityName").AsString();
        tree.AddCity(province, city);
        if (!rows.FieldByName("AreaName").IsNull())
            tree.AddDistrict(province, city, rows.FieldByName("AreaName").AsString());
    }
    return tree;
}

void AddressTree::AddProvince(const std::string &province)
{
    // Rows arrive grouped by province, so the comparison with the last entry usually skips the
    // linear search; the search still keeps a province that comes back later from being listed
    // twice.
    if (m_provinces.empty() || m_provinces.back() != province) {
        if (std::find(m_provinces.begin(), m_provinces.end(), province) == m_provinces.end())
            m_provinces.push_back(province);
    }
}

void AddressTree::AddCity(const std::string &province, const std::string &city)
{
    AddProvince(province);
    std::vector<std::string> &cities = m_cities[province];
    if (std::find(cities.begin(), cities.end(), city) == cities.end())
        cities.push_back(city);
}

void AddressTree::AddDistrict(const std::string &province, const std::string &city, const std::string &district)
{
    AddCity(province, city);
    m_districts[{province, city}].push_back(district);
}

const std::vector<std::string> &AddressTree::Cities(const std::string &treeProvince) const
{
    const auto found = m_cities.find(treeProvince);
    return found == m_cities.end() ? kNone : found->second;
}

const std::vector<std::string> &AddressTree::Districts(const std::string &treeProvince, const std::string &treeCity) const
{
    const auto found = m_districts.find({treeProvince, treeCity});
    return found == m_districts.end() ? kNone : found->second;
}

std::string AddressTree::TreeProvince(const std::string &province) const
{
    std::string text = province;
    std::string listName;
    return NormaliseProvince(m_provinces, text, &listName) == "1" ? listName : std::string();
}

bool AddressTree::IsMunicipality(const std::string &canonicalProvince) const
{
    return canonicalProvince == "北京" || canonicalProvince == "天津" || canonicalProvince == "上海" ||
           canonicalProvince == "重庆";
}

std::string AddressTree::CheckAddress(std::string &province, std::string &city, std::string &district) const
{
    std::string treeProvince;
    std::string verdict = NormaliseProvince(m_provinces, province, &treeProvince);
    if (verdict != "1")
        return verdict;
    // Example: province "北京" with city "北京市", whose canonical form is "北京" ("北京市省" holds the key),
    // takes this branch; the city text stays as typed and serves only as the parent named in the
    // district error.
    if (IsMunicipality(province) && !city.empty() && CanonicalProvince(city) == province) {
        std::vector<std::string> districts;
        for (const std::string &treeCity : Cities(treeProvince)) {
            const std::vector<std::string> &some = Districts(treeProvince, treeCity);
            districts.insert(districts.end(), some.begin(), some.end());
        }
        return NormaliseDistrict(districts, city, district);
    }
    verdict = NormaliseCity(Cities(treeProvince), province, city);
    if (verdict != "1")
        return verdict;
    return NormaliseDistrict(Districts(treeProvince, city), city, district);
}

std::string AddressTree::CheckAreaCity(const std::string &province, std::string &city) const
{
    std::string canonical = province;
    std::string treeProvince;
    std::string verdict = NormaliseProvince(m_provinces, canonical, &treeProvince);
    if (verdict != "1")
        return verdict;
    // The city attempt works on a copy so that a failure leaves city as typed for the district
    // attempts, where the first tree city whose districts accept the name decides.
    std::string asCity = city;
    verdict = NormaliseCity(Cities(treeProvince), canonical, asCity);
    if (verdict == "1") {
        city = asCity;
        return verdict;
    }
    for (const std::string &treeCity : Cities(treeProvince)) {
        std::string asDistrict = city;
        if (NormaliseDistrict(Districts(treeProvince, treeCity), treeCity, asDistrict) == "1") {
            city = asDistrict;
            return "1";
        }
    }
    // Every district attempt failed, so the answer is the city attempt's error rather than a
    // district one.
    return verdict;
}

} // namespace orva
