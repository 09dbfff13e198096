/*
 * Defines the supplier import. MakeSpec checks each workbook line and, for an accepted one, builds
 * the insert statement and its key log line, and a registrar lets the menu open the form. The name
 * lookup is captured by the check, so the names accepted in one spec are shared across its lines
 * and refuse later duplicates.
 */
#include "import/form_newproviderlistbyexcel.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/logroutines.h"
#include "import/importlookup.h"
#include "session/formregistry.h"

#include <memory>

namespace orva {

TForm_NewProviderListByExcel::TForm_NewProviderListByExcel(QWidget *owner)
    : TWorkbookImportForm(owner, "TForm_NewProviderListByExcel", "导入供应商", 5)
{
}

TImportSpec TForm_NewProviderListByExcel::MakeSpec()
{
    auto names = std::make_shared<TImportNameLookup>("G_Cfg_ProviderList", "ProviderID", "ProviderName");
    TImportSpec spec;
    spec.headings = {"供应商名称*", "联系人", "电话", "手机", "地址", "押金", "备注"};
    spec.check = [names](const TImportLine &line) {
        const std::string name = line.Cell("供应商名称");
        if (name.empty())
            return TImportVerdict::Refused("供应商名称不能为空！");
        // A name is over-long exactly when cutting it to 50 characters makes it shorter.
        if (CutToChars(name, 50).size() != name.size())
            return TImportVerdict::Refused("供应商名称超过50个字！");
        if (names->Contains(name))
            return TImportVerdict::Refused("供应商[" + name + "]已存在！");
        const std::string deposit = line.Cell("押金");
        if (!deposit.empty() && !IsImportNumber(deposit))
            return TImportVerdict::Refused("押金不是数字！");
        // The name is reserved only after every check has passed, so a refused line blocks nothing
        // and a later line with this name is refused.
        names->Add(name, "new");
        // The key is taken inside the insert, after the lines before it in the same batch.
        return TImportVerdict::Accepted(
            "insert into G_Cfg_ProviderList(ProviderID,ProviderName,LinkMan,Tel,Mobile,Adr,Deposit,Remark) select "
            "IFNULL(MAX(ProviderID),0)+1," + QuotedStr(name) + "," + QuotedStr(line.Cell("联系人")) + ","
            + QuotedStr(line.Cell("电话")) + "," + QuotedStr(line.Cell("手机")) + "," + QuotedStr(line.Cell("地址")) + ","
            + (deposit.empty() ? std::string("0") : ImportMoneySql(deposit)) + "," + QuotedStr(line.Cell("备注"))
            + " from G_Cfg_ProviderList;" + KeyLogSql("导入供应商：" + name));
    };
    return spec;
}

namespace {

// Opens the form for the menu entry named after the class, with both extra strings empty.
const MenuFormRegistrar kRegistrar("TForm_NewProviderListByExcel", [](const MenuFormRequest &request) -> QWidget * {
    return CreateImportForm<TForm_NewProviderListByExcel>(request.owner, std::string(), std::string());
});

} // namespace

} // namespace orva
