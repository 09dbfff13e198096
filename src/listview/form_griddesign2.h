#pragma once

#include "listview/griddesignformbase.h"

#include <string>

class QWidget;

namespace orva {

// Column design of a TFrameListView list: one layout per list for everyone (G_Cfg_DBGrid without
// an operator, or the workstation's DBGrid), each chosen column with its own "shown" check.
class TForm_GridDesign2 : public TGridDesignFormBase
{
    Q_OBJECT
public:
    TForm_GridDesign2(QWidget *owner, const std::string &gridType, const std::string &tableName);
};

// Runs TForm_GridDesign2 modally; true when the operator saved a layout.
bool ShowGridDesign2(QWidget *owner, const std::string &gridType, const std::string &tableName);

} // namespace orva
