#pragma once

#include "freight/freightsheetimportform.h"

namespace orva {

// "物流资费导入" of supplementary rules from one sheet: kind 119 (州省, 市县) or 120 (国家*).
class TForm_InputLogisticFeeExtraByExcel final : public FreightSheetImportForm
{
    Q_OBJECT
public:
    TForm_InputLogisticFeeExtraByExcel(QWidget *owner, long long templateId, bool foreign)
        : FreightSheetImportForm(owner, "Form_InputLogisticFeeExtraByExcel", templateId, foreign ? 120 : 119)
    {
    }
};

} // namespace orva
