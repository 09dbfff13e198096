/*
 * Builds and runs the SQL behind the warehouse-interface settings: which libraries the add dialog
 * offers, a library's child connections, turning a library on or off, its shop-type bindings and
 * the storage log. Each write puts its change and the G_Cfg_StorageLog insert from StorageLogSql
 * into one ';'-joined text and sends it in a single ExecSQL call. Reads open a QueryGuard, walk
 * the dataset from First to Eof and copy each row into plain vectors, so no dataset outlives the
 * call. Text values reach the SQL through QuotedStr or QuotedLikeContaining.
 */
#include "interfaces/wmsintstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"

namespace orva::wmsint {

namespace {

// Puts the separator between items: {"a","b","c"} with "," gives "a,b,c", and an empty list gives
// an empty string.
std::string Joined(const std::vector<std::string> &texts, const char *separator)
{
    std::string joined;
    for (const std::string &text : texts)
        joined += (joined.empty() ? "" : separator) + text;
    return joined;
}

} // namespace

std::string OfferedQuery(const std::vector<std::string> &shownNames)
{
    // Only visible libraries that are not yet enabled and whose type is not 3 are listed;
    // AddLibrary sets bEnable to 1, which takes a library off this list.
    std::string sql = "select DLLName,DLLDesc,inttype from G_Cfg_WmsInt where bVisible = 1 and bEnable = 0 AND inttype <> 3";
    // An empty tree leaves nothing out (and "not in ()" is no SQL).
    if (!shownNames.empty()) {
        std::vector<std::string> quoted;
        for (const std::string &name : shownNames)
            quoted.push_back(QuotedStr(name));
        // Each shown name is quoted by QuotedStr and the names are joined with commas into a
        // single "not in" filter.
        sql += " and DLLName not in (" + Joined(quoted, ",") + ")";
    }
    return sql;
}

// Reads the three columns of OfferedQuery by name for each row; inttype is read as an integer and
// narrowed to int.
std::vector<OfferedLibrary> Offered(const std::vector<std::string> &shownNames)
{
    std::vector<OfferedLibrary> offered;
    QueryGuard guard = OpenSQL(OfferedQuery(shownNames));
    Dataset &rows = guard.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        offered.push_back({rows.FieldByName("DLLName").AsString(), rows.FieldByName("DLLDesc").AsString(),
                           static_cast<int>(rows.FieldByName("inttype").AsInteger())});
    return offered;
}

std::vector<ChildConnection> Children(const std::string &libraryName)
{
    std::vector<ChildConnection> children;
    // Matches DllName values that begin with the escaped library name followed by "/" and have a
    // non-empty CustomName value, sorted by DllName.
    QueryGuard guard = OpenSQL("select DllName,Value from g_wms_cfg_basic where Dllname like "
                               + QuotedStr(EscapeLikePattern(libraryName) + "/%")
                               + " and code = 'CustomName' and value != '' order by DllName");
    Dataset &rows = guard.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        children.push_back({rows.FieldAt(0).AsString(), rows.FieldAt(1).AsString()});
    return children;
}

std::string StorageLogSql(const std::string &dllName, const std::string &dllDesc, const std::string &event)
{
    // The INSERT has no trailing ';', so callers put it last in a batch or run it alone; the
    // operator name is read from the host session when the call is made.
    return "INSERT INTO G_Cfg_StorageLog(logDll,logDllDesc,logEvent,Operator) VALUES (" + QuotedStr(dllName) + ", "
           + QuotedStr(dllDesc) + ", " + QuotedStr(event) + ", " + QuotedStr(HostSession().operatorName) + ")";
}

void AddLibrary(const std::string &dllName, const std::string &dllDesc)
{
    // The update and the log insert go out as one ExecSQL text joined by ';'.
    ExecSQL("update G_Cfg_WmsInt set bEnable = 1 where DLLName = " + QuotedStr(dllName) + ";"
            + StorageLogSql(dllName, dllDesc, "添加仓储接口:" + dllName));
}

void RemoveLibrary(const std::string &dllName, const std::string &dllDesc)
{
    ExecSQL("update G_Cfg_WmsInt set bEnable = 0 where DLLName = " + QuotedStr(dllName) + ";"
            + StorageLogSql(dllName, dllDesc, "移除仓储接口:" + dllName));
}

void LogChildRemoved(const std::string &dllName, const std::string &dllDesc)
{
    // Writes only the log row and changes no G_Cfg_WmsInt row.
    ExecSQL(StorageLogSql(dllName, dllDesc, "移除仓储接口:" + dllName));
}

std::vector<std::string> ShopTypeChoices()
{
    std::vector<std::string> types;
    // Choices come from the dictionary in recid order, and the '线下门店' key is left out.
    QueryGuard guard = OpenSQL("SELECT DictKey FROM g_cfg_dict WHERE dictType='orva_cfg_shoptype' AND DictKey<>'线下门店' "
                               "ORDER BY recid ASC");
    Dataset &rows = guard.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        types.push_back(rows.FieldAt(0).AsString());
    return types;
}

std::vector<std::string> BoundShopTypes(const std::string &dllName)
{
    std::vector<std::string> types;
    QueryGuard guard = OpenSQL("select ShopType from g_cfg_wmsintext where DLLName = " + QuotedStr(dllName) + " order by RecID");
    Dataset &rows = guard.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        types.push_back(rows.FieldAt(0).AsString());
    return types;
}

void SaveShopTypes(const std::string &dllName, const std::string &dllDesc, const std::vector<std::string> &types)
{
    // Delete-then-insert replaces the whole binding set. With no types, the delete alone leaves
    // the library unbound, and the log records that the bindings were cleared.
    std::string batch = "delete from g_cfg_wmsintext where DLLName = " + QuotedStr(dllName) + ";";
    if (!types.empty()) {
        std::vector<std::string> values;
        for (const std::string &type : types)
            values.push_back("(" + QuotedStr(dllName) + "," + QuotedStr(type) + ",now())");
        batch += "INSERT into g_cfg_wmsintext(DLLName,ShopType,Modifytime)values " + Joined(values, ",") + ";";
    }
    batch += StorageLogSql(dllName, dllDesc, types.empty() ? "关联店铺类别清空" : "关联店铺类别<" + Joined(types, ",") + ">");
    ExecSQL(batch);
}

std::string StorageLogListSql(int intType, const std::string &eventText)
{
    // "where 1 = 1" lets every later filter begin with " and".
    std::string sql = "select a.RecID,a.logTime,a.Operator,a.logDllDesc,a.logEvent from G_Cfg_StorageLog a "
                      "left join G_Cfg_WmsInt b on b.DLLName = a.logDll where 1 = 1";
    // Type 1 also matches log rows whose library has no G_Cfg_WmsInt row, because the left join
    // gives null and ifnull turns it into 1. Types 2 and 3 need a matching row. Any other value,
    // such as 0, adds no type filter.
    if (intType == 1)
        sql += " and ifnull(b.IntType, 1) = 1";
    else if (intType == 2 || intType == 3)
        sql += " and b.IntType = " + std::to_string(intType);
    if (!eventText.empty())
        sql += " and a.logEvent like " + QuotedLikeContaining(eventText);
    return sql + " order by a.RecID desc";
}

} // namespace orva::wmsint
