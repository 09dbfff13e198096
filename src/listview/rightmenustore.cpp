/*
 * Reads the right-click menu tables into entry trees and writes an operator's choice back. Every
 * read goes through EntryTree, which turns flat rows carrying a level column into top entries
 * holding their sub-entries. The three readers differ only in source, filter and level column
 * name. ChosenEntries prefers the operator's cached rows and falls back to the local defaults. A
 * save is one SQL batch built by SaveSql and run by SaveEntries, which then refreshes the cached
 * table so that a later OperatorEntries call sees the new rows.
 */
#include "listview/rightmenustore.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"

#include "orva/dataset.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <algorithm>

namespace orva::rightmenu {

namespace {

constexpr const char *kChosenTable = "G_Cfg_DBRightMenu";

// A column the dataset lacks reads as an empty string.
std::string Text(Dataset &rows, const char *field)
{
    return rows.HasField(field) ? rows.FieldByName(field).AsString() : std::string();
}

// A missing column or empty text gives the fallback, so an ImageIndex cell holding no text yields
// -1 rather than the integer reading of empty text.
long long Number(Dataset &rows, const char *field, long long fallback = 0)
{
    if (!rows.HasField(field) || rows.FieldByName(field).AsString().empty())
        return fallback;
    return rows.FieldByName(field).AsInteger();
}

// One parenthesised VALUES tuple, in the column order of SaveSql's insert list. A top entry (level
// 0) always writes an empty ParentMenu, whatever the entry holds, and NeedMenu is written as 1 or
// 0.
std::string Row(const std::string &operatorName, const std::string &formName, const std::string &popupMenu,
                const TRightMenuEntry &entry, int orderPos, int level)
{
    return "(" + QuotedStr(operatorName) + "," + QuotedStr(formName) + "," + QuotedStr(popupMenu) + "," +
           QuotedStr(entry.menuName) + "," + QuotedStr(level > 0 ? entry.parentMenu : std::string()) + "," +
           QuotedStr(entry.menuCaption) + "," + QuotedStr(entry.shortCut) + "," + std::to_string(entry.imageIndex) + "," +
           std::to_string(entry.eventType) + "," + QuotedStr(entry.eventName) + "," + std::to_string(orderPos) + "," +
           std::to_string(level) + "," + std::to_string(entry.rightId) + "," + (entry.needMenu ? "1" : "0") + ")";
}

} // namespace

std::vector<TRightMenuEntry> EntryTree(Dataset &rows, const std::string &levelField)
{
    std::vector<TRightMenuEntry> top;
    std::vector<TRightMenuEntry> subs;
    // First pass: every row becomes an entry, split by its level column. A level above 0, such as
    // 1, marks a sub-entry; 0 or a missing column marks a top entry.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TRightMenuEntry entry;
        entry.menuName = Text(rows, "MenuName");
        entry.parentMenu = Text(rows, "ParentMenu");
        entry.menuCaption = Text(rows, "MenuCaption");
        entry.shortCut = Text(rows, "ShortCut");
        entry.imageIndex = Number(rows, "ImageIndex", -1);
        entry.eventType = Number(rows, "EventType");
        entry.eventName = Text(rows, "EventName");
        entry.rightId = Number(rows, "RightID");
        entry.needMenu = Number(rows, "NeedMenu") != 0;
        (Number(rows, levelField.c_str()) > 0 ? subs : top).push_back(std::move(entry));
    }
    // The second pass runs after all top entries exist, so a sub-entry row may come before its
    // parent's row. Each sub-entry joins the first non-separator top entry whose name equals its
    // ParentMenu; one with no such parent is dropped. Only one level of nesting is built.
    for (TRightMenuEntry &sub : subs) {
        const auto parent = std::find_if(top.begin(), top.end(), [&](const TRightMenuEntry &entry) {
            return !entry.IsSeparator() && entry.menuName == sub.parentMenu;
        });
        if (parent != top.end())
            parent->children.push_back(std::move(sub));
    }
    return top;
}

std::vector<TRightMenuEntry> AvailableEntries(const std::string &formName, const std::string &popupMenu)
{
    QueryGuard query = OpenSQL("select * from g_RightMenuIndex where FormName like " + QuotedStr(formName) +
                               " and PopupMenu=" + QuotedStr(popupMenu) + " order by OrderPos");
    std::vector<TRightMenuEntry> entries = EntryTree(query.dataset(), "nLevel");
    const bool revokeMerge = ReadCfgSys("bAllowRevokeMerge") == "1";
    const bool merge = ReadCfgSys("bShowF3_MergeMenu") == "1";
    // Only top entries are filtered: each of the two merge items is removed unless its system rule
    // reads exactly "1".
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const TRightMenuEntry &entry) {
                                     return (entry.menuName == "mniRevokeMerge" && !revokeMerge) ||
                                            (entry.menuName == "mniMerge" && !merge);
                                 }),
                  entries.end());
    return entries;
}

std::vector<TRightMenuEntry> DefaultEntries(const std::string &formName, const std::string &popupMenu)
{
    LocalQueryGuard query = OpenLocal("select * from DefaultRightMenu where FormName like " + LocalQuotedStr(formName) +
                                      " and PopupMenu=" + LocalQuotedStr(popupMenu) + " order by LEVEL,OrderPos");
    return EntryTree(query.dataset(), "LEVEL");
}

std::vector<TRightMenuEntry> OperatorEntries(const std::string &formName, const std::string &popupMenu,
                                             const std::string &operatorName)
{
    // The cached table is shared: a copy is filtered and ordered.
    Dataset rows = HostCache().GetTable(kChosenTable)->Clone();
    rows.SetFilter("FormName = " + QuotedFilterStr(formName) + " and PopupMenu = " + QuotedFilterStr(popupMenu) +
                   " and LogUser = " + QuotedFilterStr(operatorName));
    rows.SetFiltered(true);
    // Sorting by OrderPos restores the saved order, which SaveSql numbers across parents and
    // children alike.
    rows.Sort("OrderPos");
    return EntryTree(rows, "Level");
}

std::vector<TRightMenuEntry> ChosenEntries(const std::string &formName, const std::string &popupMenu)
{
    std::vector<TRightMenuEntry> entries = OperatorEntries(formName, popupMenu, HostSession().operatorName);
    // An operator with no saved rows gets the defaults. This includes one who saved an empty
    // choice, since that save leaves only the delete.
    return entries.empty() ? DefaultEntries(formName, popupMenu) : entries;
}

std::string SaveSql(const std::string &formName, const std::string &popupMenu, const std::string &operatorName,
                    const std::vector<TRightMenuEntry> &entries)
{
    std::string sql = "delete from G_Cfg_DBRightMenu where FormName=" + QuotedStr(formName) +
                      " and PopupMenu=" + QuotedStr(popupMenu) + " and LogUser=" + QuotedStr(operatorName);
    std::string values;
    // OrderPos counts through parents and children together. For example, A with children a1 and
    // a2, then B, gives A=1, a1=2, a2=3, B=4, with the children written at level 1.
    int orderPos = 0;
    for (const TRightMenuEntry &entry : entries) {
        values += (values.empty() ? "" : ",") + Row(operatorName, formName, popupMenu, entry, ++orderPos, 0);
        for (const TRightMenuEntry &child : entry.children)
            values += "," + Row(operatorName, formName, popupMenu, child, ++orderPos, 1);
    }
    // nothing chosen: the delete alone (an insert without values is not SQL)
    if (!values.empty())
        sql += ";insert into G_Cfg_DBRightMenu(LogUser,FormName,PopupMenu,MenuName,ParentMenu,MenuCaption,ShortCut,"
               "ImageIndex,EventType,EventName,OrderPos,Level,RightID,NeedMenu) values" + values;
    return sql;
}

void SaveEntries(const std::string &formName, const std::string &popupMenu, const std::vector<TRightMenuEntry> &entries)
{
    // The refresh follows the batch because OperatorEntries reads the cached table, not the
    // server.
    ExecSQL(SaveSql(formName, popupMenu, HostSession().operatorName, entries));
    HostCache().Refresh(kChosenTable);
}

} // namespace orva::rightmenu
