/*
 * Finds and stores list column layouts in the server's G_Cfg_DBGrid table and the workstation's
 * DBGrid and defaultGrid tables. Two session switches choose the places. GridLayoutQueries gives
 * the queries in the order they are tried, LoadGridLayout runs them until one returns rows, and
 * ReadGridLayoutRows turns a dataset into columns. A save first picks its targets with
 * GridLayoutSaveTargets, then replaces the layout at each target with a delete and one insert per
 * column built by ColumnValues. The frame variants read and write one fixed place per switch
 * setting.
 */
#include "listview/gridlayout.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"
#include "orva/tablecache.h"

namespace orva {

namespace {

constexpr const char *kSensitiveField = "Sensitive";

// Only the exact text "1" turns a switch on. A missing switch, or any other value such as "true",
// counts as off.
bool SwitchOn(const Session &session, const char *name)
{
    const auto it = session.switches.find(name);
    return it != session.switches.end() && it->second == "1";
}

std::string FlagText(bool on) { return on ? "1" : "0"; }

std::string TextOf(Dataset &rows, const char *field)
{
    return rows.HasField(field) ? rows.FieldByName(field).AsString() : std::string();
}

// A missing, null or empty field gives the fallback. "0", "FALSE" and "false" read as off, and any
// other text reads as on, so "-1" and "True" are both on.
bool FlagOf(Dataset &rows, const char *field, bool fallback)
{
    if (!rows.HasField(field) || rows.FieldByName(field).IsNull())
        return fallback;
    const std::string text = rows.FieldByName(field).AsString();
    if (text.empty())
        return fallback;
    return text != "0" && text != "FALSE" && text != "false";
}

// The values of one layout row after GridType, in the column order of the insert statements,
// with the literals of the store they go to (server or local).
using Quote = std::string (*)(std::string_view);
// The values must match kLayoutColumns after GridType one for one. needField and dataField are not
// among them, so a save does not store them. orderPos is the column's index in the saved vector,
// so a reload returns the columns in saved order.
std::string ColumnValues(const TGridLayoutColumn &column, int orderPos, Quote quote)
{
    return std::to_string(orderPos) + "," + quote(LayoutFieldNameToStore(column.fieldName)) + "," +
           std::to_string(column.width) + "," + quote(column.fieldCaption) + "," +
           FlagText(column.needCacheTrans) + "," + quote(column.cacheTableName) + "," +
           quote(column.cacheKeyFieldName) + "," + quote(column.cacheDescFieldName) + "," +
           FlagText(column.cnDate) + "," + quote(column.fieldSource) + "," + FlagText(column.visible);
}

constexpr const char *kLayoutColumns = "GridType,OrderPos,FieldName,nWidth,FieldCaption,NeedCacheTrans,CacheTableName,"
                                       "CacheKeyFieldName,CacheDescFieldName,CNDate,FieldSource,bVisible";

} // namespace

GridLayoutSwitches CurrentGridLayoutSwitches()
{
    const Session &session = HostSession();
    return {SwitchOn(session, kSwitchSharedGridLayoutOnly), SwitchOn(session, kSwitchGridLayoutLocal)};
}

std::string LayoutFieldNameToStore(const std::string &fieldName)
{
    return fieldName == kSensitiveField ? "`" + fieldName + "`" : fieldName;
}

std::string LayoutFieldNameFromStore(const std::string &stored)
{
    // Any name wrapped in back-quotes is unwrapped, not only Sensitive. A stored "``" gives an
    // empty name, and a lone "`" stays as it is.
    if (stored.size() >= 2 && stored.front() == '`' && stored.back() == '`')
        return stored.substr(1, stored.size() - 2);
    return stored;
}

std::vector<GridLayoutQuery> GridLayoutQueries(const std::string &gridType, const std::string &operatorName,
                                               GridLayoutSwitches switches)
{
    const std::string server = "Select *from G_Cfg_DBGrid where GridType = " + QuotedStr(gridType);
    const GridLayoutQuery own{GridLayoutSource::OperatorServer, false,
                              server + " and Operator = " + QuotedStr(operatorName) +
                                  " GROUP BY FieldCaption ORDER BY orderPos"};
    const GridLayoutQuery shared{GridLayoutSource::SharedServer, false,
                                 server + " and Operator = '' GROUP BY FieldCaption ORDER BY orderPos"};
    const std::string condition = " where GridType = " + LocalQuotedStr(gridType) + " group by FieldCaption order by OrderPos";
    const GridLayoutQuery localDefault{GridLayoutSource::LocalDefault, true, "select * from defaultGrid" + condition};
    const GridLayoutQuery localOwn{GridLayoutSource::LocalDBGrid, true, "select * from DBGrid" + condition};

    // With both switches off, the operator's own server rows are tried first, then the shared rows
    // (Operator ''), then defaultGrid. With only keptLocally on, the local DBGrid is the fallback
    // and defaultGrid is never read.
    if (switches.sharedOnly && switches.keptLocally)
        return {localOwn};
    if (switches.sharedOnly)
        return {shared};
    if (switches.keptLocally)
        return {own, localOwn};
    return {own, shared, localDefault};
}

std::vector<TGridLayoutColumn> ReadGridLayoutRows(Dataset &rows)
{
    std::vector<TGridLayoutColumn> columns;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TGridLayoutColumn column;
        column.fieldName = LayoutFieldNameFromStore(TextOf(rows, "FieldName"));
        column.fieldCaption = TextOf(rows, "FieldCaption");
        const std::string width = TextOf(rows, "nWidth");
        // A missing or empty nWidth gives 80, the same default TGridLayoutColumn uses; otherwise
        // the stored integer is used as it stands.
        column.width = width.empty() ? 80 : static_cast<int>(rows.FieldByName("nWidth").AsInteger());
        column.visible = FlagOf(rows, "bVisible", true);
        column.needCacheTrans = FlagOf(rows, "NeedCacheTrans", false);
        column.cacheTableName = TextOf(rows, "CacheTableName");
        column.cacheKeyFieldName = TextOf(rows, "CacheKeyFieldName");
        column.cacheDescFieldName = TextOf(rows, "CacheDescFieldName");
        column.cnDate = FlagOf(rows, "CNDate", false);
        column.fieldSource = TextOf(rows, "FieldSource");
        column.needField = FlagOf(rows, "NeedField", false);
        column.dataField = TextOf(rows, "DataField");
        columns.push_back(std::move(column));
    }
    return columns;
}

GridLayout LoadGridLayout(const std::string &gridType)
{
    return LoadGridLayout(gridType, HostSession().operatorName, CurrentGridLayoutSwitches());
}

GridLayout LoadGridLayout(const std::string &gridType, const std::string &operatorName, GridLayoutSwitches switches)
{
    // Each guard lives only inside its branch, so every dataset is closed before the next query
    // runs. If no query returns rows, the result has source None and no columns.
    for (const GridLayoutQuery &query : GridLayoutQueries(gridType, operatorName, switches)) {
        std::vector<TGridLayoutColumn> columns;
        if (query.local) {
            LocalQueryGuard guard = OpenLocal(query.sql);
            columns = ReadGridLayoutRows(guard.dataset());
        } else {
            QueryGuard guard = OpenSQL(query.sql);
            columns = ReadGridLayoutRows(guard.dataset());
        }
        if (!columns.empty())
            return {query.source, std::move(columns)};
    }
    return {};
}

std::vector<TGridLayoutColumn> LoadFrameGridLayout(const std::string &gridType, GridLayoutSwitches switches)
{
    // Unlike GridLayoutQueries, this ignores sharedOnly: keptLocally alone decides. There is also
    // no GROUP BY, so rows with the same caption all come back.
    if (switches.keptLocally) {
        LocalQueryGuard guard = OpenLocal("select * from DBGrid where GridType=" + LocalQuotedStr(gridType) + " order by OrderPos");
        return ReadGridLayoutRows(guard.dataset());
    }
    // One layout per list, the shared one: rows of other operators are their own lists' layouts.
    QueryGuard guard = OpenSQL("select * from G_Cfg_DBGrid where GridType=" + QuotedStr(gridType) +
                               " and Operator = '' order by OrderPos");
    return ReadGridLayoutRows(guard.dataset());
}

std::vector<GridLayoutTarget> GridLayoutSaveTargets(GridLayoutSwitches switches, bool shared)
{
    // Both switches on gives Local only, even when shared is asked for. sharedOnly alone, or
    // shared, gives the shared server layout. Otherwise the workstation is written first and then
    // the operator's server rows.
    if (switches.sharedOnly && switches.keptLocally)
        return {GridLayoutTarget::Local};
    if (switches.sharedOnly || shared)
        return {GridLayoutTarget::SharedServer};
    return {GridLayoutTarget::Local, GridLayoutTarget::OperatorServer};
}

std::string ServerGridLayoutSaveSql(const std::string &gridType, const std::string &operatorName,
                                    const std::vector<TGridLayoutColumn> &columns)
{
    // The delete covers only this list and this owner, so other operators' layouts stay. An empty
    // operatorName selects and re-inserts the shared rows (Operator ''). All statements are joined
    // into one batch with ";\n".
    std::string sql = "delete from G_Cfg_DBGrid where GridType=" + QuotedStr(gridType) +
                      (operatorName.empty() ? std::string(" and Operator = ''") : " and Operator =" + QuotedStr(operatorName));
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += ";\ninsert into G_Cfg_DBGrid (" + std::string(kLayoutColumns) + ",Operator) values (" + QuotedStr(gridType) +
               "," + ColumnValues(columns[i], static_cast<int>(i), &QuotedStr) + "," + QuotedStr(operatorName) + ")";
    return sql;
}

std::vector<std::string> LocalGridLayoutSaveStatements(const std::string &gridType,
                                                       const std::vector<TGridLayoutColumn> &columns)
{
    // The delete is first in the vector, so the old rows go only if the batch keeps statement
    // order.
    std::vector<std::string> statements{"delete from DBGrid where GridType=" + LocalQuotedStr(gridType)};
    for (std::size_t i = 0; i < columns.size(); ++i)
        statements.push_back("insert into DBGrid (" + std::string(kLayoutColumns) + ") values (" +
                             LocalQuotedStr(gridType) + "," +
                             ColumnValues(columns[i], static_cast<int>(i), &LocalQuotedStr) + ")");
    return statements;
}

void SaveGridLayoutTo(GridLayoutTarget target, const std::string &gridType, const std::vector<TGridLayoutColumn> &columns)
{
    switch (target) {
    case GridLayoutTarget::Local:
        RunLocalBatch(LocalGridLayoutSaveStatements(gridType, columns));
        return;
    case GridLayoutTarget::OperatorServer:
    case GridLayoutTarget::SharedServer: {
        // The shared layout is the one stored with an empty Operator. The cache refresh comes
        // after ExecSQL so that it reads the rows just written.
        const std::string owner = target == GridLayoutTarget::SharedServer ? std::string() : HostSession().operatorName;
        ExecSQL(ServerGridLayoutSaveSql(gridType, owner, columns));
        HostCache().Refresh("G_Cfg_DBGrid");
        return;
    }
    }
}

void SaveFrameGridLayout(const std::string &gridType, const std::vector<TGridLayoutColumn> &columns,
                         GridLayoutSwitches switches)
{
    SaveGridLayoutTo(switches.keptLocally ? GridLayoutTarget::Local : GridLayoutTarget::SharedServer, gridType, columns);
}

void SaveGridLayout(const std::string &gridType, const std::vector<TGridLayoutColumn> &columns, bool shared)
{
    // Targets are written in the order GridLayoutSaveTargets returns them, so the local copy is
    // written before the operator's server rows.
    for (GridLayoutTarget target : GridLayoutSaveTargets(CurrentGridLayoutSwitches(), shared))
        SaveGridLayoutTo(target, gridType, columns);
}

} // namespace orva
