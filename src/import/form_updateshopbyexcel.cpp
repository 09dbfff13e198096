/*
 * Shop update by workbook: lines are matched by "店铺名称" against the ShopName column, and the five
 * optional headings map to their columns. The accepted rows go to the business service in one
 * request. The registrar builds the form from the request's workbook choice.
 */
#include "import/form_updateshopbyexcel.h"

#include "import/batchimportupdate.h"
#include "import/javarequestbatchimportupdatecfgshoplist.h"
#include "session/formregistry.h"

namespace orva {

TForm_UpdateShopByExcel::TForm_UpdateShopByExcel(QWidget *owner)
    : TWorkbookImportForm(owner, "TForm_UpdateShopByExcel", "店铺更新", -1)
{
}

TImportSpec TForm_UpdateShopByExcel::MakeSpec()
{
    return BatchImportUpdateSpec("店铺名称", "ShopName",
                                 {{"联系人", "LinkMan"}, {"电话", "Tel"}, {"手机", "Mobile"}, {"地址", "Adr"}, {"备注", "Remark"}},
                                 [](Json::Value rows) {
                                     // Takes the rows collected by the batch spec and sends them
                                     // as one shop update request.
                                     return CallBusinessService(TJavaRequestbatchImportUpdateCfgShopList(std::move(rows)));
                                 });
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_UpdateShopByExcel", [](const MenuFormRequest &request) -> QWidget * {
    const WorkbookChoice choice = request.workbook.value_or(WorkbookChoice{});
    return CreateImportForm<TForm_UpdateShopByExcel>(request.owner, choice.fileName, choice.sheetName);
});

} // namespace

} // namespace orva
