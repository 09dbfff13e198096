/*
 * Builds lookup tables on first use that map case-folded column field names to the kinds of
 * personal data they hold, and answers kind queries from them. The extended table starts as a copy
 * of the basic one and adds order-only columns; a list's key field picks which table is used. A
 * separate table maps a single kind to the field that a decryption request names.
 */
#include "masking/sensitivekinds.h"

#include <QString>

#include <map>
#include <utility>

namespace orva {

namespace {

std::string Folded(const std::string &text)
{
    // Uses Qt case folding, so "RcvStyle" and "rcvstyle" give the same key, and the Chinese field
    // names pass through unchanged.
    return QString::fromStdString(text).toCaseFolded().toStdString();
}

using KindMap = std::map<std::string, std::vector<std::string>>;

void Add(KindMap &map, std::initializer_list<const char *> fields, std::vector<std::string> kinds)
{
    for (const char *field : fields)
        map[Folded(field)] = kinds;
}

const KindMap &BasicMap()
{
    static const KindMap map = [] {
        KindMap m;
        Add(m, {"tradenick", "nickname", "customerid", "providername", "provideralias", "customernick", "客户网名"},
            {"customerAccount"});
        Add(m, {"customerinfo", "returnpersonname", "sndto", "RcvStyle", "customername", "linkman", "发_发件人",
                "收_收件人", "summary"},
            {"receiverName"});
        Add(m, {"tel", "tel1", "发_电话", "收_电话", "phone", "mobile"}, {"mobile", "phone"});
        Add(m, {"adr", "adr1", "returnadr", "收_地址"}, {"address"});
        Add(m, {"invoicepayerregno"}, {"invoiceCode"});
        Add(m, {"invoicepayerbankno"}, {"invoiceBankAccount"});
        Add(m, {"invoicepayeraddr"}, {"invoiceUserAddress"});
        Add(m, {"invoicepayerphone"}, {"invoiceUserPhone"});
        return m;
    }();
    return map;
}

const KindMap &ExtendedMap()
{
    static const KindMap map = [] {
        // The extended table is copied from the basic one, so every basic column stays sensitive
        // in order lists too.
        KindMap m = BasicMap();
        Add(m, {"cardname"}, {"idCardName"});
        Add(m, {"idcard"}, {"idCardNo"});
        Add(m, {"innertransactionid"}, {"innerTransactionId"});
        Add(m, {"payid", "chargeid"}, {"payNo"});
        Add(m, {"invoicetitle"}, {"invoicetitle"});
        Add(m, {"email"}, {"email"});
        Add(m, {"street", "收_街道"}, {"town"});
        Add(m, {"totel", "FromTel"}, {"mobile", "phone"});
        Add(m, {"adrcode"}, {"adrcode"});
        return m;
    }();
    return map;
}

} // namespace

const std::vector<std::string> &SensitiveKindNames()
{
    static const std::vector<std::string> names{
        "customerAccount", "receiverName", "mobile", "phone", "address", "invoiceCode", "invoicePhone",
        "invoiceRegPhone", "invoiceBankAccount", "invoiceUserAddress", "invoiceUserPhone", "payNo", "idCardName",
        "idCardNo", "innerTransactionId"};
    return names;
}

const std::vector<std::string> &ExtraSensitiveFieldNames()
{
    static const std::vector<std::string> names{"apitradelist_tradeno", "customerlist_nickname", "receivermaskid",
                                                "invoiceTitle",         "email",                 "invoicereceivermobile",
                                                "invoicereceiveremail", "adrcode"};
    return names;
}

TSensitiveMap SensitiveMapForKeyField(const std::string &keyField)
{
    const std::string key = Folded(keyField);
    // Only the folded names "tradeid" and "billid" choose the extended table; any other key field
    // gets the basic one.
    return key == "tradeid" || key == "billid" ? TSensitiveMap::Extended : TSensitiveMap::Basic;
}

std::vector<std::string> SensitiveKindsOfField(const std::string &fieldName, TSensitiveMap map)
{
    const KindMap &kinds = map == TSensitiveMap::Extended ? ExtendedMap() : BasicMap();
    const auto found = kinds.find(Folded(fieldName));
    // Returns a copy of the kinds, so callers may change it; a field absent from the table gives
    // an empty list.
    return found == kinds.end() ? std::vector<std::string>() : found->second;
}

std::string SensitiveKindText(const std::vector<std::string> &kinds)
{
    std::string text;
    for (const std::string &kind : kinds)
        text += (text.empty() ? "" : ",") + kind;
    return text;
}

std::string DecryptRequestField(const std::string &kind)
{
    static const std::map<std::string, std::string> fields{
        {"customeraccount", "customerAccount"}, {"receivername", "receiverName"}, {"mobile", "receiverPhone"},
        {"address", "receiverAddress"},      {"idcardno", "cardnum"},          {"idcardname", "cardname"},
        {"town", "street"}};
    // The table's keys are already folded, so "Mobile" finds "receiverPhone". "phone" has no entry
    // and gives an empty text, and a joined text such as "mobile,phone" is not split.
    const auto found = fields.find(Folded(kind));
    return found == fields.end() ? std::string() : found->second;
}

const std::vector<std::string> &DecryptRequestFieldNames()
{
    static const std::vector<std::string> names{"receiverName", "receiverPhone", "receiverAddress", "cardname",
                                                "cardnum",      "customerAccount", "street"};
    return names;
}

} // namespace orva
