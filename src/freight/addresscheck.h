#pragma once

#include <map>
#include <string>
#include <vector>

namespace orva {

struct FreightSql;

// Normalisation of the addresses a freight upload or import carries, over a province / city /
// district list. Each answers "1" and rewrites the text to its normal form, or answers the error
// text the screens show.

// The canonical form of a province name: "省" appended unless the text is "海外", "台湾" or
// already holds "省", then the whole text replaced by the region's name when it contains one of
// the keys (北京, 天津, 上海, 重庆 → the bare city name; 西藏, 宁夏, 新疆, 香港, 澳门, 内蒙, 广西 →
// the full name; the last key found wins).
std::string CanonicalProvince(const std::string &text);

// "省为空！", or "<province>不存在！" when no entry of the list has the same canonical form. Both
// sides are canonicalised, so the list's own "北京市" and a typed "北京" meet at "北京". On "1"
// the text becomes the canonical form and listName (when given) the list's own spelling.
std::string NormaliseProvince(const std::vector<std::string> &provinces, std::string &province,
                              std::string *listName = nullptr);

// "市为空！"; a city of the list equal to the text answers "1" at once; otherwise the only city
// whose name begins with the text replaces it; none or a second one answers
// "<city>不属于<province>!".
std::string NormaliseCity(const std::vector<std::string> &cities, const std::string &province, std::string &city);

// The same over the districts of a city: "区为空！", "<district>不属于<city>!".
std::string NormaliseDistrict(const std::vector<std::string> &districts, const std::string &city,
                              std::string &district);

// The national area tree as the shipping map keeps it for the default template (1000): provinces,
// their cities, the cities' districts, by the tree's own names.
class AddressTree
{
public:
    static constexpr long long kTemplate = 1000;

    static AddressTree Load(const FreightSql &sql);
    void AddProvince(const std::string &province);
    void AddCity(const std::string &province, const std::string &city);
    void AddDistrict(const std::string &province, const std::string &city, const std::string &district);

    const std::vector<std::string> &Provinces() const { return m_provinces; }
    const std::vector<std::string> &Cities(const std::string &treeProvince) const;
    const std::vector<std::string> &Districts(const std::string &treeProvince, const std::string &treeCity) const;

    // The tree's spelling of a province after normalisation ("" when it is missing): "浙江" →
    // "浙江省", "北京" → "北京市".
    std::string TreeProvince(const std::string &province) const;

    // A whole address (a warehouse's): province, city and district each normalised in place. The
    // tree spells a municipality "北京市" with the cities "市辖区" and "县"; a real address names
    // the municipality itself as its city ("北京", "北京市"), so for a municipality a city whose
    // canonical form is the province's stands for the whole municipality and the district is
    // looked up among the districts of all its cities. Answers "1" or the first error text.
    std::string CheckAddress(std::string &province, std::string &city, std::string &district) const;

    // One name of an area's city list: a city of the province, or else a district of one of its
    // cities (the municipalities' areas list districts). "1" or the city normalisation's error.
    std::string CheckAreaCity(const std::string &province, std::string &city) const;

private:
    bool IsMunicipality(const std::string &canonicalProvince) const;

    std::vector<std::string> m_provinces;
    std::map<std::string, std::vector<std::string>> m_cities;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> m_districts;
};

} // namespace orva
