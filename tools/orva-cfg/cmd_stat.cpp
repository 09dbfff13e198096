// orva-cfg stat: runs a saved statistic item or a given statement through the statistic checks
// and the data service's read-only path, and prints the result as tab-separated text.
#include "statementinput.h"
#include "subcommand.h"

#include "data/sqlcheck_core.h"
#include "host/app/hostcontext.h"
#include "host/app/hostsession.h"
#include "host/db/mariadbdataservice.h"
#include "host/db/queryutil.h"

#include "orva/error.h"
#include "orva/session.h"
#include "staff/mystaaccess.h"
#include "orva/tablecache.h"

#include <cstdio>
#include <string>

namespace orva::cfgtool {

namespace {

// A cell for tab-separated output: backslash, tab and line breaks escaped, null as \N.
std::string TsvCell(const orva::Dataset::Cell &cell)
{
    // A null cell is written as \N, so it stays distinct from an empty string, which prints as an
    // empty field.
    if (!cell)
        return "\\N";
    std::string out;
    for (const char c : *cell) {
        switch (c) {
        // A literal backslash is doubled so that a reader can tell the two characters "\t" in the
        // data from an escaped tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

void PrintTsv(const orva::Dataset &rows)
{
    std::string line;
    for (int c = 0; c < rows.FieldCount(); ++c) {
        if (c)
            line += '\t';
        // Column names pass through the same escaping; wrapped in a filled Cell, they never print
        // as \N.
        line += TsvCell(orva::Dataset::Cell(rows.ColumnAt(c).name));
    }
    std::printf("%s\n", line.c_str());
    // Rows are walked by physical index, not through the First/Next cursor.
    for (int r = 0; r < rows.PhysicalRowCount(); ++r) {
        line.clear();
        const orva::Dataset::Row &row = rows.PhysicalRow(r);
        for (int c = 0; c < rows.FieldCount(); ++c) {
            if (c)
                line += '\t';
            // A row shorter than the field count is padded with null cells. For example, a 2-cell
            // row in a 3-column result ends with "\t\N".
            line += TsvCell(c < static_cast<int>(row.size()) ? row[c] : orva::Dataset::Cell());
        }
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}

// Prints the reason to stderr and returns status 1, so callers can write "return Refuse(...)".
int Refuse(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int RunStat(const std::vector<std::string> &arguments)
{
    OptionReader reader(arguments);
    orva::host::HostOptions options;
    reader.Take("--db", options.dbUrl);
    reader.Take("--data-dir", options.dataDir);
    reader.Take("--operator", options.operatorName);
    // Giving --rights at all, even with an empty list, switches the session to limited rights.
    if (std::string rights; reader.Take("--rights", rights)) {
        options.rightsLimited = true;
        options.rights = orva::host::ParseRightsList(rights);
    }
    std::string item;
    const bool byItem = reader.Take("--item", item);
    const bool fromStdin = reader.TakeFlag("-");
    const std::vector<std::string> rest = reader.Rest();
    for (const std::string &argument : rest) {
        if (argument.rfind("--", 0) == 0 || rest.size() > 1)
            throw orva::OrvaError("无法识别的参数：" + argument);
    }
    // Exactly one source is allowed: --item, "-", or one file path. For example, "--item 5 q.sql"
    // counts 2 and is refused.
    const int sources = (byItem ? 1 : 0) + (fromStdin ? 1 : 0) + (rest.empty() ? 0 : 1);
    if (sources != 1)
        throw orva::OrvaError("须给出 --item ID、语句文件或 -（标准输入）之一");
    long long itemId = 0;
    if (byItem) {
        // At most 10 digits, so std::stoll cannot overflow. For example, "12a" or "" is refused
        // here.
        if (item.empty() || item.size() > 10 || item.find_first_not_of("0123456789") != std::string::npos)
            throw orva::OrvaError("项目编号须为数字：" + item);
        itemId = std::stoll(item);
    }
    // The statement is read before the database opens, so an unreadable file fails without
    // connecting.
    const std::string statementText = byItem ? std::string() : ReadStatementText(fromStdin ? "-" : rest.front());

    orva::host::HostContext context(options);
    context.OpenDatabase();
    orva::host::MariaDbDataService &service = *context.dataService();
    orva::TableCache &cache = *context.tableCache();
    // System rules come from the table cache; a missing or empty value is reported as "-1".
    const orva::sqlcheck::RuleReader rules = [&cache](const std::string &key) {
        const std::string value = cache.LookupValue("G_Cfg_Sys", "CfgKey", key, "CfgValue");
        return value.empty() ? std::string("-1") : value;
    };
    const orva::sqlcheck::NoticeSink notice = [](const std::string &text) {
        std::fprintf(stderr, "%s\n", text.c_str());
    };

    std::string sql;
    if (byItem) {
        // Refused as the viewer refuses it: a disabled item, or one bound to a right the operator
        // lacks, does not run.
        const orva::Dataset state =
            orva::host::QueryRows(service, "select RightID,bBlockUp from G_Cfg_MySta where ItemID=" + std::to_string(itemId));
        if (state.IsEmpty())
            return Refuse(orva::mysta::kItemMissingMessage + std::to_string(itemId));
        // ItemRunRefusal gives an empty string when the item may run, and otherwise the message to
        // show.
        if (const std::string refusal = orva::mysta::ItemRunRefusal(
                context.session(), state.FieldByName("bBlockUp").AsBoolean(), state.FieldByName("RightID").AsInteger());
            !refusal.empty())
            return Refuse(refusal);
        orva::Dataset found = orva::host::QueryRows(
            service, "select OrderText,sSQL,bTest,bPaging,pageRows,isParamIN from G_Cfg_MySta where ItemID="
                         + std::to_string(itemId));
        if (found.IsEmpty())
            return Refuse(orva::mysta::kItemMissingMessage + std::to_string(itemId));
        sql = found.FieldByName("sSQL").AsString();
        const std::string refusal =
            orva::sqlcheck::CheckStatisticRun(sql, found.FieldByName("isParamIN").AsString(), rules, notice);
        if (!refusal.empty())
            return Refuse(refusal);
    } else {
        sql = statementText;
        // Text made only of blanks and line breaks is refused before the statement check.
        if (sql.find_first_not_of(" \t\r\n") == std::string::npos)
            return Refuse("请输入SQL语句！");
        const std::string verdict = orva::sqlcheck::CheckStatisticSql(sql, rules, notice);
        // CheckStatisticSql returns "1" when the statement passes and the refusal reason
        // otherwise.
        if (verdict != "1")
            return Refuse(verdict);
    }

    orva::QueryHandle *handle = nullptr;
    try {
        handle = service.OpenReadOnlyQuery(sql);
    } catch (const orva::OrvaError &error) {
        return Refuse(error.what());
    }
    // The result is copied into rows before the handle is released, so printing does not touch the
    // handle.
    const orva::Dataset rows = *service.GetDataSet(handle);
    service.Release(handle);
    PrintTsv(rows);
    return 0;
}

const SubcommandRegistration registration({
    "stat",
    "stat [--db URL] [--data-dir DIR] [--operator NAME] [--rights LIST] (--item ID | FILE | -)",
    "经只读统计通道运行已保存的自定义统计项目或给出的语句（先做统计语句检查；已禁用的项目及操作员无关联权限的项目不运行，--operator/--rights 与桌面程序相同），以制表符分隔输出结果（首行为列名）；拒绝或出错时输出原因并以非零状态退出",
    RunStat,
});

} // namespace
} // namespace orva::cfgtool
