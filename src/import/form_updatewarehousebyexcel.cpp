/*
 * Warehouse update by workbook: lines are matched by "仓库名称" against the WareHouseName column, and
 * nine optional headings, including province, city, district and zip, map to their columns. The
 * accepted rows go to the business service in one request. The registrar builds the form from the
 * workbook choice.
 */
#include "import/form_updatewarehousebyexcel.h"

#include "import/batchimportupdate.h"
#include "import/javarequestbatchimportupdatecfgwarehouselist.h"
#include "session/formregistry.h"

namespace orva {

TForm_UpdateWarehouseByExcel::TForm_UpdateWarehouseByExcel(QWidget *owner)
    : TWorkbookImportForm(owner, "TForm_UpdateWarehouseByExcel", "仓库更新", -1)
{
}

TImportSpec TForm_UpdateWarehouseByExcel::MakeSpec()
{
    return BatchImportUpdateSpec("仓库名称", "WareHouseName",
                                 {{"联系人", "LinkMan"}, {"电话", "Tel"}, {"手机", "Mobile"}, {"省份", "Province"},
                                  {"城市", "City"}, {"区县", "Town"}, {"地址", "Adr"}, {"邮编", "Zip"}, {"备注", "Remark"}},
                                 [](Json::Value rows) {
                                     // Takes the collected rows and sends them as one warehouse
                                     // update request.
                                     return CallBusinessService(TJavaRequestbatchImportUpdateCfgWarehouseList(std::move(rows)));
                                 });
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_UpdateWarehouseByExcel", [](const MenuFormRequest &request) -> QWidget * {
    const WorkbookChoice choice = request.workbook.value_or(WorkbookChoice{});
    return CreateImportForm<TForm_UpdateWarehouseByExcel>(request.owner, choice.fileName, choice.sheetName);
});

} // namespace

} // namespace orva
