/*
 * Stores self-send address templates, one per transfer logistics company, in
 * g_cfg_transferAdrList. The list query joins the company name and returns an empty AdrText column
 * that AddressText can fill from a row's contact and place fields. Check validates a template
 * field by field, stops at the first problem and ends with a lookup that refuses a second template
 * for the same company; Save then updates an existing template or inserts a new one and reads back
 * its key, and Delete removes templates by key.
 */
#include "logistics/selfsndaddresstemplatestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "logistics/logisticrulestore.h"
#include "logistics/uniquekeyerror.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <boost/regex.hpp>

#include <cctype>

namespace orva {

namespace {

// The unique key on the company column; a duplicate on it during an insert is reported with the
// same message Check uses.
constexpr const char *kLogisticKey = "ux_transferadrlist_logistic";

std::string Trim(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The company's name, or an empty string when no company row has that key; Check uses it to test
// that the company exists, and Save uses it to name the company in the duplicate message.
std::string CompanyName(long long logisticId)
{
    QueryGuard query = OpenSQL("select Name from G_Cfg_LogisticList where LogisticID = " + std::to_string(logisticId));
    return query.dataset().IsEmpty() ? std::string() : query.dataset().FieldByName("Name").AsString();
}

} // namespace

std::string SelfSndAddressTemplateStore::ListQuery(bool byLogistic, const std::string &text)
{
    const std::string keyword = Trim(text);
    // Only a company-name search with non-blank text filters; in every other case all templates
    // are listed. Example: "顺丰 " filters b.name on the trimmed text.
    const std::string search = byLogistic && !keyword.empty() ? " and b.name like " + QuotedLikeContaining(keyword) : "";
    return "select b.name,a.billID,a.linkman,a.tel,a.province,a.city,a.town,a.street,a.adr,a.zip,'' as AdrText from "
           "g_cfg_transferAdrList a left join G_cfg_LogisticList b ON b.LogisticID = a.transferlogisticID where 1 = 1"
           + search + " order by a.billID desc";
}

// Contact parts are joined with a full-width comma and empty ones skipped, while the place fields
// are run together with no separator. Example: linkman "仓管", empty tel, province "浙江省", city "杭州市"
// and the rest empty give "仓管，浙江省杭州市".
std::string SelfSndAddressTemplateStore::AddressText(Dataset &row)
{
    std::string text;
    for (const char *field : {"linkman", "tel"}) {
        const std::string value = row.FieldByName(field).AsString();
        if (!value.empty())
            text += (text.empty() ? "" : "，") + value;
    }
    std::string place;
    for (const char *field : {"province", "city", "town", "street", "adr"})
        place += row.FieldByName(field).AsString();
    if (!place.empty())
        text += (text.empty() ? "" : "，") + place;
    return text;
}

std::optional<SelfSndAddressTemplate> SelfSndAddressTemplateStore::Read(long long billId)
{
    // No row for the key gives nullopt.
    QueryGuard query = OpenSQL("select transferlogisticID,linkman,phone,tel,province,city,town,street,adr,email,zip from "
                               "g_cfg_transferAdrList where billid = " + std::to_string(billId));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return std::nullopt;
    SelfSndAddressTemplate item;
    item.billId = billId;
    item.transferLogisticId = ds.FieldByName("transferlogisticID").AsInteger();
    item.linkman = ds.FieldByName("linkman").AsString();
    item.phone = ds.FieldByName("phone").AsString();
    item.tel = ds.FieldByName("tel").AsString();
    item.province = ds.FieldByName("province").AsString();
    item.city = ds.FieldByName("city").AsString();
    item.town = ds.FieldByName("town").AsString();
    item.street = ds.FieldByName("street").AsString();
    item.adr = ds.FieldByName("adr").AsString();
    item.email = ds.FieldByName("email").AsString();
    item.zip = ds.FieldByName("zip").AsString();
    return item;
}

bool SelfSndAddressTemplateStore::IsLandline(const std::string &phone)
{
    // A leading 0, two or three more area-code digits, an optional hyphen and seven or eight
    // digits: "010-12345678" and "0101234567" match, while "12345678" does not. The static regex
    // is compiled only once.
    static const boost::regex pattern("^0\\d{2,3}-?\\d{7,8}$");
    return boost::regex_match(phone, pattern);
}

bool SelfSndAddressTemplateStore::IsMobile(const std::string &tel)
{
    // Exactly eleven digits starting with 1: "13800000000" matches, while "+8613800000000" and a
    // ten-digit number do not.
    static const boost::regex pattern("^1\\d{10}$");
    return boost::regex_match(tel, pattern);
}

std::string SelfSndAddressTemplateStore::DuplicateMessage(const std::string &names)
{
    return "中转物流：" + names + "已存在地址模板，不能重复设置，如需设置请选择后修改！";
}

// The order decides which field gets focus: company, linkman, landline (optional, but checked when
// filled in), mobile (required and checked), province, city, address. Town, street, email and zip
// are not checked.
std::optional<LogisticRuleProblem> SelfSndAddressTemplateStore::Check(const SelfSndAddressTemplate &item)
{
    if (item.transferLogisticId <= 0 || CompanyName(item.transferLogisticId).empty())
        return LogisticRuleProblem{"中转物流无效！", "cbbTransferLogistic"};
    if (Trim(item.linkman).empty())
        return LogisticRuleProblem{"联系人不能为空！", "edtLinkman"};
    // The trimmed value is tested, which is what Save stores.
    if (!Trim(item.phone).empty() && !IsLandline(Trim(item.phone)))
        return LogisticRuleProblem{"中转仓地址中的固话格式不正确！", "edtPhone"};
    if (Trim(item.tel).empty())
        return LogisticRuleProblem{"手机不能为空！", "edtTel"};
    if (!IsMobile(Trim(item.tel)))
        return LogisticRuleProblem{"中转仓地址中的手机格式不正确！", "edtTel"};
    if (Trim(item.province).empty())
        return LogisticRuleProblem{"州省不能为空！", "cbbProvince"};
    if (Trim(item.city).empty())
        return LogisticRuleProblem{"区市不能为空！", "cbbCity"};
    if (Trim(item.adr).empty())
        return LogisticRuleProblem{"地址不能为空！", "edtAdr"};
    // An edit keeps its company, so only a new template can meet another one's company.
    QueryGuard query = OpenSQL("select b.Name from g_cfg_transferAdrList a left join G_Cfg_LogisticList b on "
                               "b.LogisticID = a.transferlogisticID where a.billID <> " + std::to_string(item.billId)
                               + " and a.transferlogisticID = " + std::to_string(item.transferLogisticId));
    // The message names the company of the first template that already uses it.
    if (!query.dataset().IsEmpty())
        return LogisticRuleProblem{DuplicateMessage(query.dataset().FieldByName("Name").AsString()),
                                   "cbbTransferLogistic"};
    return std::nullopt;
}

long long SelfSndAddressTemplateStore::Save(const SelfSndAddressTemplate &item)
{
    // Linkman and both phone numbers are trimmed, as Check tested them; the address parts, email
    // and zip are stored as typed.
    const std::string values = QuotedStr(Trim(item.linkman)) + "," + QuotedStr(Trim(item.phone)) + ","
                               + QuotedStr(Trim(item.tel)) + "," + QuotedStr(item.province) + "," + QuotedStr(item.city)
                               + "," + QuotedStr(item.town) + "," + QuotedStr(item.street) + "," + QuotedStr(item.adr)
                               + "," + QuotedStr(item.email) + "," + QuotedStr(item.zip);
    // The update leaves transferlogisticID untouched, so an edited template always keeps its
    // company, and the given key is returned.
    if (item.billId > 0) {
        ExecSQL("update g_cfg_transferAdrList set linkman = " + QuotedStr(Trim(item.linkman)) + ",phone = "
                + QuotedStr(Trim(item.phone)) + ",tel = " + QuotedStr(Trim(item.tel)) + ",province = "
                + QuotedStr(item.province) + ",city = " + QuotedStr(item.city) + ",town = " + QuotedStr(item.town)
                + ",street = " + QuotedStr(item.street) + ",adr = " + QuotedStr(item.adr) + ",email = "
                + QuotedStr(item.email) + ",zip = " + QuotedStr(item.zip) + " where billid = "
                + std::to_string(item.billId));
        return item.billId;
    }
    long long id = 0;
    try {
        // The insert and LAST_INSERT_ID are sent in one call, so the key is read right after the
        // insert on the same connection.
        QueryGuard query = OpenSQL("insert into g_cfg_transferAdrList(transferlogisticID,linkman,phone,tel,province,city,"
                                   "town,street,adr,email,zip) values (" + std::to_string(item.transferLogisticId) + ","
                                   + values + ");select LAST_INSERT_ID() as billID;");
        if (!query.dataset().IsEmpty())
            id = query.dataset().FieldByName("billID").AsInteger();
    } catch (const std::exception &error) {
        // The duplicate message looks up the company name again to name it for the operator.
        RethrowDuplicateAs(error, kLogisticKey, DuplicateMessage(CompanyName(item.transferLogisticId)));
    }
    // Raised when no positive key came back, so callers never get 0 as a saved key.
    if (id <= 0)
        throw OrvaError("模板ID获取失败！");
    return id;
}

void SelfSndAddressTemplateStore::Delete(const std::vector<long long> &billIds)
{
    // An empty list sends nothing; otherwise JoinIds builds the IN list without spaces.
    if (billIds.empty())
        return;
    ExecSQL("delete from g_cfg_transferAdrList where billid IN (" + LogisticRuleStore::JoinIds(billIds) + ")");
}

} // namespace orva
