#pragma once

#include <string>
#include <vector>

namespace orva {

// One entry of a form's right-click menu as the menu tables hold it. MenuName is the object name
// of the form's menu item ("-" a separator, shown as "分割线"); sub-entries follow their parent.
struct TRightMenuEntry
{
    std::string menuName;
    std::string parentMenu;
    std::string menuCaption;
    std::string shortCut;
    long long imageIndex = -1;
    long long eventType = 0;
    std::string eventName;
    long long rightId = 0;
    bool needMenu = false;
    std::vector<TRightMenuEntry> children;

    bool IsSeparator() const { return menuName == "-"; }
    // What the designer's lists show: "分割线" for a separator, else the caption (the name when none).
    std::string DisplayText() const;
};

} // namespace orva
