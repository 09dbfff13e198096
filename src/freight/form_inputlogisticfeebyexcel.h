#pragma once

#include "freight/freightsheetimportform.h"

namespace orva {

// "物流资费导入" of fee rules from one sheet: kind 4 (州省, 市县) or 107 (国家*).
class TForm_InputLogisticFeeByExcel final : public FreightSheetImportForm
{
    Q_OBJECT
public:
    TForm_InputLogisticFeeByExcel(QWidget *owner, long long templateId, bool foreign)
        : FreightSheetImportForm(owner, "Form_InputLogisticFeeByExcel", templateId, foreign ? 107 : 4)
    {
    }
};

} // namespace orva
