/*
 * Gives an entry's display text: the separator label, else its caption or name.
 */
#include "listview/rightmenuentry.h"

namespace orva {

std::string TRightMenuEntry::DisplayText() const
{
    if (IsSeparator())
        return "分割线";
    // An empty caption falls back to the menu item's object name, so every entry shows some text.
    return menuCaption.empty() ? menuName : menuCaption;
}

} // namespace orva
