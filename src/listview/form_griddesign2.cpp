/*
 * Opens the shared grid-design form in its frame-list mode. shared is always passed as false here,
 * and the form lives only for the modal run.
 */
#include "listview/form_griddesign2.h"

namespace orva {

TForm_GridDesign2::TForm_GridDesign2(QWidget *owner, const std::string &gridType, const std::string &tableName)
    : TGridDesignFormBase(owner, TGridDesignKind::FrameList, gridType, tableName, false)
{
    setObjectName("Form_GridDesign2");
}

bool ShowGridDesign2(QWidget *owner, const std::string &gridType, const std::string &tableName)
{
    TForm_GridDesign2 form(owner, gridType, tableName);
    return RunGridDesignForm(form, owner);
}

} // namespace orva
