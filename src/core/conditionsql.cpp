/*
 * Turns a stored condition's SQL template into runnable SQL by plain text substitution. For
 * comparison kinds it first checks the comparison parameters, since they are pasted in as SQL
 * text.
 */
#include "core/conditionsql.h"

#include "core/sqlquote.h"
#include "orva/error.h"

namespace orva {

bool IsComparisonKind(int conditionType)
{
    // Only these two kind numbers take the comparison path in FillConditionSql.
    return conditionType == 2 || conditionType == 3;
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // An empty pattern is returned unchanged, because find would match it at every position and
    // the loop would never end.
    if (from.empty())
        return text;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skip past the inserted text so a replacement that contains "from" is not rescanned; "a"
        // to "aa" would otherwise loop forever.
        at += to.size();
    }
    return text;
}

bool IsDecimalNumber(const std::string &text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A sign or point alone is rejected: "-" and "." give false, while "5." and ".5" pass.
    // Exponents are not accepted.
    return digits;
}

namespace {

void RequireComparator(const std::string &value)
{
    if (!(value.empty() || value == ">" || value == "<" || value == "="))
        throw OrvaError("无效的比较符：" + value);
}

void RequireNumber(const std::string &value)
{
    if (!value.empty() && !IsDecimalNumber(value))
        throw OrvaError("无效的比较值：" + value);
}

} // namespace

std::string FillConditionSql(const std::string &paramSql, long long recId, int bOnly, int conditionType,
                             const std::vector<ConditionParams> &details)
{
    std::string sql = paramSql;
    if (recId >= 0)
        sql = ReplaceAll(sql, ":OriRecID", std::to_string(recId));
    sql = ReplaceAll(sql, ":bonly", std::to_string(bOnly == 1 ? 1 : 0));
    if (IsComparisonKind(conditionType) && !details.empty()) {
        const ConditionParams &row = details.front();
        RequireComparator(row[0]);
        RequireNumber(row[1]);
        RequireComparator(row[2]);
        RequireNumber(row[3]);
        if (row[0].empty() || row[1].empty())
            throw OrvaError("比较条件缺少第一个比较符或比较值");
        if (row[2].empty() != row[3].empty())
            throw OrvaError("比较条件的第二个比较符与比较值须同时填写");
        sql = ReplaceAll(sql, ":P1", row[0]);
        sql = ReplaceAll(sql, ":P2", row[1]);
        // The ":P3 =" form must be replaced before plain ":P3", which would otherwise consume it
        // and leave no quoted occurrence.
        sql = ReplaceAll(sql, ":P3 =", QuotedStr(row[2]) + " =");
        sql = ReplaceAll(sql, ":P3", row[2]);
        sql = ReplaceAll(sql, ":P4", row[3]);
    }
    return sql;
}

} // namespace orva
