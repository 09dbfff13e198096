#pragma once

// Running a saved statistic in the viewer: filling the statement's placeholders, the paging
// markers, the pager texts and the export guard for old Pinduoduo orders. Plain functions over
// text and datasets, so that tests call them without a window.

#include <map>
#include <string>
#include <vector>

namespace orva {
class Dataset;
}

namespace orva::mysta {

// The placeholders a statement may hold for the viewer's filter inputs, in the order the filter
// items fill them when an item does not name its own.
inline const std::vector<std::string> &Placeholders()
{
    static const std::vector<std::string> names{"@P", "@P1", "@P2"};
    return names;
}

// Replaces "@P", "@P1" and "@P2" (each only as a whole token: "@Page" or "@P12" stay) by the given
// values as quoted SQL text literals. A placeholder without a value stays as written. Text inside
// the statement's own quoted literals is left alone. A value can only ever become one literal.
std::string SubstitutePlaceholders(const std::string &sql, const std::map<std::string, std::string> &values);

// The paging markers: "_bPageCount_" is 1 in the statement that counts the rows and 0 in the one
// that fetches them; "_Rows_" is the "offset,count" of the page fetched (all rows when not paging),
// for a statement that places its own "limit _Rows_".
inline constexpr const char *kPageCountMarker = "_bPageCount_";
inline constexpr const char *kRowsMarker = "_Rows_";

// What the pager needs to know about the statement's outermost query (outside brackets, quoted
// literals and comments): whether it ends in an ORDER BY list and whether it has its own LIMIT.
struct OuterClauses
{
    bool orderBy = false;
    bool limit = false;
};
OuterClauses FindOuterClauses(const std::string &sql);

// Whether paging appends a tie-break to the statement's ORDER BY, so that it needs the number of
// result columns (PageStatement's `columnCount`).
bool PagingNeedsColumnCount(const std::string &sql);

// The statement that fetches one page (1-based). Without paging it fetches everything. A paged
// statement with the "_Rows_" marker places the page itself. Otherwise the page's limit is
// appended to the statement, so that the server applies it in the statement's own order (a
// derived table would lose the ORDER BY); an ORDER BY list gets every result column (1 to
// `columnCount`) appended as a tie-break, so that rows sharing an order value fall on the same page
// every time and each row is shown once. Only a statement with its own outer LIMIT is wrapped in a
// derived table, where its ORDER BY stays in force because of that LIMIT.
std::string PageStatement(const std::string &sql, bool paging, int pageRows, int page, int columnCount = 0);
// The statement that learns the result columns without reading rows.
std::string ColumnProbeStatement(const std::string &sql);
// The statement that counts the rows of a paged result.
std::string CountStatement(const std::string &sql);

int PageCount(long long total, int pageRows);
std::string RecordCountText(long long total);          // "共：" n "条"
std::string PageInfoText(int pageCount, int page);       // "总" m "页，当前第" k "页"

// Export guard. A row is a Pinduoduo order when one of its platform columns (ShopType, PlatType,
// PlatformType, Platform, PlatformName, 平台, 平台类型, 店铺类型, 店铺平台 — any letter case) holds
// "拼多多", "pdd" or "pinduoduo"; it is older than three months when one of its order-date columns
// (TradeTime, PayTime, CreateTime, OrderTime, TradeCreateTime, 下单时间, 付款时间, 订单时间, 创建时间,
// 交易时间) holds a date before `cutoff` ("yyyy-mm-dd hh:nn:ss"). Empty dates and the empty date
// 1900-01-01 say nothing about the age.
bool HoldsOldPinduoduoOrders(const Dataset &rows, const std::string &cutoff);
// Three months before today, "yyyy-mm-dd hh:nn:ss".
std::string ThreeMonthsAgo();
inline constexpr const char *kOldPinduoduoExportMessage = "列表数据包含拼多多平台3个月之前的订单信息，禁止导出！";

} // namespace orva::mysta
