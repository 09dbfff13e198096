#pragma once

#include "import/workbookimportform.h"

namespace orva {

// "仓库更新": warehouses found by name take the non-empty cells of their line (kind 122), through
// the business service; a line naming an unknown warehouse is reported while the others are updated.
class TForm_UpdateWarehouseByExcel final : public TWorkbookImportForm
{
    Q_OBJECT
public:
    explicit TForm_UpdateWarehouseByExcel(QWidget *owner);

protected:
    TImportSpec MakeSpec() override;
    std::vector<std::string> CachedTables() const override { return {"G_Cfg_WareHouseList"}; }
};

} // namespace orva
