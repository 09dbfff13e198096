#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// A send rule ("补充策略"): address keywords at home, a country code abroad.
struct SndRule
{
    long long recId = 0;         // 0 for a new rule
    std::string adr;             // as typed (keywords, or a country's code or name)
    std::string company;         // the company's name ("改用物流")
    std::string logisticArea;
    std::string remark;
    std::string priority;        // as typed; must be a whole number
    bool overSea = false;
};

// One row of the send-rule list.
struct SndRuleRow
{
    long long recId = 0;
    std::string adr;
    std::string countryName;     // international rules: the country's English name
    std::string company;         // "异常物流！请重新设置！" when the company is gone
    std::string logisticArea;
    std::string remark;
    long long pri = 0;
};

// Address keywords: "，" becomes ",", the text is split at ",", each keyword is trimmed and must
// hold at least one Chinese character, letter or digit. The normalised text, or nullopt when a
// keyword is empty or made of symbols only.
std::optional<std::string> NormaliseSndRuleKeywords(const std::string &text);

// The searchable form of the keywords for encrypted platform addresses: a platform that encrypts
// the receiver's address publishes, for search, the lower-case hexadecimal of each address
// fragment's UTF-8 bytes; each keyword is written that way, separated by "," in the keywords'
// order, so a rule matches the encrypted address's fragments exactly as its plain keywords match
// the plain address. Recomputed whenever Adr changes (editor and import).
std::string SndRulePddEncrypt(const std::string &keywords);

// The send rules' queries, checks and batches.
class SndRuleStore
{
public:
    static constexpr int kLogDomestic = 5;
    static constexpr int kLogOverSea = 6;

    static std::vector<SndRuleRow> List(bool overSea);
    static std::optional<SndRule> Find(long long recId);

    // The first problem of a save in the editor's order ("" when it may go). On success the rule's
    // Adr is normalised (keywords) or replaced by the country's two-letter code.
    static std::string Check(SndRule &rule);
    // Saves a checked rule with its log row in one batch; returns its id.
    static long long Save(const SndRule &rule, const std::string &operatorName);
    static void Delete(const std::vector<long long> &ids, bool overSea, const std::string &operatorName);

    // Imports a sheet (columns "改用物流", "备注", "地址包含", "优先级", "对应投递区域"): every row is
    // checked first, any problem refuses the whole sheet with OrvaError listing every bad row
    // ("excel中第[n]行…", one per line) and the closing line; otherwise all rules and their log rows
    // go in one batch. Returns the number of rules.
    static int Import(const Dataset &sheet, const std::string &sheetName, bool overSea, const std::string &operatorName);

    // The country's two-letter code for a code or an (English, full) name; "" when unknown.
    static std::string CountryCode(const std::string &text);
};

} // namespace orva
