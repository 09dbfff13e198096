#pragma once

#include "listview/griddesignformbase.h"

#include <string>

class QWidget;

namespace orva {

// Column design of a TCommonListView list ("列配置"): the chosen columns come from the list's
// layout lookup and go back to the operator's layout, the shared layout or the workstation's
// DBGrid table, as the session's layout switches say.
class TForm_GridDesign : public TGridDesignFormBase
{
    Q_OBJECT
public:
    TForm_GridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName, bool shared = false);
};

// Runs TForm_GridDesign modally for the list `gridType` over the field catalogue `tableName`;
// true when the operator saved a layout (the caller then reloads its layout). `shared` writes the
// shared layout of the list instead of the operator's own.
bool ShowGridDesign(QWidget *owner, const std::string &gridType, const std::string &tableName, bool shared = false);

} // namespace orva
