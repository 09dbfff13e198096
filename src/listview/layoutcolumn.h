#pragma once

#include "listview/gridlayout.h"

namespace orva {

// A column of a form's own default layout (field, caption, width), before any saved layout applies.
TGridLayoutColumn LayoutColumn(const char *field, const char *caption, int width);

} // namespace orva
