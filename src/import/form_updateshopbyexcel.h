#pragma once

#include "import/workbookimportform.h"

namespace orva {

// "店铺更新": shops found by name take the non-empty cells of their line (kind 121), through the
// business service; a line naming an unknown shop is reported while the others are updated.
class TForm_UpdateShopByExcel final : public TWorkbookImportForm
{
    Q_OBJECT
public:
    explicit TForm_UpdateShopByExcel(QWidget *owner);

protected:
    TImportSpec MakeSpec() override;
    std::vector<std::string> CachedTables() const override { return {"G_Cfg_ShopList"}; }
};

} // namespace orva
