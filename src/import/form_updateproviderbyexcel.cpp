/*
 * Supplier update by workbook: each sheet line is checked and, when accepted, turned into an
 * update statement plus a key-log statement. The check looks the supplier up by name in a table
 * read once, rejects blank or unknown names and a deposit that is not a number, and builds the SET
 * list only from the optional columns the line has. A line with nothing to update is refused. The
 * registrar creates the form from the workbook file and sheet the menu request carries.
 */
#include "import/form_updateproviderbyexcel.h"

#include "core/sqlquote.h"
#include "data/logroutines.h"
#include "import/importlookup.h"
#include "session/formregistry.h"

#include <memory>
#include <utility>

namespace orva {

TForm_UpdateProviderByExcel::TForm_UpdateProviderByExcel(QWidget *owner)
    : TWorkbookImportForm(owner, "TForm_UpdateProviderByExcel", "供应商更新", -1)
{
}

TImportSpec TForm_UpdateProviderByExcel::MakeSpec()
{
    // Shared into the check so that one read of the supplier table serves every line of the
    // import.
    auto names = std::make_shared<TImportNameLookup>("G_Cfg_ProviderList", "ProviderID", "ProviderName");
    TImportSpec spec;
    spec.headings = {"供应商名称*", "联系人", "电话", "手机", "地址", "押金", "备注"};
    spec.check = [names](const TImportLine &line) {
        // Read without the "*" that marks the required column in the headings.
        const std::string name = line.Cell("供应商名称");
        if (name.empty())
            return TImportVerdict::Refused("供应商名称不能为空！");
        // Matched ignoring case and surrounding blanks; "" means no supplier has that name.
        const std::string id = names->Find(name);
        if (id.empty())
            return TImportVerdict::Refused("供应商[" + name + "]不存在！");
        const std::string deposit = line.Cell("押金");
        if (!deposit.empty() && !IsImportNumber(deposit))
            return TImportVerdict::Refused("押金不是数字！");
        std::string set;
        // Each pair maps a heading to its column; the first item written gets no leading comma,
        // e.g. "LinkMan='…',Tel='…'".
        for (const auto &[heading, column] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"联系人", "LinkMan"}, {"电话", "Tel"}, {"手机", "Mobile"}, {"地址", "Adr"}, {"备注", "Remark"}})
            if (line.Has(heading))
                set += std::string(set.empty() ? "" : ",") + column + "=" + QuotedStr(line.Cell(heading));
        // The deposit goes in as parsed number text, e.g. "200" becomes "Deposit=200.00"; an empty
        // deposit leaves the column untouched.
        if (!deposit.empty())
            set += std::string(set.empty() ? "" : ",") + "Deposit=" + ImportMoneySql(deposit);
        if (set.empty())
            return TImportVerdict::Refused("没有需要更新的内容！");
        // The key is parsed as an integer and printed again before it goes into the statement.
        return TImportVerdict::Accepted("update G_Cfg_ProviderList set " + set + " where ProviderID=" + std::to_string(std::stoll(id))
                                        + ";" + KeyLogSql("更新供应商：" + name));
    };
    return spec;
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_UpdateProviderByExcel", [](const MenuFormRequest &request) -> QWidget * {
    // A request without a workbook gives an empty file and sheet name.
    const WorkbookChoice choice = request.workbook.value_or(WorkbookChoice{});
    return CreateImportForm<TForm_UpdateProviderByExcel>(request.owner, choice.fileName, choice.sheetName);
});

} // namespace

} // namespace orva
