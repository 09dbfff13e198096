/*
 * Builds a layout column from a field, caption and width, leaving every other member at its
 * default.
 */
#include "listview/layoutcolumn.h"

namespace orva {

TGridLayoutColumn LayoutColumn(const char *field, const char *caption, int width)
{
    TGridLayoutColumn column;
    column.fieldName = field;
    column.fieldCaption = caption;
    column.width = width;
    return column;
}

} // namespace orva
