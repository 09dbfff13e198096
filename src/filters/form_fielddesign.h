#pragma once

#include "filters/filterchooserdialog.h"

#include <string>

namespace orva {

// "筛选条件配置" of one form for the operator (条件, 字段, 宽度, 描述): the items the form offers
// and the operator's choice (his own rows, else the form's defaults). "确定[&O]" replaces his
// choice in one batch and refreshes the cached "G_Cfg_DBFilterField".
class TForm_FieldDesign final : public TFilterChooserDialog
{
    Q_OBJECT
public:
    // productionWaitFieldId: the G_Cfg_DefineField id whose caption names the item "生产等待" (0: none).
    TForm_FieldDesign(QWidget *owner, const std::string &formName, int productionWaitFieldId = 0);

    void FormShow();
    void btnOKClick() override;
    bool Saved() const { return m_saved; }

protected:
    std::string ShownName(const TFilterCatalogueItem &item) const override;

private:
    std::string m_formName;
    int m_productionWaitFieldId = 0;
    bool m_saved = false;
};

// Operation 29: the designer of the form's items, modally; whether the choice was saved.
bool DesignFilterFieldsModal(QWidget *owner, const std::string &formName, int productionWaitFieldId = 0);

} // namespace orva
