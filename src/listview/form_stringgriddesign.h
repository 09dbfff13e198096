#pragma once

#include "listview/griddesignformbase.h"

#include <string>

class QWidget;

namespace orva {

// Column design of a string grid: the operator's own layout in G_Cfg_DBStringGrid (falling back
// to the workstation's default layout), with the mandatory flag and the data field per column.
class TForm_StringGridDesign : public TGridDesignFormBase
{
    Q_OBJECT
public:
    TForm_StringGridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName);
};

// Runs TForm_StringGridDesign modally; true when the operator saved a layout.
bool ShowStringGridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName);

} // namespace orva
