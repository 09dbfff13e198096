/*
 * Decides which report columns are masked under each masking profile. The constructor fills
 * caption/field entries and one "0"/"1" text per profile, where position i of a text decides entry
 * i. LoadRule may replace both from a system rule, and Masks reads them. The index Masks uses
 * stays in range only while each profile text is at least as long as the entry list.
 */
#include "masking/maskingprofiles.h"

#include "orva/error.h"

#include <QString>

namespace orva {

namespace {

// Empty parts are kept and at least one part is always returned: "a,,b" gives "a", "", "b", and ""
// gives one empty part.
std::vector<std::string> Split(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + separator.size();
    }
}

bool SameName(const std::string &a, const std::string &b)
{
    // Letter case is folded by QString's Unicode comparison rather than byte by byte.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TMaskingProfiles::TMaskingProfiles()
{
    m_entries = {{"网名", "tradenick"},        {"收件人", "sndto"},          {"电话", "tel"},
                 {"昵称", "nickname"},         {"名称", "customername"},     {"客户ID", "customername"},
                 {"客户名称", "customername"}, {"收货人", "customerinfo"},   {"客户", "customerinfo"},
                 {"网名/ID", "nickname"},      {"姓名/名称", "customername"}, {"联系电话", "phone"},
                 {"客户姓名", "nickname"},     {"客户网名", "tradenick"},    {"姓名", "customername"},
                 {"退货人姓名", "returnpersonname"}, {"联系人", "linkman"},  {"地址", "adr"},
                 {"支付单号", "chargeid"},     {"清关单号", "innertransactionid"}, {"支付交易号", "payid"},
                 {"证件姓名", "cardname"},     {"证件号码", "idcard"},       {"Email", "Email"},
                 {"退货人地址", "returnadr"},  {"供应商", "providername"},   {"供应商电话", "tel"},
                 {"供应商地址", "adr"},        {"来自", "FromTel"},          {"发往", "totel"},
                 {"收件人手机", "tel1"},       {"手机", "mobile"},           {"身份证号", "idcard"},
                 {"邮箱", "email"},            {"银行卡号", "invoicepayerbankno"}, {"QQ", "QQ"}};
    // Index 0 belongs to None and is never read by Masks; the six texts after it follow the order
    // of Profile.
    m_profiles = {"",
                  "111111111111111111000001101111110100",
                  "001000000001000000000000000011110000",
                  "011111111011101111011111111111111111",
                  "111111111111111111011111111111111111",
                  "011111111011101111011111101111111111",
                  "111111111111111111011111101111111111"};
}

void TMaskingProfiles::LoadRule(const std::string &ruleText)
{
    if (ruleText.empty() || ruleText == "-1")
        return;
    // Exactly three parts are needed. A captions or fields part that itself holds "[##]" makes
    // more parts and is rejected.
    const std::vector<std::string> parts = Split(ruleText, "[##]");
    if (parts.size() != 3)
        throw OrvaError(kSensitiveInfoMismatch);
    const std::vector<std::string> captions = Split(parts[0], ",");
    const std::vector<std::string> fields = Split(parts[1], ",");
    const std::string &profile = parts[2];
    // All checks run before any member changes, so a rejected rule leaves the previous entries and
    // profiles in place. For example, "A,B[##]mobile,adr[##]10" gives two entries, and every
    // profile except None becomes "10".
    if (captions.size() != profile.size() || fields.size() != captions.size() ||
        profile.find_first_not_of("01") != std::string::npos)
        throw OrvaError(kSensitiveInfoMismatch);
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < captions.size(); ++i)
        entries.push_back({captions[i], fields[i]});
    m_entries = std::move(entries);
    // The other profiles describe the built-in entries; over other entries they fall back to the
    // rule's own profile, so that no profile masks less than the rule says.
    for (std::size_t p = 1; p < m_profiles.size(); ++p)
        m_profiles[p] = profile;
}

const std::string &TMaskingProfiles::ProfileText(Profile profile) const
{
    return m_profiles[static_cast<std::size_t>(profile)];
}

bool TMaskingProfiles::Masks(Profile profile, const std::string &caption, const std::string &fieldName) const
{
    // None returns before its text, which is empty, is ever indexed.
    if (profile == Profile::None)
        return false;
    const std::string &text = ProfileText(profile);
    // An empty caption never matches, so a column without a caption is decided by its field alone.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!caption.empty() && m_entries[i].caption == caption)
            return text[i] == '1';
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (SameName(m_entries[i].field, fieldName))
            return text[i] == '1';
    // With the example rule above, a field "x" named by no entry is masked under every profile but
    // None.
    return true;
}

} // namespace orva
