#pragma once

#include "listview/rightmenuentry.h"

#include <string>
#include <vector>

namespace orva {

class Dataset;

// The right-click menu tables: every entry a form's menu can have (g_RightMenuIndex, server), the
// default choice (DefaultRightMenu, local store) and each operator's choice (G_Cfg_DBRightMenu,
// read from the host cache). A menu is keyed by the form name and the popup menu's name.
namespace rightmenu {

// The entries offered: "select * from g_RightMenuIndex where FormName like %s and PopupMenu=%s
// order by OrderPos", sub-entries under their parents. "mniRevokeMerge" and "mniMerge" only when
// the system rules "bAllowRevokeMerge" and "bShowF3_MergeMenu" are "1".
std::vector<TRightMenuEntry> AvailableEntries(const std::string &formName, const std::string &popupMenu);
// The default entries of DefaultRightMenu in OrderPos order, sub-entries under their parents.
std::vector<TRightMenuEntry> DefaultEntries(const std::string &formName, const std::string &popupMenu);
// The operator's entries (G_Cfg_DBRightMenu rows of the operator), else the default entries.
std::vector<TRightMenuEntry> ChosenEntries(const std::string &formName, const std::string &popupMenu);
// Only the operator's own entries (none when the operator has not saved a choice).
std::vector<TRightMenuEntry> OperatorEntries(const std::string &formName, const std::string &popupMenu,
                                             const std::string &operatorName);

// The save batch: the delete of the operator's rows, then one multi-row insert of the entries in
// order (sub-entries after their parent, Level 1). An empty choice is the delete alone.
std::string SaveSql(const std::string &formName, const std::string &popupMenu, const std::string &operatorName,
                    const std::vector<TRightMenuEntry> &entries);
// Runs the batch for the session's operator and refreshes the host cache of "G_Cfg_DBRightMenu".
void SaveEntries(const std::string &formName, const std::string &popupMenu, const std::vector<TRightMenuEntry> &entries);

// Rows of a menu table (level column named levelField) as top entries with their sub-entries.
std::vector<TRightMenuEntry> EntryTree(Dataset &rows, const std::string &levelField);

} // namespace rightmenu
} // namespace orva
