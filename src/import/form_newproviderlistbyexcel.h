#pragma once

#include "import/workbookimportform.h"

namespace orva {

// "导入供应商": new suppliers from a workbook (kind 5, sheet "供应商信息$"). A line is refused for
// an empty or over-long name, a name a supplier or an earlier line already bears, or a deposit
// that is not a number ("押金不是数字！").
class TForm_NewProviderListByExcel final : public TWorkbookImportForm
{
    Q_OBJECT
public:
    explicit TForm_NewProviderListByExcel(QWidget *owner);

protected:
    TImportSpec MakeSpec() override;
    std::vector<std::string> CachedTables() const override { return {"G_Cfg_ProviderList"}; }
};

} // namespace orva
