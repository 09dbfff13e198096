/*
 * Implements a seek pager over SQL tables. InitPage splits the order list into columns, appends
 * the key field as a final tie-breaker when the order lacks it, and adds every order column to the
 * select list. Each fetch builds a SELECT whose WHERE clause starts after the previous page's
 * last-row values, then stores the new page's last-row values in its page item and logs the query
 * time. NextPage extends the list of visited pages, while GetPage, PriorPage and GoToPage fetch
 * stored pages again from their boundaries. Counts come from a cache of exact counts, a one-time
 * estimate, or the rows seen so far.
 */
#include "data/fastpagedata.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/pagerequest.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/session.h"

#include <algorithm>
#include <cctype>

namespace orva {

namespace {

std::string Trimmed(const std::string &text)
{
    // Only space, tab, CR and LF count as blank, and an empty or all-blank text gives an empty
    // string.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    // A non-blank character exists here, so end is at least begin; for "  ab " begin is 2, end is
    // 3, and substr(2, 2) gives "ab".
    return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Splits on commas outside parentheses and quotes.
std::vector<std::string> SplitTopLevel(const std::string &text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (char c : text) {
        // Inside a quote every character, commas and parentheses included, is copied until the
        // same quote character closes it.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(Trimmed(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece is always pushed, so an empty text gives one empty part and a trailing comma
    // gives an empty last part; InitPage rejects empty parts.
    parts.push_back(Trimmed(current));
    return parts;
}

bool EndsWithWord(const std::string &lowerText, const std::string &word)
{
    // The word must be preceded by a blank, so "id desc" matches "desc" but "desc" alone or
    // "iddesc" does not; lowerText must already be lowered.
    return lowerText.size() > word.size() && lowerText.compare(lowerText.size() - word.size(), word.size(), word) == 0 &&
           std::isspace(static_cast<unsigned char>(lowerText[lowerText.size() - word.size() - 1]));
}

// The name a select-list item or column expression carries in the result: the alias, else the
// part after the last '.', without backticks.
std::string ResultName(const std::string &item)
{
    std::string text = Trimmed(item);
    const std::string lower = Lower(text);
    // rfind takes the last " as ", matched without regard to case, so "t.`Name` as `N`" gives
    // "`N`" and then "N"; "t.`Name`" gives "Name".
    const auto as = lower.rfind(" as ");
    if (as != std::string::npos)
        text = Trimmed(text.substr(as + 4));
    const auto dot = text.rfind('.');
    if (dot != std::string::npos)
        text = text.substr(dot + 1);
    text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    return text;
}

// Whether two column references name the same column: equal text (case and back-quotes aside),
// or equal names where one of them carries no table qualifier.
bool SameColumn(const std::string &a, const std::string &b)
{
    auto plain = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
        return Lower(Trimmed(text));
    };
    const std::string left = plain(a);
    const std::string right = plain(b);
    if (left == right)
        return true;
    // Two qualified names that differ, such as t.id and u.id, are different columns; when at least
    // one side is unqualified only the trailing names are compared, so "id" matches "t.id".
    const bool qualified = left.find('.') != std::string::npos && right.find('.') != std::string::npos;
    return !qualified && Lower(ResultName(left)) == Lower(ResultName(right));
}

long long ElapsedMs(std::chrono::steady_clock::time_point start)
{
    // Uses steady_clock, so changes to the wall clock do not distort the recorded timings.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

std::string TFastPageDataFunc::FormatDuration(long long milliseconds)
{
    // Negative inputs count as zero. Hours and minutes appear only when the rest is strictly above
    // a full unit, so 3,600,000 ms prints as "60分0.000秒" and 60,000 ms as "60.000秒".
    long long rest = std::max<long long>(milliseconds, 0);
    std::string text;
    if (rest > 3600000) {
        text += std::to_string(rest / 3600000) + "小时";
        rest %= 3600000;
    }
    if (rest > 60000) {
        text += std::to_string(rest / 60000) + "分";
        rest %= 60000;
    }
    std::string millis = std::to_string(rest % 1000);
    // Pads the millisecond part to three digits, so 5 becomes "005"; rest % 1000 has at most three
    // digits, so the pad count never goes negative.
    millis.insert(0, 3 - millis.size(), '0');
    text += std::to_string(rest / 1000) + "." + millis + "秒";
    return text;
}

long long TFastPageDataTime::Total() const
{
    long long total = 0;
    for (const auto &item : m_items)
        total += item.milliseconds;
    return total;
}

void TFastPageData::InitPage(const std::string &table, const std::string &keyField, const std::string &fields,
                             const std::string &condition, const std::string &order, std::int32_t pageSize)
{
    if (Trimmed(fields).empty())
        throw OrvaError("initpage fields is null");
    if (Trimmed(order).empty())
        throw OrvaError("initpage order is null");
    const std::string key = Trimmed(keyField);
    if (key.empty())
        throw OrvaError("initpage keyfield is null");
    // The upper bound is the session's maxRowsPerPage; with a limit of 500, both 0 and 501 throw.
    const std::int32_t limit = HostSession().maxRowsPerPage;
    if (pageSize < 1 || pageSize > limit)
        throw OrvaError("getpagesize is error(" + std::to_string(pageSize) + "," + std::to_string(limit) + ")");

    std::vector<TFastPageDataItemInfo> columns;
    // Each top-level part is one order term; an empty part, as in "a,,b" or a trailing comma,
    // raises the same error as an empty order.
    for (const std::string &part : SplitTopLevel(order)) {
        if (part.empty())
            throw OrvaError("initpage order is null");
        TFastPageDataItemInfo info;
        const std::string lower = Lower(part);
        std::string column = part;
        if (EndsWithWord(lower, "desc")) {
            info.descending = true;
            // The direction word is cut by length from the original-case text; "t.Date DESC" gives
            // column "t.Date", field "Date", descending.
            column = Trimmed(part.substr(0, part.size() - 4));
        } else if (EndsWithWord(lower, "asc")) {
            // An explicit asc leaves descending false, the same as no direction word.
            column = Trimmed(part.substr(0, part.size() - 3));
        }
        info.column = column;
        info.field = ResultName(column);
        columns.push_back(std::move(info));
    }
    // A boundary on a column that is not unique would skip the rows sharing the last value: the
    // key breaks every tie, so it closes the order unless the order already holds it.
    std::string fullOrder = Trimmed(order);
    const bool hasKey = std::any_of(columns.begin(), columns.end(), [&](const TFastPageDataItemInfo &column) {
        return SameColumn(column.column, key);
    });
    if (!hasKey) {
        TFastPageDataItemInfo info;
        info.column = key;
        info.field = ResultName(key);
        // The appended key takes the last order column's direction, so "date desc" becomes "date
        // desc, id desc"; columns is non-empty here because every part of a non-empty order was
        // accepted.
        info.descending = columns.back().descending;
        fullOrder += ", " + key + (info.descending ? " desc" : "");
        columns.push_back(std::move(info));
    }

    // Every order column must come back in the rows: its values are the next page's boundary.
    std::string fieldList = Trimmed(fields);
    // With "*" every column already comes back, so nothing is appended.
    if (fieldList != "*") {
        std::vector<std::string> names;
        for (const std::string &item : SplitTopLevel(fieldList))
            names.push_back(Lower(ResultName(item)));
        for (const auto &column : columns) {
            const std::string name = Lower(column.field);
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                // Appends the order expression as written; fields "name" with order "date desc"
                // and key "id" become "name,date,id".
                fieldList += "," + column.column;
                names.push_back(name);
            }
        }
    }

    // The condition is stored trimmed and without parentheses, and PageSql wraps it; the order is
    // stored with the key appended.
    m_table = TFastPageDataTable{table, fieldList, Trimmed(condition), fullOrder, pageSize};
    m_columns = std::move(columns);
    // Visited boundaries, timings and the estimate are reset, but m_exactCounts survives because
    // it is keyed by table and condition.
    m_items.clear();
    m_current = 0;
    m_times.Clear();
    m_estimate.reset();
    m_estimateRead = false;
}

std::string TFastPageData::SeekCondition(const std::vector<std::string> &after) const
{
    // (c1 op v1) OR (c1 = v1 AND c2 op v2) OR … — each column compares in its own direction.
    std::string seek;
    // Uses as many terms as both the columns and the values allow, so an empty list gives an empty
    // string; columns d desc and id desc with values x and 7 give "(d < 'x') OR (d = 'x' AND id <
    // '7')".
    for (std::size_t i = 0; i < m_columns.size() && i < after.size(); ++i) {
        std::string term;
        for (std::size_t j = 0; j < i; ++j)
            term += m_columns[j].column + " = " + QuotedStr(after[j]) + " AND ";
        term += m_columns[i].column + (m_columns[i].descending ? " < " : " > ") + QuotedStr(after[i]);
        if (i == 0)
            seek = m_columns.size() == 1 ? term : "(" + term + ")";
        else
            seek += " OR (" + term + ")";
    }
    return seek;
}

std::string TFastPageData::PageSql(const TFastPageDataItem &item) const
{
    std::string sql = "SELECT " + m_table.fields + " FROM " + m_table.table + " WHERE ";
    // The "1=1" fallback keeps the WHERE clause valid so the seek clause can always follow with
    // AND; the parentheses keep an OR inside the condition from absorbing the seek clause.
    sql += m_table.condition.empty() ? std::string("1=1") : "(" + m_table.condition + ")";
    if (item.hasStart)
        sql += " AND (" + SeekCondition(item.startAfter) + ")";
    // The full order, which includes the key, makes each page's rows deterministic; the seek
    // clause rather than an OFFSET skips the earlier pages.
    sql += " ORDER BY " + m_table.order + " LIMIT " + std::to_string(m_table.pageSize);
    return sql;
}

Dataset TFastPageData::Fetch(TFastPageDataItem &item)
{
    const auto start = std::chrono::steady_clock::now();
    QueryGuard query = OpenSQL(PageSql(item));
    Dataset rows = query.dataset();
    query.Reset();
    m_times.Add("查询耗时", ElapsedMs(start));
    // rowCount drives NextPage's end test, where a page with fewer than pageSize rows is the last.
    item.rowCount = rows.RecordCount();
    item.lastKey.clear();
    if (item.rowCount > 0) {
        // Reads the boundary from the last row in each order column's result field, then moves
        // back to the first row for the caller.
        rows.Last();
        for (const auto &column : m_columns) {
            const Field field = rows.FieldByName(column.field);
            // A NULL order value cannot be compared in the seek clause, so it raises instead of
            // producing a boundary.
            if (field.IsNull())
                throw OrvaError("分页排序列" + column.field + "的值为空，无法定位下一页");
            item.lastKey.push_back(field.AsString());
        }
        rows.First();
    }
    return rows;
}

Dataset TFastPageData::NextPage()
{
    // m_columns is empty only until an InitPage succeeds.
    if (m_columns.empty())
        throw OrvaError("initpage order is null");
    auto item = std::make_unique<TFastPageDataItem>();
    item->pageNo = m_current + 1;
    // The boundary for page n+1 is the last key of page n.
    if (m_current > 0) {
        const TFastPageDataItem &previous = *m_items[static_cast<std::size_t>(m_current - 1)];
        // A short page means there are no more rows; the empty result leaves m_current unchanged.
        if (previous.rowCount < m_table.pageSize)
            return Dataset(); // the current page was the last one
        item->hasStart = true;
        item->startAfter = previous.lastKey;
    }
    // When the next page is already stored, after PriorPage or GetPage moved back, it is fetched
    // again from its own stored startAfter and the new item is discarded.
    if (m_current < KnownPages()) {
        // Already visited once: fetch it again from its stored boundary.
        return GetPage(m_current + 1);
    }
    Dataset rows = Fetch(*item);
    // An empty fetch beyond page 1 is not stored, so a last page that is exactly full ends the
    // list without adding an empty page; an empty page 1 is kept, so KnownPages becomes 1.
    if (rows.RecordCount() == 0 && m_current > 0)
        return rows;
    m_items.push_back(std::move(item));
    m_current = KnownPages();
    return rows;
}

Dataset TFastPageData::PriorPage()
{
    // On page 1, or before any page, page 1 is fetched again; with no visited pages GetPage raises
    // out of bounds.
    if (m_current <= 1)
        return GetPage(1);
    return GetPage(m_current - 1);
}

Dataset TFastPageData::GetPage(std::int32_t pageNo)
{
    if (pageNo < 1 || pageNo > KnownPages())
        throw OrvaError("getpage pageno out of bounds (" + std::to_string(pageNo) + "/" + std::to_string(KnownPages()) + ")");
    TFastPageDataItem *item = m_items[static_cast<std::size_t>(pageNo - 1)].get();
    if (!item)
        throw OrvaError("getpage pageitem is null");
    // Fetching again uses the item's stored startAfter and refreshes its rowCount and lastKey with
    // the current data.
    Dataset rows = Fetch(*item);
    m_current = pageNo;
    return rows;
}

Dataset TFastPageData::GoToPage(std::int32_t pageNo)
{
    if (pageNo >= 1 && pageNo <= KnownPages())
        return GetPage(pageNo);
    if (pageNo < 1)
        return GetPage(pageNo); // raises out of bounds
    // Counts the pages still to fetch beyond the last visited one; with 5 pages known, a target of
    // 16 gives 11 and raises, while 15 is allowed.
    const std::int32_t steps = pageNo - std::max(m_current, KnownPages());
    if (steps > 10)
        throw OrvaError("more than 10 nextpage");
    // Moves to the last known page first, so NextPage continues from the end of the list instead
    // of fetching stored pages again; the rows are discarded.
    if (m_current < KnownPages())
        GetPage(KnownPages());
    Dataset rows;
    while (m_current < pageNo) {
        const std::int32_t before = m_current;
        rows = NextPage();
        // NextPage leaves m_current unchanged after a short or empty page, so a target beyond the
        // data raises instead of looping.
        if (m_current == before) // no further rows
            throw OrvaError("getpage pageno out of bounds (" + std::to_string(pageNo) + "/" +
                            std::to_string(KnownPages()) + ")");
    }
    return rows;
}

long long TFastPageData::CountTotal(bool *atLeast)
{
    // atLeast is reset first, so every return path reports a definite value.
    if (atLeast)
        *atLeast = false;
    // The estimate lookup runs at most once per InitPage, and only for a plain table name without
    // a condition; m_estimate may remain empty.
    if (!m_estimateRead) {
        m_estimateRead = true;
        if (m_table.condition.empty() && IsPlainIdentifier(m_table.table)) {
            QueryGuard query =
                OpenSQL(" SELECT nCount FROM G_Sys_PrebillCount WHERE TableName=" + QuotedStr(m_table.table));
            Dataset &data = query.dataset();
            if (!data.IsEmpty())
                m_estimate = data.FieldByName("nCount").AsInteger();
        }
    }
    // An exact count from CountExactTotal for the same table and condition takes precedence over
    // the estimate.
    const auto exact = m_exactCounts.find(m_table.table + "\n" + m_table.condition);
    if (exact != m_exactCounts.end())
        return exact->second;
    if (m_estimate)
        return *m_estimate;
    // Falls back to the rows fetched so far; with page size 50 and three full pages this gives
    // 150, and atLeast is true because the last page was full.
    long long seen = 0;
    for (const auto &item : m_items)
        seen += item ? item->rowCount : 0;
    if (atLeast)
        *atLeast = !m_items.empty() && m_items.back() && m_items.back()->rowCount == m_table.pageSize;
    return seen;
}

std::optional<long long> TFastPageData::CountExactTotal(QWidget *owner)
{
    const std::string key = m_table.table + "\n" + m_table.condition;
    const auto known = m_exactCounts.find(key);
    if (known != m_exactCounts.end())
        return known->second;
    // The guard receives the current best count; a refusal returns nullopt before any query runs.
    if (!ConfirmLargeResult(CountTotal(), "查看总数", false, owner))
        return std::nullopt;
    Status("正在计算，请稍候...");
    const auto start = std::chrono::steady_clock::now();
    ++m_countQueries;
    QueryGuard query = OpenSQL("select count(*) as total from " + m_table.table + " where " +
                               (m_table.condition.empty() ? std::string("1=1") : m_table.condition));
    Dataset &data = query.dataset();
    // An empty result counts as zero; the cached value spares later CountTotal and CountExactTotal
    // calls a query.
    const long long total = data.IsEmpty() ? 0 : data.FieldByName("total").AsInteger();
    m_times.Add("查询耗时", ElapsedMs(start));
    m_exactCounts[key] = total;
    // TotalText now finds the exact count in the cache.
    Status(TotalText());
    return total;
}

std::string TFastPageData::TotalText()
{
    bool atLeast = false;
    const long long count = CountTotal(&atLeast);
    // The "+" marks a lower bound taken from the rows seen.
    return "总记录：" + std::to_string(count) + (atLeast ? "+" : "") + "条";
}

std::string TFastPageData::PositionText(int rowInPage) const
{
    // The row number across pages is (page − 1) × pageSize + rowInPage, so page 3 of 20 rows at
    // row 5 gives 45; before any page m_current is 0 and the result is rowInPage.
    const long long row = static_cast<long long>(std::max(m_current - 1, 0)) * m_table.pageSize + rowInPage;
    return "当前第" + std::to_string(m_current) + "页，第" + std::to_string(row) + "条";
}

std::string TFastPageData::LoadText(long long count) const
{
    // Sums every timing item since InitPage, including the exact-count query.
    return "记录：" + std::to_string(count) + "条" + " 总耗时：" + TFastPageDataFunc::FormatDuration(m_times.Total());
}

std::string TFastPageData::StepText() const
{
    // Only the most recent step is shown.
    if (m_times.Items().empty())
        return "查询耗时：" + TFastPageDataFunc::FormatDuration(0);
    return m_times.Items().back().name + "：" + TFastPageDataFunc::FormatDuration(m_times.Items().back().milliseconds);
}

} // namespace orva
