/*
 * Rewrites a saved statistic's SQL for the viewer and inspects its results. SkipLiteralOrComment
 * lets SubstitutePlaceholders and FindOuterClauses walk the statement while passing over quoted
 * literals and comments untouched. PageStatement, ColumnProbeStatement and CountStatement each put
 * their own values in place of the paging markers, then use FindOuterClauses to choose between
 * appending a limit and wrapping the statement in a derived table. PageCount and the text
 * functions feed the pager; HoldsOldPinduoduoOrders scans a fetched Dataset by column names for
 * the export guard.
 */
#include "staff/mystarun.h"

#include "core/sqlquote.h"
#include "orva/dataset.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>

namespace orva::mysta {

namespace {

bool IsIdentifierChar(char c)
{
    // Bytes from 0x80 up count as identifier characters, so a UTF-8 encoded name stays one word.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The end (one past) of the quoted literal or comment starting at i, or i when none starts there.
std::size_t SkipLiteralOrComment(const std::string &sql, std::size_t i)
{
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
        std::size_t j = i + 1;
        while (j < sql.size()) {
            // A backslash skips the next character in single and double quoted literals but not in
            // backtick names; an unclosed literal runs to the end of the text.
            if (sql[j] == '\\' && c != '`') {
                j += 2;
                continue;
            }
            if (sql[j] == c) {
                if (j + 1 < sql.size() && sql[j + 1] == c) { // doubled quote inside the literal
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return sql.size();
    }
    const auto lineEnd = [&sql](std::size_t from) {
        const std::size_t end = sql.find('\n', from);
        return end == std::string::npos ? sql.size() : end;
    };
    if (c == '#')
        return lineEnd(i);
    // A double dash opens a comment only before a blank, a control character or the end, so "1--1"
    // stays arithmetic.
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-'
        && (i + 2 >= sql.size() || static_cast<unsigned char>(sql[i + 2]) <= ' '))
        return lineEnd(i);
    if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
        const std::size_t end = sql.find("*/", i + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    return i;
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement containing the searched text is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool NameIn(const std::string &name, const std::vector<std::string> &names)
{
    const std::string lower = Lower(name);
    return std::any_of(names.begin(), names.end(), [&lower](const std::string &n) { return Lower(n) == lower; });
}

// The statement without trailing blanks and semicolons, so that it can sit in a derived table.
std::string WithoutTrailingSemicolons(const std::string &sql)
{
    std::size_t end = sql.size();
    while (end > 0 && (sql[end - 1] == ';' || std::isspace(static_cast<unsigned char>(sql[end - 1]))))
        --end;
    return sql.substr(0, end);
}

constexpr const char *kAllRows = "0,18446744073709551615";

} // namespace

std::string SubstitutePlaceholders(const std::string &sql, const std::map<std::string, std::string> &values)
{
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        const std::size_t skipped = SkipLiteralOrComment(sql, i);
        if (skipped != i) {
            out.append(sql, i, skipped - i);
            i = skipped;
            continue;
        }
        // A placeholder is '@' then P in either case, with no identifier character and no second
        // '@' before it, so "x@P" and "@@P" stay as written.
        if (sql[i] == '@' && i + 1 < sql.size() && (sql[i + 1] == 'P' || sql[i + 1] == 'p')
            && (i == 0 || (!IsIdentifierChar(sql[i - 1]) && sql[i - 1] != '@'))) {
            std::size_t end = i + 2;
            if (end < sql.size() && (sql[end] == '1' || sql[end] == '2'))
                ++end;
            // The token must end here: in "@P3" or "@Page" an identifier character follows and the
            // text is copied unchanged. The key is rebuilt with an upper-case P, so "@p1" looks up
            // "@P1", and "a=@p1" becomes "a=" followed by QuotedStr's literal of that value.
            if (end >= sql.size() || !IsIdentifierChar(sql[end])) {
                const std::string token = "@P" + sql.substr(i + 2, end - i - 2);
                if (const auto found = values.find(token); found != values.end()) {
                    out += QuotedStr(found->second);
                    i = end;
                    continue;
                }
            }
        }
        // A placeholder with no value is copied one character at a time like any other text.
        out += sql[i];
        ++i;
    }
    return out;
}

OuterClauses FindOuterClauses(const std::string &sql)
{
    OuterClauses found;
    int depth = 0;
    // Comments between ORDER and BY are skipped without clearing this flag; any other non-blank
    // symbol clears it.
    bool afterOrder = false; // the last word at the outer level was ORDER
    std::size_t i = 0;
    while (i < sql.size()) {
        const std::size_t skipped = SkipLiteralOrComment(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const char c = sql[i];
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            afterOrder = false;
            ++i;
            continue;
        }
        if (!IsIdentifierChar(c)) {
            if (!std::isspace(static_cast<unsigned char>(c)))
                afterOrder = false;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < sql.size() && IsIdentifierChar(sql[end]))
            ++end;
        const std::string word = Lower(sql.substr(i, end - i));
        // Words inside brackets, such as a subquery's own ORDER BY or LIMIT, are ignored.
        if (depth == 0) {
            if (afterOrder && word == "by")
                found.orderBy = true;
            else if (word == "limit")
                found.limit = true;
            else if (word == "union" || word == "except" || word == "intersect")
                found = OuterClauses{}; // the clauses of a later part apply to the whole
        }
        afterOrder = depth == 0 && word == "order";
        i = end;
    }
    return found;
}

bool PagingNeedsColumnCount(const std::string &sql)
{
    if (sql.find(kRowsMarker) != std::string::npos)
        return false;
    const OuterClauses clauses = FindOuterClauses(sql);
    // These mirror the conditions under which PageStatement appends its tie-break columns.
    return clauses.orderBy && !clauses.limit;
}

std::string PageStatement(const std::string &sql, bool paging, int pageRows, int page, int columnCount)
{
    std::string text = ReplaceAll(sql, kPageCountMarker, "0");
    if (!paging || pageRows <= 0)
        return ReplaceAll(text, kRowsMarker, kAllRows);
    // A page below 1 counts as page 1, and the product is formed in long long; e.g. 50 rows per
    // page on page 3 gives "100,50".
    const long long offset = static_cast<long long>(std::max(page, 1) - 1) * pageRows;
    const std::string rows = std::to_string(offset) + "," + std::to_string(pageRows);
    if (text.find(kRowsMarker) != std::string::npos)
        return ReplaceAll(text, kRowsMarker, rows);
    text = WithoutTrailingSemicolons(text);
    const OuterClauses clauses = FindOuterClauses(text);
    // A second LIMIT cannot follow the statement's own, so the statement is wrapped and the page's
    // limit goes on the outer query.
    if (clauses.limit)
        return "select * from (" + text + "\n) as mysta_page limit " + rows;
    // Appended on lines of their own: the statement may end in a line comment.
    if (clauses.orderBy) {
        // E.g. a columnCount of 3 adds "\n,1\n,2\n,3" before the limit; a columnCount of 0 adds
        // nothing.
        for (int column = 1; column <= columnCount; ++column)
            text += "\n," + std::to_string(column);
    }
    return text + "\nlimit " + rows;
}

std::string ColumnProbeStatement(const std::string &sql)
{
    const std::string text = ReplaceAll(ReplaceAll(sql, kPageCountMarker, "0"), kRowsMarker, "0,0");
    // The marker is looked for in the original text because after replacement it reads "limit
    // 0,0", after which no second limit may be appended; otherwise an appended "limit 0" returns
    // no rows.
    if (sql.find(kRowsMarker) != std::string::npos || FindOuterClauses(text).limit)
        return "select * from (" + WithoutTrailingSemicolons(text) + "\n) as mysta_probe limit 0";
    return WithoutTrailingSemicolons(text) + "\nlimit 0";
}

std::string CountStatement(const std::string &sql)
{
    // With _bPageCount_ as 1 and _Rows_ as all rows, the count covers the whole result rather than
    // one page.
    const std::string text = ReplaceAll(ReplaceAll(sql, kPageCountMarker, "1"), kRowsMarker, kAllRows);
    return "select count(1) as nCount from (" + WithoutTrailingSemicolons(text) + "\n) as mysta_count";
}

int PageCount(long long total, int pageRows)
{
    // An empty result or no page size still shows one page; otherwise the division rounds up, e.g.
    // 101 rows at 50 per page give 3.
    if (total <= 0)
        return 1;
    if (pageRows <= 0)
        return 1;
    return static_cast<int>((total + pageRows - 1) / pageRows);
}

std::string RecordCountText(long long total)
{
    return "共：" + std::to_string(total) + "条";
}

std::string PageInfoText(int pageCount, int page)
{
    return "总" + std::to_string(pageCount) + "页，当前第" + std::to_string(page) + "页";
}

bool HoldsOldPinduoduoOrders(const Dataset &rows, const std::string &cutoff)
{
    static const std::vector<std::string> platformNames{"ShopType", "PlatType", "PlatformType", "Platform",
                                                        "PlatformName", "平台", "平台类型", "店铺类型", "店铺平台"};
    static const std::vector<std::string> dateNames{"TradeTime", "PayTime",  "CreateTime", "OrderTime", "TradeCreateTime",
                                                    "下单时间",  "付款时间", "订单时间",   "创建时间",  "交易时间"};
    std::vector<int> platformColumns;
    std::vector<int> dateColumns;
    for (int c = 0; c < rows.FieldCount(); ++c) {
        if (NameIn(rows.ColumnAt(c).name, platformNames))
            platformColumns.push_back(c);
        else if (NameIn(rows.ColumnAt(c).name, dateNames))
            dateColumns.push_back(c);
    }
    // Without at least one column of each kind the rows cannot be judged, and the result is false.
    if (platformColumns.empty() || dateColumns.empty())
        return false;
    const auto cell = [&rows](const Dataset::Row &row, int c) {
        return c < static_cast<int>(row.size()) && row[c] ? *row[c] : std::string();
    };
    for (int r = 0; r < rows.PhysicalRowCount(); ++r) {
        const Dataset::Row &row = rows.PhysicalRow(r);
        const bool pinduoduo = std::any_of(platformColumns.begin(), platformColumns.end(), [&](int c) {
            const std::string value = Lower(cell(row, c));
            // Only the Chinese name matches as a substring; "pdd" and "pinduoduo" must be the
            // whole value, in any letter case.
            return value.find("拼多多") != std::string::npos || value == "pdd" || value == "pinduoduo";
        });
        if (!pinduoduo)
            continue;
        for (int c : dateColumns) {
            const std::string value = cell(row, c);
            // Dates as the server writes them compare as text; the empty date says nothing.
            if (value.size() < 10 || value.compare(0, 10, "1900-01-01") == 0)
                continue;
            // Only the shorter of the two lengths is compared, so a value holding just the day is
            // checked against the cutoff's day, and a date on the cutoff's own day is not older.
            // The first old date in any Pinduoduo row decides.
            if (value.compare(0, std::min(value.size(), cutoff.size()), cutoff, 0,
                              std::min(value.size(), cutoff.size())) < 0)
                return true;
        }
    }
    return false;
}

std::string ThreeMonthsAgo()
{
    // Local time, in the format the text comparison above expects; addMonths moves to the last day
    // of a shorter month.
    return QDateTime::currentDateTime().addMonths(-3).toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

} // namespace orva::mysta
