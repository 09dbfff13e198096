#pragma once

#include <string>
#include <vector>

class QMenu;

namespace orva {

struct TRightMenuEntry;

// Builds a form's right-click menu from the chosen entries: each entry puts the menu item whose
// object name is its MenuName (a sub-menu's items from its sub-entries), "-" a separator, in the
// chosen order; items not chosen leave the menu (they stay the menu's, for a later choice). With
// no entries the menu shows its own items as designed. Entries naming no item are skipped.
void BuildRightMenu(QMenu *menu, const std::vector<TRightMenuEntry> &entries);

// Builds the menu from the session operator's choice of the form's popup menu (else the default
// entries) and builds it again whenever that choice is saved. The key may be set again (the menu
// follows the last one). A failing read leaves the menu as designed.
void AttachRightMenu(QMenu *menu, const std::string &formName, const std::string &popupMenu);

} // namespace orva
