// orva-cfg import-freight: the combined freight fee import ("区域", "资费" and optionally
// "补充策略" sheets linked by the area code) into one template, headless, with the checks and
// messages of the screen. One line per message; the exit status is 1 when any line was refused,
// and then nothing is written.
#include "subcommand.h"

#include "host/app/hostcontext.h"
#include "host/db/mariadbdataservice.h"

#include "core/sqlquote.h"
#include "freight/freightcombinedimport.h"
#include "freight/freightimportsql.h"
#include "import/workbook.h"
#include "orva/error.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace orva::cfgtool {

namespace {

// The sheet table of the workbook with that name, "" when it has none.
std::string SheetTable(const orva::workbook::Workbook &book, const std::string &name)
{
    // Sheet tables carry a trailing "$" after the sheet name (as in "区域$"), so the name is looked
    // up with "$" appended; the match must be exact.
    const auto &tables = book.SheetTables();
    const auto found = std::find(tables.begin(), tables.end(), name + "$");
    return found == tables.end() ? std::string() : *found;
}

// The workbook is read and its headings are mapped before any database work, so a file with
// missing sheets or headings is refused without connecting. The exit status is 1 for a mapping
// problem, an unknown template or any refused line.
int RunImportFreight(const std::vector<std::string> &arguments)
{
    OptionReader reader(arguments);
    orva::host::HostOptions options;
    reader.Take("--db", options.dbUrl);
    reader.Take("--data-dir", options.dataDir);
    std::string templateName;
    if (!reader.Take("--template", templateName) || templateName.empty())
        throw orva::OrvaError("须给出 --template 模板名称");
    // Rest() is read only after all options are taken, so the single remaining argument is the
    // file; both zero and two positional arguments fail here.
    if (reader.Rest().size() != 1)
        throw orva::OrvaError("须给出一个Excel文件");
    const std::string file = reader.Rest().front();

    const orva::workbook::Workbook book = orva::workbook::Workbook::Open(file);
    const std::string areaTable = SheetTable(book, "区域");
    const std::string feeTable = SheetTable(book, "资费");
    const std::string extraTable = SheetTable(book, "补充策略");
    // Only the area and fee sheets are required. "补充策略" is optional and stays "" when absent.
    if (areaTable.empty() || feeTable.empty())
        throw orva::OrvaError("Excel文件须有“区域”和“资费”两个工作表：" + file);
    const orva::Dataset areas = book.Query("select * from [" + areaTable + "]");
    const orva::Dataset fees = book.Query("select * from [" + feeTable + "]");
    // extras stays an empty Dataset when there is no extra sheet. It is later passed as nullptr,
    // so the import can tell a missing sheet from an empty one.
    orva::Dataset extras;
    if (!extraTable.empty())
        extras = book.Query("select * from [" + extraTable + "]");

    using orva::FreightCombinedImport;
    using orva::FreightSheetMapping;
    const FreightSheetMapping areaMap = FreightSheetMapping::ByHeadings(areas, FreightCombinedImport::AreaFields());
    const FreightSheetMapping feeMap = FreightSheetMapping::ByHeadings(fees, FreightCombinedImport::FeeFields());
    const FreightSheetMapping extraMap = extraTable.empty()
                                             ? FreightSheetMapping()
                                             : FreightSheetMapping::ByHeadings(extras, FreightCombinedImport::ExtraFields());
    // The extra mapping is checked only when the extra sheet exists. A non-empty result is the
    // message, which goes to stderr with status 1.
    const std::string mapping = FreightCombinedImport::CheckMapping(areaMap, feeMap, extraMap, !extraTable.empty());
    if (!mapping.empty()) {
        std::fprintf(stderr, "%s\n", mapping.c_str());
        return 1;
    }

    orva::host::HostContext context(options);
    context.OpenDatabase();
    orva::FreightSql sql = orva::FreightSql::OverService(*context.dataService());
    // The template name goes through QuotedStr before being appended to the query as a string
    // literal.
    const orva::Dataset found = sql.read("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName = " +
                                         orva::QuotedStr(templateName));
    if (found.IsEmpty()) {
        std::fprintf(stderr, "物流资费模板不存在：%s\n", templateName.c_str());
        return 1;
    }
    // The template id comes from the current row of the lookup result. "orva-cfg" is handed to the
    // import alongside it.
    FreightCombinedImport import(sql, found.FieldByName("LogFTmplID").AsInteger(), "orva-cfg");
    const orva::FreightImportOutcome outcome =
        import.Run(areas, areaMap, fees, feeMap, extraTable.empty() ? nullptr : &extras, extraMap);
    for (const std::string &line : outcome.Lines())
        std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    // The message lines are printed whether or not the import was refused. The status tells
    // scripts whether anything was written.
    return outcome.Refused() ? 1 : 0;
}

// A namespace-scope object whose constructor adds this subcommand to the registry during static
// initialisation, before main looks it up.
const SubcommandRegistration registration({
    "import-freight",
    "import-freight [--db URL] [--data-dir DIR] --template NAME FILE",
    "把Excel文件的“区域”“资费”“补充策略”工作表（按区域代码关联）导入到指定的物流资费模板：校验与界面相同，每条提示一行；"
    "有任何一行不通过时不写入任何数据并以状态 1 退出",
    RunImportFreight,
});

} // namespace
} // namespace orva::cfgtool
