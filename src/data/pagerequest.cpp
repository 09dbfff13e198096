/*
 * Turns a TPageDataParams into either a call of the server function GetPageData or plain page SQL.
 * It also supplies the row count and the size check that callers run before loading a large list.
 * BuildPageRequest measures each text member with FitsPageArgument and falls back to BuildPageSql
 * only when plain SQL is allowed. Otherwise it cuts each member to its width. ConfirmLargeResult
 * compares a count, such as one from CountRows, with the session limits and may ask the user.
 */
#include "data/pagerequest.h"

#include "core/functext.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "ui/interaction.h"

#include <algorithm>

namespace orva {

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "ab中" is 5 bytes
// but 3 characters.
std::size_t CharCount(const std::string &text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string Arg(const std::string &value, std::size_t width)
{
    return EscapeFuncArg(CutToChars(value, width));
}

} // namespace

bool FitsPageArgument(const std::string &value, std::size_t width)
{
    std::string measured;
    // Each backslash of the escaped text counts twice. If escaping yields a\b (3 characters), it
    // is measured as a\\b, which is 4.
    for (char c : EscapeFuncArg(value)) {
        measured += c;
        if (c == '\\')
            measured += '\\';
    }
    return CharCount(measured) <= width;
}

std::string BuildPageRequest(TPageDataParams &params, bool allowPlainSql)
{
    // The note is cleared before the size check, so a request that raises also leaves it empty.
    params.note.clear();
    if (params.pageSize < 1)
        throw OrvaError("每页行数无效：" + std::to_string(params.pageSize));
    if (allowPlainSql) {
        const bool fits = FitsPageArgument(params.table, kPageTableWidth) &&
                          FitsPageArgument(params.keyField, kPageKeyWidth) &&
                          FitsPageArgument(params.fieldList, kPageFieldsWidth) &&
                          FitsPageArgument(params.condition, kPageConditionWidth) &&
                          FitsPageArgument(params.groupBy, kPageGroupWidth) &&
                          FitsPageArgument(params.orderBy, kPageOrderWidth);
        // One member that is too wide switches the whole request to plain SQL, in which no member
        // is cut.
        if (!fits)
            return BuildPageSql(params);
    }
    // On this path each text member is cut to its width and escaped, and the integers go in as
    // plain decimal text.
    return "Func(GetPageData," + Arg(params.table, kPageTableWidth) + "," + Arg(params.keyField, kPageKeyWidth) + "," +
           Arg(params.fieldList, kPageFieldsWidth) + "," + std::to_string(params.pageSize) + "," +
           std::to_string(params.pageNo) + "," + Arg(params.condition, kPageConditionWidth) + "," +
           Arg(params.groupBy, kPageGroupWidth) + "," + Arg(params.orderBy, kPageOrderWidth) + "," +
           std::to_string(params.rowOffset) + ")";
}

std::string BuildPageSql(const TPageDataParams &params)
{
    if (params.pageSize < 1)
        throw OrvaError("每页行数无效：" + std::to_string(params.pageSize));
    if (params.rowOffset < 0)
        throw OrvaError("起始行无效：" + std::to_string(params.rowOffset));
    std::string sql = params.fieldList.empty() ? "SELECT * FROM " + params.table + " WHERE 1=1 "
                                               : "SELECT " + params.fieldList + " FROM " + params.table + " WHERE 1=1 ";
    if (!params.condition.empty())
        sql += " AND " + params.condition;
    if (!params.groupBy.empty())
        sql += " GROUP BY " + params.groupBy;
    if (!params.orderBy.empty())
        sql += " ORDER BY " + params.orderBy;
    // A page number of 0 or below reads as the first page. For example, size 50, page 3 and offset
    // 10 give LIMIT 110,50. The arithmetic is done in long long, so offset + size × page cannot
    // overflow the 32-bit inputs.
    const long long page = std::max<long long>(static_cast<long long>(params.pageNo) - 1, 0);
    const long long start = static_cast<long long>(params.rowOffset) + static_cast<long long>(params.pageSize) * page;
    sql += " LIMIT " + std::to_string(start) + "," + std::to_string(params.pageSize);
    return sql;
}

std::string CountRowsSql(const std::string &table, const std::string &condition)
{
    std::string sql = "select count(*) as RecNum from " + table + " where 1 = 1 ";
    if (!condition.empty())
        sql += " and " + condition;
    return sql;
}

long long CountRows(const std::string &table, const std::string &condition)
{
    QueryGuard query = OpenSQL(CountRowsSql(table, condition));
    Dataset &data = query.dataset();
    // An empty result reads as zero rows.
    return data.IsEmpty() ? 0 : data.FieldByName("RecNum").AsInteger();
}

bool ConfirmLargeResult(long long rowCount, const std::string &operationName, bool forExport, QWidget *owner)
{
    const Session &session = HostSession();
    const std::string operation = operationName.empty() ? std::string("显示") : operationName;
    // The hard limit is checked first, so a count above both limits gets only the warning and no
    // choice. A count equal to a limit passes that limit.
    if (rowCount > session.maxExportRows) {
        ActiveInteraction().MessageBox(owner, MessageIcon::Warning, MessageButtons::Ok, "操作提示",
                                       operation + "数据量超过【" + std::to_string(session.maxExportRows) +
                                           "】条，需要占用大量的时间且可能造成其它客户端卡顿.\r\n请按条件进行筛选后重新操作！");
        return false;
    }
    if (rowCount > session.maxRowsPerPage) {
        const std::string text =
            forExport ? "该操作由于数据量过大，需要占用大量的时间。如需导出全部数据,请找到界面上导出按钮点击导出全部。是否继续？"
                      : "该操作由于数据量过大，需要占用大量的时间，是否继续？";
        // Enter must not start the long load: Cancel is the default button.
        return ActiveInteraction().MessageBox(owner, MessageIcon::Question, MessageButtons::OkCancel, "请确认", text,
                                              MessageDefault::Second) == MessageAnswer::Ok;
    }
    return true;
}

} // namespace orva
