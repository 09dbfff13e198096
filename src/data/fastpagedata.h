#pragma once

#include "orva/dataset.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace orva {

// Duration texts of the pager's status line.
struct TFastPageDataFunc
{
    // "<h>小时<m>分<s.mmm>秒" from milliseconds (hours above 3,600,000 ms, minutes above 60,000 ms
    // of the rest); seconds always carry three decimals.
    static std::string FormatDuration(long long milliseconds);
};

// One column of the order: the expression as written, the dataset field that carries its value,
// and its direction.
struct TFastPageDataItemInfo
{
    std::string column;
    std::string field;
    bool descending = false;
};

// One visited page: the key values of the last row of the page before it (none for page 1) and
// of its own last row, and how many rows it held.
struct TFastPageDataItem
{
    std::int32_t pageNo = 0;
    bool hasStart = false;
    std::vector<std::string> startAfter;
    std::vector<std::string> lastKey;
    int rowCount = 0;
};

// What is paged.
struct TFastPageDataTable
{
    std::string table;
    std::string fields;
    std::string condition;
    std::string order;
    std::int32_t pageSize = 0;
};

struct TFastPageDataTimeItem
{
    std::string name;
    long long milliseconds = 0;
};

class TFastPageDataTime
{
public:
    void Clear() { m_items.clear(); }
    void Add(std::string name, long long milliseconds) { m_items.push_back({std::move(name), milliseconds}); }
    long long Total() const;
    const std::vector<TFastPageDataTimeItem> &Items() const { return m_items; }

private:
    std::vector<TFastPageDataTimeItem> m_items;
};

// A seek pager for very large lists: it keeps the boundary key of every visited page, so the
// next page is "the rows beyond the last key, in the same order, LIMIT page size" instead of a
// growing offset. The first column of the order decides the comparison ("<" for " desc", ">"
// otherwise); further order columns break ties: a > x OR (a = x AND b > y). The list's key field
// ends the order (appended in the last column's direction when the order lacks it), so that rows
// sharing the boundary value are neither skipped nor repeated.
class TFastPageData
{
public:
    // Raises "initpage fields is null" / "initpage order is null" / "initpage keyfield is null";
    // a page size below 1 or above the session's page limit raises
    // "getpagesize is error(<size>,<limit>)". Clears the visited pages and timing items.
    void InitPage(const std::string &table, const std::string &keyField, const std::string &fields,
                  const std::string &condition, const std::string &order, std::int32_t pageSize);

    // The next page after the current one (page 1 after InitPage). An empty dataset when there
    // are no further rows (the current page stays).
    Dataset NextPage();
    Dataset PriorPage();
    // A page already visited; raises "getpage pageno out of bounds (<page>/<known>)".
    Dataset GetPage(std::int32_t pageNo);
    // Any page up to ten pages beyond the last visited one; further raises "more than 10 nextpage".
    Dataset GoToPage(std::int32_t pageNo);

    // The SQL of a visited page (for the tests and EXPLAIN).
    std::string PageSql(const TFastPageDataItem &item) const;
    std::string SeekCondition(const std::vector<std::string> &after) const;

    // The count for the status line: the kept estimate of G_Sys_PrebillCount for a table without
    // condition, else the rows seen so far (atLeast set while more may follow).
    long long CountTotal(bool *atLeast = nullptr);
    // The exact count ("查看总数"), asked once per table and condition, after the large-result
    // guard; nullopt when the guard refused.
    std::optional<long long> CountExactTotal(QWidget *owner = nullptr);

    // Status texts.
    std::string TotalText();
    std::string PositionText(int rowInPage) const; // rowInPage 1-based
    std::string LoadText(long long count) const;
    std::string StepText() const;                   // "查询耗时：<last step>"

    std::string SeekOperator() const { return m_columns.empty() ? std::string() : (m_columns[0].descending ? "<" : ">"); }
    const std::vector<TFastPageDataItemInfo> &OrderColumns() const { return m_columns; }
    const TFastPageDataTable &Table() const { return m_table; }
    std::int32_t CurrentPage() const { return m_current; }
    std::int32_t KnownPages() const { return static_cast<std::int32_t>(m_items.size()); }
    const TFastPageDataTime &Times() const { return m_times; }
    int CountQueries() const { return m_countQueries; }
    // Receives "正在计算，请稍候..." and the other status texts as they change.
    void SetStatusSink(std::function<void(const std::string &)> sink) { m_status = std::move(sink); }

private:
    Dataset Fetch(TFastPageDataItem &item);
    void Status(const std::string &text) const
    {
        if (m_status)
            m_status(text);
    }

    TFastPageDataTable m_table;
    std::vector<TFastPageDataItemInfo> m_columns;
    std::vector<std::unique_ptr<TFastPageDataItem>> m_items; // index = page − 1
    std::int32_t m_current = 0;
    TFastPageDataTime m_times;
    std::map<std::string, long long> m_exactCounts; // by table + condition
    std::optional<long long> m_estimate;
    bool m_estimateRead = false;
    int m_countQueries = 0;
    std::function<void(const std::string &)> m_status;
};

} // namespace orva
