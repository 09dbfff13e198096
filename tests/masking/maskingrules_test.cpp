// The column maps, the masked texts, the profiles and the switches that pick them, as tables.
#include "masking/maskedtext.h"
#include "masking/maskingprofiles.h"
#include "masking/maskingswitches.h"
#include "masking/sensitivekinds.h"
#include "orva/error.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

// One row of the column-map table: a field name, the map it is looked up in, and the kind text the
// lookup must produce.
struct MapCase
{
    const char *field;
    TSensitiveMap map;
    const char *kinds; // "" when not sensitive
};

TEST(SensitiveKinds, ColumnMapsAsOneTable)
{
    // Field names match regardless of case ("TradeNick", "PROVIDERALIAS", "invoicepayerbankno"),
    // and prefixed Chinese captions such as "收_地址" are keys too. "IDCard" is empty under Basic but
    // "idCardNo" under Extended, while "sndto" gives "receiverName" in both, so the extended map
    // adds entries on top of the basic ones.
    const MapCase cases[] = {
        {"TradeNick", TSensitiveMap::Basic, "customerAccount"},
        {"客户网名", TSensitiveMap::Basic, "customerAccount"},
        {"PROVIDERALIAS", TSensitiveMap::Basic, "customerAccount"},
        {"sndto", TSensitiveMap::Basic, "receiverName"},
        {"rcvstyle", TSensitiveMap::Basic, "receiverName"},
        {"收_收件人", TSensitiveMap::Basic, "receiverName"},
        {"Tel", TSensitiveMap::Basic, "mobile,phone"},
        {"发_电话", TSensitiveMap::Basic, "mobile,phone"},
        {"ADR", TSensitiveMap::Basic, "address"},
        {"收_地址", TSensitiveMap::Basic, "address"},
        {"InvoicePayerRegNo", TSensitiveMap::Basic, "invoiceCode"},
        {"invoicepayerbankno", TSensitiveMap::Basic, "invoiceBankAccount"},
        {"invoicepayeraddr", TSensitiveMap::Basic, "invoiceUserAddress"},
        {"invoicepayerphone", TSensitiveMap::Basic, "invoiceUserPhone"},
        // the extended map's additions, unknown to the basic one
        {"IDCard", TSensitiveMap::Basic, ""},
        {"IDCard", TSensitiveMap::Extended, "idCardNo"},
        {"cardname", TSensitiveMap::Extended, "idCardName"},
        {"innertransactionid", TSensitiveMap::Extended, "innerTransactionId"},
        {"PayID", TSensitiveMap::Extended, "payNo"},
        {"chargeid", TSensitiveMap::Extended, "payNo"},
        {"invoicetitle", TSensitiveMap::Extended, "invoicetitle"},
        {"Email", TSensitiveMap::Extended, "email"},
        {"Street", TSensitiveMap::Extended, "town"},
        {"收_街道", TSensitiveMap::Extended, "town"},
        {"fromtel", TSensitiveMap::Extended, "mobile,phone"},
        {"ToTel", TSensitiveMap::Extended, "mobile,phone"},
        {"adrcode", TSensitiveMap::Extended, "adrcode"},
        {"sndto", TSensitiveMap::Extended, "receiverName"},
        {"TradeID", TSensitiveMap::Extended, ""},
        {"GoodsName", TSensitiveMap::Basic, ""},
    };
    // SensitiveKindsOfField returns the kinds and SensitiveKindText joins them with commas in a
    // fixed order, so a phone column reads "mobile,phone"; the field is streamed so a failure
    // names its row.
    for (const MapCase &c : cases)
        EXPECT_EQ(SensitiveKindText(SensitiveKindsOfField(c.field, c.map)), c.kinds) << c.field;
    // The kind name list has 15 entries in a fixed order, from "customerAccount" to
    // "innerTransactionId".
    EXPECT_EQ(SensitiveKindNames().size(), 15u);
    EXPECT_EQ(SensitiveKindNames().front(), "customerAccount");
    EXPECT_EQ(SensitiveKindNames().back(), "innerTransactionId");
    // The key field picks the map, with case ignored: "tradeid" and "BillID" give Extended, and
    // any other, such as "StaffID", gives Basic.
    EXPECT_EQ(SensitiveMapForKeyField("tradeid"), TSensitiveMap::Extended);
    EXPECT_EQ(SensitiveMapForKeyField("BillID"), TSensitiveMap::Extended);
    EXPECT_EQ(SensitiveMapForKeyField("StaffID"), TSensitiveMap::Basic);
}

TEST(SensitiveKinds, RequestMap)
{
    // Kinds match without case ("MOBILE", "idcardname"), several are renamed ("address" becomes
    // "receiverAddress", "town" becomes "street"), and "payNo" has no request field, so its answer
    // is an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"customerAccount", "customerAccount"}, {"receiverName", "receiverName"}, {"MOBILE", "receiverPhone"},
        {"address", "receiverAddress"},      {"idCardNo", "cardnum"},          {"idcardname", "cardname"},
        {"town", "street"},                  {"payNo", ""}};
    for (const auto &[kind, field] : cases)
        EXPECT_EQ(DecryptRequestField(kind), field) << kind;
}

TEST(MaskedText, WhatEachKindKeepsInClear)
{
    // Stars count characters, not bytes. "0571-88886666" has 13 characters and keeps 3 + 4 around
    // 6 stars; the 15-character address keeps its first 6 and stars 9; the 18-digit card keeps 3 +
    // 4 around 11. A one-character name still gets one star, a 5-character phone keeps only its
    // last 2, an email keeps its first letter and everything from "@", and an empty value stays
    // empty.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"receiverName", "张三丰", "张**"},
        {"receiverName", "李", "李*"},
        {"customerAccount", "buyer_nick", "b*********"},
        {"mobile,phone", "13812345678", "138****5678"},
        {"phone", "0571-88886666", "057******6666"},
        {"phone", "12345", "***45"},
        {"address", "浙江省杭州市西湖区文三路90号", "浙江省杭州市*********"},
        {"address", "上海市", "上**"},
        {"idCardNo", "330106199001011234", "330***********1234"},
        {"email", "buyer@example.com", "b****@example.com"},
        {"payNo", "2026121322001234", "************1234"},
        {"receiverName", "", ""},
    };
    for (const auto &[kind, value, masked] : cases)
        EXPECT_EQ(MaskSensitiveText(kind, value), masked) << kind << " " << value;
}

TEST(MaskedText, HowAMaskedValueIsRecognised)
{
    // Text that already carries stars counts as masked.
    EXPECT_TRUE(IsMaskedText("张**"));
    EXPECT_TRUE(IsMaskedText("138****5678"));
    // Tokens with a known platform prefix count as masked, as does the "~ORVA~" form. The same
    // shape with an unknown platform does not, so recognition depends on a list of prefixes and
    // not on the shape alone.
    EXPECT_TRUE(IsMaskedText("~/jd/~1~~AbCdEf=="));
    EXPECT_TRUE(IsMaskedText("~/huaweibop/~1~~x"));
    EXPECT_TRUE(IsMaskedText("~ORVA~TB~e5bca0~0011aabb"));
    EXPECT_FALSE(IsMaskedText("张三丰"));
    EXPECT_FALSE(IsMaskedText("~/unknownplat/~1~~x"));
    // a masked value stays as stored, an encrypted one shows as stars, a clear one is masked
    EXPECT_EQ(MaskedCellText("receiverName", "张**"), "张**");
    // An encrypted token is neither shown nor decrypted here; it becomes six stars.
    EXPECT_EQ(MaskedCellText("receiverName", "~/jd/~1~~AbCdEf=="), "******");
    EXPECT_EQ(MaskedCellText("receiverName", "张三丰"), "张**");
}

TEST(MaskingProfiles, SixProfilesEntryByEntry)
{
    // A default-constructed object holds the 36 built-in entries; the ASSERT below stops the test
    // before any index could run past the end.
    const TMaskingProfiles rules;
    using P = TMaskingProfiles::Profile;
    ASSERT_EQ(rules.Entries().size(), 36u);
    // column: caption, field, then the six profiles' characters as the table gives them
    const std::tuple<int, const char *, const char *, const char *> table[] = {
        {0, "网名", "tradenick", "100101"},        {1, "收件人", "sndto", "101111"},
        {2, "电话", "tel", "111111"},              {3, "昵称", "nickname", "101111"},
        {4, "名称", "customername", "101111"},     {5, "客户ID", "customername", "101111"},
        {6, "客户名称", "customername", "101111"}, {7, "收货人", "customerinfo", "101111"},
        {8, "客户", "customerinfo", "101111"},     {9, "网名/ID", "nickname", "100101"},
        {10, "姓名/名称", "customername", "101111"}, {11, "联系电话", "phone", "111111"},
        {12, "客户姓名", "nickname", "101111"},    {13, "客户网名", "tradenick", "100101"},
        {14, "姓名", "customername", "101111"},    {15, "退货人姓名", "returnpersonname", "101111"},
        {16, "联系人", "linkman", "101111"},       {17, "地址", "adr", "101111"},
        {18, "支付单号", "chargeid", "000000"},    {19, "清关单号", "innertransactionid", "001111"},
        {20, "支付交易号", "payid", "001111"},     {21, "证件姓名", "cardname", "001111"},
        {22, "证件号码", "idcard", "001111"},      {23, "Email", "Email", "101111"},
        {24, "退货人地址", "returnadr", "101111"}, {25, "供应商", "providername", "001100"},
        {26, "供应商电话", "tel", "101111"},       {27, "供应商地址", "adr", "101111"},
        {28, "来自", "FromTel", "111111"},         {29, "发往", "totel", "111111"},
        {30, "收件人手机", "tel1", "111111"},      {31, "手机", "mobile", "111111"},
        {32, "身份证号", "idcard", "001111"},      {33, "邮箱", "email", "101111"},
        {34, "银行卡号", "invoicepayerbankno", "001111"}, {35, "QQ", "QQ", "001111"},
    };
    // This order is the order of characters in each bits string, so bits[p] is the character of
    // profiles[p] for that entry.
    const P profiles[] = {P::TradeFuzzyOrder, P::FuzzyPhoneInfo,  P::FuzzyAllInfo,
                          P::FuzzyAllInfoView, P::FuzzySysInfo, P::FuzzySysInfoView};
    // Captions are unique but fields repeat ("customername" serves five entries, "tel" two), so
    // each entry is checked by both its caption and its field.
    for (const auto &[index, caption, field, bits] : table) {
        EXPECT_EQ(rules.Entries()[index].caption, caption);
        EXPECT_EQ(rules.Entries()[index].field, field);
        for (int p = 0; p < 6; ++p) {
            // ProfileText has one character per entry, in entry order, and Masks must agree with
            // it: '1' means masked.
            EXPECT_EQ(rules.ProfileText(profiles[p])[index], bits[p]) << caption << " profile " << p;
            EXPECT_EQ(rules.Masks(profiles[p], caption, field), bits[p] == '1') << caption;
        }
    }
    // Each string is one column of the table read downward. For example, entry 18 "支付单号" is '0' in
    // all six profiles, and entry 25 "供应商" is '0' for TradeFuzzyOrder.
    EXPECT_EQ(rules.ProfileText(P::TradeFuzzyOrder), "111111111111111111000001101111110100");
    EXPECT_EQ(rules.ProfileText(P::FuzzyPhoneInfo), "001000000001000000000000000011110000");
    EXPECT_EQ(rules.ProfileText(P::FuzzyAllInfo), "011111111011101111011111111111111111");
    EXPECT_EQ(rules.ProfileText(P::FuzzyAllInfoView), "111111111111111111011111111111111111");
    EXPECT_EQ(rules.ProfileText(P::FuzzySysInfo), "011111111011101111011111101111111111");
    EXPECT_EQ(rules.ProfileText(P::FuzzySysInfoView), "111111111111111111011111101111111111");
    // a column no entry names by caption is found by field; one neither names stays masked
    EXPECT_TRUE(rules.Masks(P::FuzzyPhoneInfo, "买家电话", "TEL"));
    // This falls back to entry 1 ("sndto"), whose FuzzyPhoneInfo character is '0'.
    EXPECT_FALSE(rules.Masks(P::FuzzyPhoneInfo, "买家", "sndto"));
    EXPECT_TRUE(rules.Masks(P::FuzzyPhoneInfo, "街道", "street"));
    // Profile None masks nothing, even an entry that is '1' in all six profiles.
    EXPECT_FALSE(rules.Masks(P::None, "电话", "tel"));
}

TEST(MaskingProfiles, RuleOverridesAndMismatch)
{
    TMaskingProfiles rules;
    using P = TMaskingProfiles::Profile;
    // "-1" leaves the built-in 36 entries in place.
    rules.LoadRule("-1");
    EXPECT_EQ(rules.Entries().size(), 36u);
    // A rule has three parts split by "[##]": comma-separated captions, fields, then one flag per
    // entry. It replaces the whole table, here with 3 entries, and the same flags "010" answer for
    // both TradeFuzzyOrder and FuzzyAllInfo.
    rules.LoadRule("收件人,手机,备注[##]sndto,mobile,remark[##]010");
    ASSERT_EQ(rules.Entries().size(), 3u);
    EXPECT_FALSE(rules.Masks(P::TradeFuzzyOrder, "收件人", "sndto"));
    EXPECT_TRUE(rules.Masks(P::TradeFuzzyOrder, "手机", "mobile"));
    EXPECT_FALSE(rules.Masks(P::FuzzyAllInfo, "备注", "remark"));

    // A fresh object, so the refusals are measured against the built-in table.
    TMaskingProfiles other;
    // The counts disagree in each: 2 captions against 1 flag, 2 captions against 1 field, and a
    // rule with only two parts. All three throw the same message.
    for (const char *bad : {"收件人,手机[##]sndto,mobile[##]1", "收件人,手机[##]sndto[##]11", "收件人[##]sndto"}) {
        try {
            other.LoadRule(bad);
            ADD_FAILURE() << bad;
        } catch (const OrvaError &error) {
            EXPECT_STREQ(error.what(), "SensitiveInfo is not equal to FieldSensitiveInfo");
        }
    }
    EXPECT_EQ(other.Entries().size(), 36u); // a refused rule changes nothing
}

TEST(MaskingSwitches, SwitchesPickTheProfile)
{
    using P = TMaskingProfiles::Profile;
    // Shop lists below match either the first text ("3", in unFuzzyAllInfoShops) or the third
    // ("天猫商城", "云集微店").
    const TMaskingSwitches::Shop tmall{"3", "旗舰店", "天猫商城"};
    const TMaskingSwitches::Shop yunji{"7", "云集小店", "云集微店"};
    // Each case sets switches on a fresh object through a lambda, then names the purpose, the shop
    // and the profile Select must return.
    struct Case
    {
        const char *name;
        std::function<void(TMaskingSwitches &)> set;
        TMaskingPurpose purpose;
        const TMaskingSwitches::Shop *shop;
        P expected;
    };
    // Precedence shown case by case: strictTradeInfo lifts tradeInfo to FuzzySysInfoView, and
    // administrator cancels tradeInfo unless adminFuzzyTradeInfo is set. fuzzyAllInfoExport turns
    // an export into FuzzyAllInfoView, and fuzzySysInfoExport acts only on Export. A security-shop
    // listing alone gives TradeFuzzyOrder. fuzzyPhoneInfo with no shop list covers the "云集微店" shop
    // but not the "天猫商城" one.
    const Case cases[] = {
        {"nothing on", [](TMaskingSwitches &) {}, TMaskingPurpose::View, &tmall, P::None},
        {"bTradeInfo", [](TMaskingSwitches &s) { s.tradeInfo = true; }, TMaskingPurpose::View, &tmall, P::TradeFuzzyOrder},
        {"strict", [](TMaskingSwitches &s) { s.tradeInfo = s.strictTradeInfo = true; }, TMaskingPurpose::View, &tmall,
         P::FuzzySysInfoView},
        {"administrator", [](TMaskingSwitches &s) { s.administrator = s.tradeInfo = true; }, TMaskingPurpose::View,
         &tmall, P::None},
        {"administrator masked", [](TMaskingSwitches &s) { s.administrator = s.adminFuzzyTradeInfo = true; },
         TMaskingPurpose::View, &tmall, P::TradeFuzzyOrder},
        {"all info", [](TMaskingSwitches &s) { s.fuzzyAllInfo = true; }, TMaskingPurpose::View, &tmall, P::FuzzyAllInfo},
        {"all info export", [](TMaskingSwitches &s) { s.fuzzyAllInfo = s.fuzzyAllInfoExport = true; },
         TMaskingPurpose::Export, &tmall, P::FuzzyAllInfoView},
        {"all info other shop",
         [](TMaskingSwitches &s) {
             // All-info masking is confined to the listed shops. "天猫商城" is not listed and no other
             // switch is on, so the result is None.
             s.fuzzyAllInfo = true;
             s.fuzzyAllInfoShops = {"云集微店"};
         },
         TMaskingPurpose::View, &tmall, P::None},
        {"all info exempt shop",
         [](TMaskingSwitches &s) {
             // The exempt id "3" removes all-info masking for this shop, so Select falls through
             // to tradeInfo and gives TradeFuzzyOrder.
             s.fuzzyAllInfo = s.tradeInfo = true;
             s.unFuzzyAllInfoShops = {"3"};
         },
         TMaskingPurpose::View, &tmall, P::TradeFuzzyOrder},
        {"sys info export", [](TMaskingSwitches &s) { s.fuzzySysInfoExport = true; }, TMaskingPurpose::Export, &tmall,
         P::FuzzySysInfo},
        {"sys info view", [](TMaskingSwitches &s) { s.fuzzySysInfoExport = true; }, TMaskingPurpose::View, &tmall, P::None},
        {"security shop", [](TMaskingSwitches &s) { s.securityShops = {"天猫商城"}; }, TMaskingPurpose::View, &tmall,
         P::TradeFuzzyOrder},
        {"phone default shops", [](TMaskingSwitches &s) { s.fuzzyPhoneInfo = true; }, TMaskingPurpose::View, &yunji,
         P::FuzzyPhoneInfo},
        {"phone other shop", [](TMaskingSwitches &s) { s.fuzzyPhoneInfo = true; }, TMaskingPurpose::View, &tmall, P::None},
    };
    // A fresh switches object per case keeps one case's flags from reaching the next.
    for (const Case &c : cases) {
        TMaskingSwitches switches;
        c.set(switches);
        EXPECT_EQ(switches.Select(c.purpose, *c.shop), c.expected) << c.name;
    }
    // "-1" keeps the given default list; any other rule is split on commas and the default is
    // ignored.
    EXPECT_EQ(ShopListOfRule("-1", {"a"}), std::vector<std::string>{"a"});
    EXPECT_EQ(ShopListOfRule("云集微店,云集POP", {}), (std::vector<std::string>{"云集微店", "云集POP"}));
}

} // namespace
} // namespace orva
