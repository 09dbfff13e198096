#pragma once

#include "import/workbookimportform.h"

namespace orva {

// "供应商更新": suppliers found by name take the non-empty cells of their line (kind 79); a line
// whose supplier does not exist is reported, as is a deposit that is not a number.
class TForm_UpdateProviderByExcel final : public TWorkbookImportForm
{
    Q_OBJECT
public:
    explicit TForm_UpdateProviderByExcel(QWidget *owner);

protected:
    TImportSpec MakeSpec() override;
    std::vector<std::string> CachedTables() const override { return {"G_Cfg_ProviderList"}; }
};

} // namespace orva
