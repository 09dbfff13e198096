/*
 * Builds the SQL for the fee logs: the template log with an optional keyword filter, and the log
 * of one area. Both lists are newest first, with RecID breaking ties between equal times.
 */
#include "freight/feelogquery.h"

#include "core/sqlquote.h"

namespace orva {

std::variant<std::string, FreightProblem> FeeTemplateLogSql(FeeLogSearch mode, const std::string &keyword)
{
    std::string sql = "select RecID,LogTime,Operator,LogDetail from g_cfg_logisticfee_log where  Logtype = 0 ";
    const std::string order = " order by LogTime desc,RecID desc";
    if (mode == FeeLogSearch::All)
        return sql + order;
    // The keyword is trimmed of spaces and tabs. An all-blank keyword is refused, and the problem
    // points at edtKeyword.
    const auto first = keyword.find_first_not_of(" \t");
    if (first == std::string::npos)
        return FreightProblem{"请输入有效的关键词！", "edtKeyword"};
    // Only the trimmed core of the keyword goes into the LIKE pattern. The default branch covers
    // Fuzzy, which searches both the operator and the detail.
    const std::string like = QuotedLikeContaining(keyword.substr(first, keyword.find_last_not_of(" \t") - first + 1));
    switch (mode) {
    case FeeLogSearch::ByOperator:
        sql += " and Operator like " + like;
        break;
    case FeeLogSearch::ByEvent:
        sql += " and LogDetail like " + like;
        break;
    default:
        sql += " and ( Operator like " + like + " or LogDetail like " + like + ")";
        break;
    }
    return sql + order;
}

std::string FeeAreaLogSql(long long areaId)
{
    return "select RecID,LogTime,Operator,LogDetail from g_cfg_logisticfee_log where LogType = 1 and ID = " +
           std::to_string(areaId) + " order by LogTime desc,RecID desc";
}

} // namespace orva
