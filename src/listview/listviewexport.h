#pragma once

#include "data/pagedataparams.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orva {

class Dataset;

// Which record log a sensitive export writes to (one log row per exported record).
enum class TExportLogKind { None, Orders, OriginalOrders, DeletedOrders, Quotations, DeliveryBills, Returns, Staff };

// A list's export settings (the list owns one).
struct TExportItemInfo
{
    std::string viewRightKey;  // the list's view right key; the export right is derived from it
    std::string exportName;    // default file name (rule "ExportListView_CustomName" may override)
    TExportLogKind logKind = TExportLogKind::None;
    std::string keyField;      // key of the logged records (TradeID, BillID, …)
    std::vector<std::string> sensitiveFields; // exported columns that carry masked personal data
    bool sensitivePlain = false; // they are exported in clear text (else masked)
};

// The export rules of "导出全部" (system rules; unset, zero and negative values take the defaults).
struct TExportRules
{
    long long maxNum = 500000;       // "ExportAll_MaxNum": the most rows "导出全部" exports
    long long pageSize = 15000;      // "ExportAll_PageSize": rows fetched per request
    long long verifyPageSize = 1000; // "ExportAll_VerifyPageSize": rows per request of a logged export

    static TExportRules Read();
};

struct ExportColumn
{
    std::string fieldName;
    std::string caption;
};

struct ExportRequest
{
    QWidget *owner = nullptr;
    TExportItemInfo info;
    std::vector<ExportColumn> columns; // in display order, automatic columns left out
    int shownRowCount = 0;             // the shown rows (totals row left out)
    std::function<std::string(int row, int column)> shownCell;
    bool allPages = false;             // "导出全部"
    // "导出全部" of a list that holds every row of its source (rows from a dataset or a plain
    // query): the shown rows are written, up to "ExportAll_MaxNum", and nothing is fetched.
    bool allRowsShown = false;
    TPageDataParams query; // the list's row query without paging; its condition may hold "[#checkedidwhere#]"
    std::string checkedCondition; // replaces the placeholder (the list's " in (…)" text)
    // The list's cell texts of one fetched row, per column. When empty, the fields named by the
    // columns are read from the row as text.
    std::function<std::vector<std::string>(Dataset &row)> rowTexts;
    // A query text starting "func(getpagedata" / "fun(getpagedata" (any case) that is sent as it
    // stands instead of building pages from `query`; only one request is made then.
    std::string pagedText;
    // The key value of a shown row, for the log of a sensitive export; when empty, the column of
    // the key field is used.
    std::function<std::string(int row)> shownKey;
    // Called with each fetched page before its rows are written (a clear export decrypts the
    // page's values here, a page at a time).
    std::function<void(Dataset &page)> onPage;
};

// Asks for the file through the interaction seam (.xlsx or .csv by the chosen name), checks the
// export right, writes page by page, writes the sensitive-export log rows, reports failures titled
// "无法保存". Returns the rows written, or -1 when cancelled/refused/failed.
long long ExportListView(const ExportRequest &request);

// ---- pieces used by ExportListView, public for the lists and their tests ----

// The export right key of a list: its view right key with "viewapi", "viewcustomer" and
// "vieworder" replaced by "exportexcel" (every occurrence, ignoring case).
std::string ExportRightKey(const std::string &viewRightKey);

// Text right keys. The session carries numeric rights; a text right key is granted to an
// unrestricted operator (rightsLimited 0) and otherwise when the session switch
// "Right:" + key (key lower-cased) is "1". This is the one place that decides it.
std::string TextRightSwitchName(const std::string &rightKey);
bool HasTextRight(const std::string &rightKey);

// One CSV field as the export writes it: a cell a spreadsheet would run as a formula (one that
// starts with "=", "+", "-", "@", a tab or a carriage return and is not a plain decimal number such
// as "-13.2" or "-12.50%") gets a leading "'", which makes it text; then the field is put in
// double quotes (inner quotes doubled) when it holds a quote, comma, CR or LF, or starts or ends
// with a space. Buyer names and remarks come from outside: every CSV the module writes goes
// through here.
std::string CsvField(const std::string &cell);

// The failure message of an export or save: the fixed advice plus the error text when there is one.
std::string ExportFailureMessage(const std::string &errorText);
inline constexpr const char *kExportFailureTitle = "无法保存";

// The query condition with "[#checkedidwhere#]" replaced by the checked-rows condition.
std::string ReplaceCheckedPlaceholder(const std::string &condition, const std::string &checkedCondition);

// Log targets of a sensitive export for one kind of list.
struct ExportLogTarget
{
    std::string keyField;
    std::vector<std::string> tables;    // tables searched for the keys
    std::vector<std::string> logTables; // the log table of each searched table
    std::string detailField;            // LogDetail, Remark for original orders
    std::string maskedText;             // "密文：…"
    std::string plainText;              // "明文：…"
};
// The targets of a kind; keyField/tables empty for TExportLogKind::None.
ExportLogTarget ExportLogTargetFor(TExportLogKind kind);

// The log statements for one batch of exported keys (keys must be numbers; anything else raises):
// "insert into <log>(<key>,Operator,<detail>,LogTime)  select <key>,<operator>,<detail text>,now()
//  from <table> where <key> in( <keys>)" per searched table.
std::vector<std::string> ExportLogStatements(TExportLogKind kind, bool plain, const std::string &operatorName,
                                             const std::vector<std::string> &keys);

} // namespace orva
