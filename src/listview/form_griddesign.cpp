/*
 * Opens the shared grid-design form in its common-list mode. ShowGridDesign builds the form on the
 * stack, so it lives only for the modal run.
 */
#include "listview/form_griddesign.h"

namespace orva {

TForm_GridDesign::TForm_GridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName, bool shared)
    : TGridDesignFormBase(owner, TGridDesignKind::CommonList, gridType, tableName, shared)
{
    setObjectName("Form_GridDesign");
}

bool ShowGridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName, bool shared)
{
    TForm_GridDesign form(owner, gridType, tableName, shared);
    return RunGridDesignForm(form, owner);
}

} // namespace orva
