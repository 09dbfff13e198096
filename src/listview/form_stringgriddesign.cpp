/*
 * Builds the string-grid column designer on the shared grid-design base with the StringGrid kind
 * and the caller's grid type and table name. It then runs that form modally through
 * RunGridDesignForm and returns the result unchanged.
 */
#include "listview/form_stringgriddesign.h"

namespace orva {

TForm_StringGridDesign::TForm_StringGridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName)
    : TGridDesignFormBase(owner, TGridDesignKind::StringGrid, gridType, tableName, false)
{
    setObjectName("Form_StringGridDesign");
}

bool ShowStringGridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName)
{
    TForm_StringGridDesign form(owner, gridType, tableName);
    return RunGridDesignForm(form, owner);
}

} // namespace orva
