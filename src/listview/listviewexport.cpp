#include "listview/listviewexport.h"

#include "core/functext.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "data/pagerequest.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "ui/interaction.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <set>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <unistd.h>

namespace orva {

namespace {

std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every occurrence of what (ASCII, any case) replaced by with.
std::string ReplaceAllNoCase(const std::string &text, const std::string &what, const std::string &with)
{
    const std::string lowered = Lower(text);
    const std::string needle = Lower(what);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = lowered.find(needle); at != std::string::npos; at = lowered.find(needle, from)) {
        result.append(text, from, at - from);
        result += with;
        from = at + needle.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

constexpr const char *kCheckedPlaceholder = "[#checkedidwhere#]";
constexpr std::size_t kXlsxMaxDataRows = LXW_ROW_MAX - 1; // the first row holds the captions
constexpr std::size_t kUnlimitedRows = 1ull << 40;
constexpr long long kMaxPageSize = 1000000; // a rule beyond this is taken as this

// ---- writers: one row at a time, nothing kept in memory beyond the row ----

class RowWriter
{
public:
    virtual ~RowWriter() = default;
    virtual void WriteRow(const std::vector<std::string> &cells) = 0;
    virtual void Finish() = 0; // completes the file; raises when it could not be written
    virtual std::size_t MaxDataRows() const = 0;
};

// CSV as spreadsheet programs read it: UTF-8 with a byte-order mark, CRLF line ends, each cell as
// CsvField writes it. The .xlsx export stores every cell as text and needs no formula mark.
class CsvWriter final : public RowWriter
{
public:
    explicit CsvWriter(const std::string &path) : m_path(path)
    {
        m_out.open(path, std::ios::binary | std::ios::trunc);
        if (!m_out)
            throw OrvaError("无法创建文件：" + path);
        m_out << "\xEF\xBB\xBF";
    }
    void WriteRow(const std::vector<std::string> &cells) override
    {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line += ',';
            line += CsvField(cells[i]);
        }
        line += "\r\n";
        m_out << line;
        if (!m_out)
            throw OrvaError("无法写入文件：" + m_path);
    }
    void Finish() override
    {
        m_out.close();
        if (m_out.fail())
            throw OrvaError("无法写入文件：" + m_path);
    }
    std::size_t MaxDataRows() const override { return kUnlimitedRows; }

private:
    std::string m_path;
    std::ofstream m_out;
};

// .xlsx through libxlsxwriter in constant-memory mode: each row goes to the worksheet's temporary
// file as it is written, so a 500,000-row export needs no more memory than a short one. Cells are
// written as text (inline strings), exactly as shown.
class XlsxWriter final : public RowWriter
{
public:
    XlsxWriter(const std::string &path, const std::string &sheetName) : m_path(path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_workbook = workbook_new_opt(path.c_str(), &options);
        if (!m_workbook)
            throw OrvaError("无法创建文件：" + path);
        m_sheet = workbook_add_worksheet(m_workbook, sheetName.empty() ? nullptr : sheetName.c_str());
        if (!m_sheet)
            m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        if (!m_sheet)
            throw OrvaError("无法创建工作表：" + path);
    }
    ~XlsxWriter() override
    {
        if (m_workbook)
            workbook_close(m_workbook); // frees it; the caller removes the unfinished file
    }
    void WriteRow(const std::vector<std::string> &cells) override
    {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (cells[column].empty())
                continue;
            const lxw_error error = worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(column),
                                                           cells[column].c_str(), nullptr);
            if (error != LXW_NO_ERROR)
                throw OrvaError("第" + std::to_string(m_row + 1) + "行第" + std::to_string(column + 1) +
                                "列无法写入：" + lxw_strerror(error));
        }
        ++m_row;
    }
    void Finish() override
    {
        const lxw_error error = workbook_close(m_workbook);
        m_workbook = nullptr;
        if (error != LXW_NO_ERROR)
            throw OrvaError("无法写入文件：" + m_path + "（" + lxw_strerror(error) + "）");
    }
    std::size_t MaxDataRows() const override { return kXlsxMaxDataRows; }

private:
    std::string m_path;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_row_t m_row = 0;
};

// A worksheet name Excel accepts: at most 31 characters, none of []:*?/\ .
std::string SheetName(const std::string &name)
{
    std::string clean;
    for (char c : name)
        if (std::string("[]:*?/\\").find(c) == std::string::npos)
            clean += c;
    clean = CutToChars(clean, 31);
    return clean.empty() ? "Sheet1" : clean;
}

// The default file name offered in the save dialog.
std::string DefaultFileName(const TExportItemInfo &info)
{
    std::string name = ReadCfgSys("ExportListView_CustomName");
    if (name == "-1" || name.empty())
        name = info.exportName;
    std::string clean;
    for (char c : name)
        if (std::string("/\\:*?\"<>|").find(c) == std::string::npos && static_cast<unsigned char>(c) >= 32)
            clean += c;
    return clean.empty() ? "导出" : clean;
}

// The file being written: a temporary name beside the target, renamed over it once complete, and
// removed when anything fails, so that a failed export never leaves a half-written file.
class PendingFile
{
public:
    explicit PendingFile(const std::string &target) : m_target(target)
    {
        static std::atomic<int> counter{0};
        const std::filesystem::path path(target);
        m_temp = (path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                                        std::to_string(++counter) + ".part"))
                     .string();
        // Open it now so that an unwritable folder is reported before any row is fetched.
        std::ofstream probe(m_temp, std::ios::binary | std::ios::trunc);
        if (!probe)
            throw OrvaError("无法创建文件：" + target);
        m_created = true;
    }
    ~PendingFile()
    {
        if (m_created) {
            std::error_code ignored;
            std::filesystem::remove(m_temp, ignored);
        }
    }
    const std::string &temp() const { return m_temp; }
    void Commit()
    {
        std::error_code error;
        std::filesystem::rename(m_temp, m_target, error);
        if (error)
            throw OrvaError("无法保存文件：" + m_target + "（" + error.message() + "）");
        m_created = false;
    }

private:
    std::string m_target;
    std::string m_temp;
    bool m_created = false;
};

bool IsCsvName(const std::string &path)
{
    return Lower(std::filesystem::path(path).extension().string()) == ".csv";
}

std::string WithExtension(const std::string &path)
{
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext == ".csv" || ext == ".xlsx")
        return path;
    return path + ".xlsx";
}

// Whether any exported column carries sensitive data of a list that logs its exports.
bool ExportIsLogged(const ExportRequest &request)
{
    if (request.info.logKind == TExportLogKind::None)
        return false;
    for (const ExportColumn &column : request.columns)
        for (const std::string &field : request.info.sensitiveFields)
            if (Lower(column.fieldName) == Lower(field))
                return true;
    return false;
}

std::string KeyFieldOf(const ExportRequest &request)
{
    if (!request.info.keyField.empty())
        return request.info.keyField;
    if (!request.query.keyField.empty())
        return request.query.keyField;
    return ExportLogTargetFor(request.info.logKind).keyField;
}

// The paged query of "导出全部": the list's request, or the request a "GetPageData" call text
// stands for (so that it can be fetched page by page like any other).
TPageDataParams PagedQuery(const ExportRequest &request)
{
    TPageDataParams params = request.query;
    if (!request.pagedText.empty()) {
        // The prefix is matched in any case ("func(getpagedata", "Fun(GetPageData", …). The
        // checked-rows condition holds the call's separators, so it goes into the parsed condition.
        std::string text = request.pagedText;
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start != std::string::npos) {
            const std::string head = Lower(text.substr(start, 5));
            if (head == "func(")
                text.replace(start, 4, "Func");
            else if (head.rfind("fun(", 0) == 0)
                text.replace(start, 3, "Fun");
        }
        CallText call;
        if (!ParseCallText(text, call) || Lower(call.name) != "getpagedata" || call.arguments.size() < 9)
            throw OrvaError("无法分页读取：" + request.pagedText);
        params.table = call.arguments[0];
        params.keyField = call.arguments[1];
        params.fieldList = call.arguments[2];
        params.condition = ReplaceCheckedPlaceholder(call.arguments[5], request.checkedCondition);
        params.groupBy = call.arguments[6];
        params.orderBy = call.arguments[7];
        try {
            params.rowOffset = std::stoi(call.arguments[8]);
        } catch (const std::exception &) {
            throw OrvaError("无法分页读取：" + request.pagedText);
        }
    } else {
        params.condition = ReplaceCheckedPlaceholder(params.condition, request.checkedCondition);
    }
    if (params.table.empty())
        throw OrvaError("导出的查询没有数据表");
    // LIMIT pages are only disjoint under a fixed order: without one, order by the key.
    if (params.orderBy.empty() && params.groupBy.empty())
        params.orderBy = params.keyField;
    return params;
}

std::vector<std::string> RowTexts(const ExportRequest &request, Dataset &row)
{
    if (request.rowTexts)
        return request.rowTexts(row);
    std::vector<std::string> cells;
    cells.reserve(request.columns.size());
    for (const ExportColumn &column : request.columns)
        cells.push_back(row.FieldByName(column.fieldName).AsString());
    return cells;
}

void WriteLogRows(const ExportRequest &request, const std::vector<std::string> &exportedKeys, long long batchSize)
{
    // A record shown on several rows (an order with several goods lines) is logged once, also
    // when its rows fall into different batches.
    std::vector<std::string> keys;
    std::set<long long> seen;
    for (const std::string &key : exportedKeys) {
        long long value = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
        if (!key.empty() && ec == std::errc() && end == key.data() + key.size() && !seen.insert(value).second)
            continue;
        keys.push_back(key); // anything not a number is refused with its text by the statements
    }
    // Every record's row in one batch (one transaction): an export is logged whole or not at all,
    // and its file is kept only after that. The keys go in statements of batchSize keys each.
    const std::string &op = HostSession().operatorName;
    std::string sql;
    for (std::size_t from = 0; from < keys.size(); from += static_cast<std::size_t>(batchSize)) {
        const std::size_t to = std::min(keys.size(), from + static_cast<std::size_t>(batchSize));
        const std::vector<std::string> batch(keys.begin() + static_cast<std::ptrdiff_t>(from),
                                             keys.begin() + static_cast<std::ptrdiff_t>(to));
        for (const std::string &statement :
             ExportLogStatements(request.info.logKind, request.info.sensitivePlain, op, batch))
            sql += (sql.empty() ? "" : ";") + statement;
    }
    if (!sql.empty())
        ExecSQL(sql);
}

struct ExportOutcome
{
    long long rows = 0;
    bool truncated = false;
    long long limit = 0;
};

ExportOutcome WriteShownRows(const ExportRequest &request, RowWriter &writer, bool logged, long long maxRows,
                             std::vector<std::string> &keys)
{
    ExportOutcome outcome;
    int keyColumn = -1;
    if (logged && !request.shownKey) {
        const std::string keyField = Lower(KeyFieldOf(request));
        for (std::size_t i = 0; i < request.columns.size(); ++i)
            if (Lower(request.columns[i].fieldName) == keyField)
                keyColumn = static_cast<int>(i);
        if (keyColumn < 0)
            throw OrvaError("导出敏感数据需要记录日志，但列表没有关键字列：" + KeyFieldOf(request));
    }
    const long long count =
        std::min<long long>({request.shownRowCount, static_cast<long long>(writer.MaxDataRows()), maxRows});
    std::vector<std::string> cells(request.columns.size());
    for (int row = 0; row < count; ++row) {
        for (std::size_t column = 0; column < request.columns.size(); ++column)
            cells[column] = request.shownCell ? request.shownCell(row, static_cast<int>(column)) : std::string();
        writer.WriteRow(cells);
        if (logged)
            keys.push_back(request.shownKey ? request.shownKey(row) : cells[static_cast<std::size_t>(keyColumn)]);
    }
    outcome.rows = count;
    outcome.truncated = count < request.shownRowCount;
    outcome.limit = count;
    return outcome;
}

ExportOutcome WriteAllPages(const ExportRequest &request, RowWriter &writer, bool logged, long long pageSize,
                            long long maxRows, std::vector<std::string> &keys)
{
    ExportOutcome outcome;
    const long long maxNum = std::min<long long>(
        {maxRows, static_cast<long long>(writer.MaxDataRows()), std::numeric_limits<std::int32_t>::max() / 2});
    outcome.limit = maxNum;
    const TPageDataParams base = PagedQuery(request);
    const std::string keyField = logged ? KeyFieldOf(request) : std::string();
    DataService &service = HostData();

    auto fetch = [&](long long offset, long long size) {
        TPageDataParams page = base;
        page.pageNo = 1;
        page.pageSize = static_cast<std::int32_t>(size);
        page.rowOffset = static_cast<std::int32_t>(base.rowOffset + offset);
        return QueryGuard(service, service.OpenFunction(BuildPageRequest(page, true)));
    };

    while (outcome.rows < maxNum) {
        const long long want = std::min(pageSize, maxNum - outcome.rows);
        QueryGuard query = fetch(outcome.rows, want);
        Dataset &rows = query.dataset();
        const int fetched = rows.RecordCount();
        if (request.onPage)
            request.onPage(rows);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            writer.WriteRow(RowTexts(request, rows));
            if (logged)
                keys.push_back(rows.FieldByName(keyField).AsString());
        }
        outcome.rows += fetched;
        if (fetched < want)
            return outcome; // the last page
    }
    // The limit was reached: say so when rows were left out.
    QueryGuard probe = fetch(outcome.rows, 1);
    outcome.truncated = probe.dataset().RecordCount() > 0;
    return outcome;
}

} // namespace

namespace {

// Whether a cell is a plain decimal number as the list shows it: an optional "-", digits with an
// optional fraction, and an optional "%" (rates). A spreadsheet reads such a cell as that number
// and never as a formula.
bool IsPlainNumberCell(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (point != std::string_view::npos && fraction.empty())
        return false;
    return !(whole.empty() && fraction.empty()) && digits(whole) && digits(fraction);
}

// A cell a spreadsheet would take for a formula when it opens the file: one that starts with "=",
// "+", "-", "@", a tab or a carriage return, unless it is a plain number (so "-13.2" stays a number).
bool ReadsAsFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
           !IsPlainNumberCell(text);
}

} // namespace

std::string CsvField(const std::string &cell)
{
    const std::string text = ReadsAsFormula(cell) ? "'" + cell : cell;
    const bool quote = text.find_first_of("\",\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

TExportRules TExportRules::Read()
{
    // A rule of zero or less would export nothing (or fetch nothing per request): the default holds.
    auto rule = [](const char *key, long long defaultValue) {
        const long long value = ReadCfgSysInt(key, defaultValue);
        return value > 0 ? value : defaultValue;
    };
    TExportRules rules;
    rules.maxNum = rule("ExportAll_MaxNum", rules.maxNum);
    rules.pageSize = rule("ExportAll_PageSize", rules.pageSize);
    rules.verifyPageSize = rule("ExportAll_VerifyPageSize", rules.verifyPageSize);
    return rules;
}

std::string ExportRightKey(const std::string &viewRightKey)
{
    std::string key = viewRightKey;
    for (const char *word : {"viewapi", "viewcustomer", "vieworder"})
        key = ReplaceAllNoCase(key, word, "exportexcel");
    return key;
}

std::string TextRightSwitchName(const std::string &rightKey)
{
    return "Right:" + Lower(rightKey);
}

bool HasTextRight(const std::string &rightKey)
{
    const Session &session = HostSession();
    if (session.rightsLimited == 0)
        return true;
    const auto it = session.switches.find(TextRightSwitchName(rightKey));
    return it != session.switches.end() && it->second == "1";
}

std::string ExportFailureMessage(const std::string &errorText)
{
    return "数据量过大，需要占用大量的时间且可能造成其它客户端卡顿。\r\n\r\n请通过时间范围或其它条件进行筛选后重新操作！\r\n" +
           errorText;
}

std::string ReplaceCheckedPlaceholder(const std::string &condition, const std::string &checkedCondition)
{
    return ReplaceAllNoCase(condition, kCheckedPlaceholder, checkedCondition);
}

long long ExportListView(const ExportRequest &request)
{
    const TExportItemInfo &info = request.info;
    if (!info.viewRightKey.empty()) {
        const std::string rightKey = ExportRightKey(info.viewRightKey);
        if (!HasTextRight(rightKey)) {
            ShowMessage("您无【导出】的操作权限（" + rightKey + "），可向管理员申请开通此权限。", "提示",
                        MessageIcon::Warning, request.owner);
            return -1;
        }
    }

    const bool fetchPages = request.allPages && !request.allRowsShown;
    // A query restricted to the checked rows needs checked rows.
    if (fetchPages && request.checkedCondition.find_first_not_of(' ') == std::string::npos &&
        (Lower(request.query.condition).find(kCheckedPlaceholder) != std::string::npos ||
         Lower(request.pagedText).find(kCheckedPlaceholder) != std::string::npos)) {
        ShowMessage("请先勾选要导出的记录！", "提示", MessageIcon::Information, request.owner);
        return -1;
    }

    const std::string chosen = ActiveInteraction().SaveFileName(request.owner, "导出", DefaultFileName(info),
                                                                "Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)");
    if (chosen.empty())
        return -1;
    const std::string path = WithExtension(chosen);

    ExportOutcome outcome;
    try {
        const bool logged = ExportIsLogged(request);
        PendingFile file(path);
        std::unique_ptr<RowWriter> writer;
        if (IsCsvName(path))
            writer = std::make_unique<CsvWriter>(file.temp());
        else
            writer = std::make_unique<XlsxWriter>(file.temp(), SheetName(info.exportName));

        std::vector<std::string> captions;
        for (const ExportColumn &column : request.columns)
            captions.push_back(column.caption);
        writer->WriteRow(captions);

        const TExportRules rules = TExportRules::Read();
        const long long pageSize = std::min(logged ? rules.verifyPageSize : rules.pageSize, kMaxPageSize);
        std::vector<std::string> keys;
        if (fetchPages)
            outcome = WriteAllPages(request, *writer, logged, pageSize, rules.maxNum, keys);
        else
            outcome = WriteShownRows(request, *writer, logged,
                                     request.allPages ? rules.maxNum : std::numeric_limits<long long>::max(), keys);
        writer->Finish();
        writer.reset();
        // The log rows of a sensitive export are written before the file takes its name: an
        // export that could not be logged leaves no file.
        if (logged)
            WriteLogRows(request, keys, std::min(rules.verifyPageSize, kMaxPageSize));
        file.Commit();
    } catch (const std::exception &error) {
        ShowMessage(ExportFailureMessage(error.what()), kExportFailureTitle, MessageIcon::Error, request.owner);
        return -1;
    }
    if (outcome.truncated)
        ShowMessage("数据超过" + std::to_string(outcome.limit) + "条，只导出了前" + std::to_string(outcome.rows) + "条。",
                    "提示", MessageIcon::Information, request.owner);
    return outcome.rows;
}

} // namespace orva
