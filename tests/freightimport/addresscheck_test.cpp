// Address normalisation and carrier codes of the freight uploads and imports.
#include "freight/addresscheck.h"
#include "freight/carriercode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva {
namespace {

// A slice of the shipped tree: municipalities are spelt "北京市" with the city "市辖区".
AddressTree SmallTree()
{
    // The tests rely on AddDistrict also making its province and city known, since Cities("浙江省"),
    // Districts("浙江省", "杭州市") and TreeProvince("浙江") are checked against entries added only this
    // way.
    AddressTree tree;
    tree.AddDistrict("北京市", "市辖区", "东城区");
    tree.AddDistrict("北京市", "市辖区", "西城区");
    tree.AddDistrict("上海市", "市辖区", "浦东新区");
    tree.AddDistrict("浙江省", "杭州市", "西湖区");
    tree.AddDistrict("浙江省", "宁波市", "海曙区");
    tree.AddDistrict("广西壮族自治区", "南宁市", "青秀区");
    tree.AddDistrict("内蒙古自治区", "包头市", "昆都仑区");
    tree.AddProvince("河北省");
    // "张家" begins both "张家口市" and "张家界市"; the exact "张家" is a city of its own here.
    tree.AddCity("河北省", "张家口市");
    // 河北省 gets cities but no districts, so it serves only the city matching checks below.
    tree.AddCity("河北省", "张家界市");
    tree.AddCity("河北省", "张家");
    tree.AddCity("河北省", "石家庄市");
    return tree;
}

TEST(AddressCheckTest, ProvinceNormalisation)
{
    // Provinces appear as listed entries, with the full suffix ("北京市", "浙江省") or none ("台湾",
    // "海外").
    const std::vector<std::string> provinces = {"北京市", "浙江省", "广西壮族自治区", "内蒙古自治区", "台湾", "海外"};
    struct Case
    {
        std::string text, verdict, result, listName;
    };
    // A verdict of "1" means accepted and any other verdict is the message itself. result is the
    // text after it is rewritten in place, and listName is the entry matched, left empty on
    // refusal. For example, "北京" and "北京市" are both written back as "北京" but match "北京市", while
    // "浙江" gains its "省". "湖南" is refused, keeping its text.
    const std::vector<Case> cases = {
        {"", "省为空！", "", ""},
        {"浙江", "1", "浙江省", "浙江省"},
        {"浙江省", "1", "浙江省", "浙江省"},
        {"北京", "1", "北京", "北京市"},
        {"北京市", "1", "北京", "北京市"},
        {"广西壮族自治区", "1", "广西壮族自治区", "广西壮族自治区"},
        {"广西", "1", "广西壮族自治区", "广西壮族自治区"},
        {"内蒙", "1", "内蒙古自治区", "内蒙古自治区"},
        {"台湾", "1", "台湾", "台湾"},
        {"海外", "1", "海外", "海外"},
        {"湖南", "湖南省不存在！", "湖南", ""},
    };
    for (const Case &c : cases) {
        // Each case works on a copy because NormaliseProvince rewrites its argument.
        std::string text = c.text;
        std::string listName;
        EXPECT_EQ(NormaliseProvince(provinces, text, &listName), c.verdict) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
        EXPECT_EQ(listName, c.listName) << c.text;
    }
    // CanonicalProvince needs no list: "河北" becomes "河北省" although 河北 is absent from the list
    // above, and "台湾"/"海外" keep their spelling.
    EXPECT_EQ(CanonicalProvince("台湾"), "台湾");
    EXPECT_EQ(CanonicalProvince("海外"), "海外");
    EXPECT_EQ(CanonicalProvince("河北"), "河北省");
}

TEST(AddressCheckTest, CityAndDistrictNormalisation)
{
    const AddressTree tree = SmallTree();
    struct Case
    {
        std::string text, verdict, result;
    };
    const std::vector<Case> cities = {
        {"", "市为空！", ""},
        {"杭州", "1", "杭州市"},
        {"杭州市", "1", "杭州市"},
        {"温州", "温州不属于浙江省!", "温州"},
    };
    for (const Case &c : cities) {
        std::string text = c.text;
        // Accepted short names gain "市" ("杭州" becomes "杭州市"). A refused name stays as typed, and
        // the message names the province.
        EXPECT_EQ(NormaliseCity(tree.Cities("浙江省"), "浙江省", text), c.verdict) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
    // Two cities begin with the text: refused, unless a city bears exactly that name, which wins
    // wherever it stands in the list.
    std::string ambiguous = "张家口";
    // "张家口" begins only "张家口市", so it is accepted.
    EXPECT_EQ(NormaliseCity(tree.Cities("河北省"), "河北省", ambiguous), "1");
    ambiguous = "张";
    // "张" begins all three 张家 cities and equals none, so it gets the same refusal as an unknown
    // city.
    EXPECT_EQ(NormaliseCity(tree.Cities("河北省"), "河北省", ambiguous), "张不属于河北省!");
    std::string exact = "张家";
    EXPECT_EQ(NormaliseCity(tree.Cities("河北省"), "河北省", exact), "1");
    // The exact entry is kept as it is, with no "市" appended.
    EXPECT_EQ(exact, "张家");

    std::string district = "";
    EXPECT_EQ(NormaliseDistrict(tree.Districts("浙江省", "杭州市"), "杭州市", district), "区为空！");
    district = "西湖";
    EXPECT_EQ(NormaliseDistrict(tree.Districts("浙江省", "杭州市"), "杭州市", district), "1");
    EXPECT_EQ(district, "西湖区");
    district = "滨江区";
    // 滨江区 is refused because the small tree holds only 西湖区 under 杭州市, and the message names the
    // city.
    EXPECT_EQ(NormaliseDistrict(tree.Districts("浙江省", "杭州市"), "杭州市", district), "滨江区不属于杭州市!");
}

TEST(AddressCheckTest, RealMunicipalAddressesPass)
{
    const AddressTree tree = SmallTree();
    struct Case
    {
        std::string province, city, district, verdict;
    };
    // For a municipality the city may be "北京市", "北京" or the tree's "市辖区". The checks run province,
    // then city, then district: an empty province is reported even when city and district are
    // valid. An unknown province is reported with its "省" added.
    const std::vector<Case> cases = {
        {"北京", "北京市", "东城区", "1"},
        {"北京市", "北京市", "东城区", "1"},
        {"北京", "北京", "东城", "1"},
        {"北京", "市辖区", "西城区", "1"},
        {"上海", "上海市", "浦东新区", "1"},
        {"北京", "北京市", "浦东新区", "浦东新区不属于北京市!"},
        {"浙江", "杭州", "西湖区", "1"},
        {"浙江", "杭州", "", "区为空！"},
        {"浙江", "", "西湖区", "市为空！"},
        {"", "杭州", "西湖区", "省为空！"},
        {"江苏", "南京", "玄武区", "江苏省不存在！"},
    };
    for (const Case &c : cases) {
        // Fresh copies for each case, since CheckAddress is given modifiable strings.
        std::string province = c.province, city = c.city, district = c.district;
        EXPECT_EQ(tree.CheckAddress(province, city, district), c.verdict)
            << c.province << "/" << c.city << "/" << c.district;
    }
    EXPECT_EQ(tree.TreeProvince("北京"), "北京市");
    EXPECT_EQ(tree.TreeProvince("浙江"), "浙江省");
    // An unknown province maps to the empty string, not to a guess.
    EXPECT_EQ(tree.TreeProvince("湖南"), "");

    // An area of a municipality lists its districts.
    std::string city = "东城区";
    EXPECT_EQ(tree.CheckAreaCity("北京", city), "1");
    city = "宁波";
    EXPECT_EQ(tree.CheckAreaCity("浙江省", city), "1");
    // For an ordinary province the city is normalised in place.
    EXPECT_EQ(city, "宁波市");
}

TEST(CarrierCodeTest, NamesAndSuffixes)
{
    // HTKY is listed under two names, and both resolve to that code.
    const CarrierCodes codes({{"SF", "顺丰"}, {"JD", "京东"}, {"DBL", "德邦"}, {"HTKY", "汇通"}, {"HTKY", "百世快递"},
                              {"YZPY", "中国邮政"}, {"ZTO", "中通"}, {"YTO", "圆通"}});
    struct Case
    {
        std::string name, code;
    };
    // A name that begins with a known name resolves to its code ("顺丰速运" gives SF, "京东E物流" gives
    // JD). An empty name is not treated as a prefix of every name: it gives "-1", like an unknown
    // name or a bare "物流".
    const std::vector<Case> cases = {
        {"顺丰", "SF"},         {"顺丰速运", "SF"}, {"京东E物流", "JD"}, {"德邦物流", "DBL"},
        {"百世快递", "HTKY"},   {"中通快递", "ZTO"}, {"圆通速递", "YTO"}, {"中国邮政", "YZPY"},
        {"无名快运公司", "-1"}, {"", "-1"},          {"物流", "-1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes.CodeByName(c.name), c.code) << c.name;
}

} // namespace
} // namespace orva
