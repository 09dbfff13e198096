/*
 * Reads and writes the configuration of search items: the items a form offers, the items an
 * operator chose and their order, and the inputs he saved as presets. The readers ask the server
 * first and read the workstation's local store only when the server returns no row; server text is
 * quoted with QuotedStr and matched with "=", local text with LocalQuotedStr and "like". The *Sql
 * functions only build statement text; the readers open it through OpenSQL or OpenLocal and map
 * the rows with one of two row templates.
 */
#include "filters/filtercatalogue.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "orva/dataset.h"

namespace orva {

namespace {

// Takes either kind of query guard; it only needs dataset(). The result must hold FilterName,
// FilterSQL, FilterType (the kind id, read as an integer) and FilterDesc.
template<typename Guard>
std::vector<TFilterCatalogueItem> CatalogueRows(Guard &query)
{
    Dataset &rows = query.dataset();
    std::vector<TFilterCatalogueItem> items;
    for (rows.First(); !rows.Eof(); rows.Next())
        items.push_back({rows.FieldByName("FilterName").AsString(), rows.FieldByName("FilterSQL").AsString(),
                         static_cast<int>(rows.FieldByName("FilterType").AsInteger()),
                         rows.FieldByName("FilterDesc").AsString()});
    return items;
}

// Effective rows carry both the item's kind id, under the alias FilterTypeID, and the kind's name,
// FilterType, from the joined kind table.
template<typename Guard>
std::vector<TFilterItemDef> EffectiveRows(Guard &query)
{
    Dataset &rows = query.dataset();
    std::vector<TFilterItemDef> items;
    for (rows.First(); !rows.Eof(); rows.Next())
        items.push_back({rows.FieldByName("FilterName").AsString(), rows.FieldByName("FilterSQL").AsString(),
                         static_cast<int>(rows.FieldByName("FilterTypeID").AsInteger()),
                         rows.FieldByName("FilterType").AsString(), rows.FieldByName("FilterDesc").AsString()});
    return items;
}

} // namespace

std::string EffectiveItemsServerSql(const std::string &operatorName, const std::string &formName)
{
    // Rows with an empty or null Loguser belong to everyone and the operator's own rows are added
    // to them; the description is the kind's settings followed by the item's, each null read as
    // empty so concat does not turn the whole text null.
    return "select a.FilterName, a.FilterSQL, a.FilterType as FilterTypeID,  b.FilterType, "
           "concat(ifnull(b.FilterDesc,''),ifnull(a.FilterDesc,'')) as FilterDesc  from G_Cfg_DBFilterField a join "
           "G_Cfg_DBFilterType b on a.FilterType = b.FilterID  where ( ifnull(a.Loguser,'')='' or a.LogUser = " +
           QuotedStr(operatorName) + ")" + " and a.FormName = " + QuotedStr(formName) + " order by a.OrderPos ";
}

std::string EffectiveItemsLocalSql(const std::string &formName)
{
    // A missing description reads as an empty text, as on the server.
    return "select a.FilterName, a.FilterSQL, a.FilterType as FilterTypeID,  b.FilterType, "
           "ifnull(b.FilterDesc,'') || ifnull(a.FilterDesc,'') as FilterDesc  from DefaultFilterField a join "
           "FilterType b on a.FilterType = b.FilterID  where a.FormName like " +
           LocalQuotedStr(formName) + " order by a.OrderPos ";
}

std::vector<TFilterItemDef> ReadEffectiveItems(const std::string &formName, const std::string &operatorName)
{
    {
        QueryGuard query = OpenSQL(EffectiveItemsServerSql(operatorName, formName));
        std::vector<TFilterItemDef> items = EffectiveRows(query);
        if (!items.empty())
            return items;
    }
    LocalQueryGuard local = OpenLocal(EffectiveItemsLocalSql(formName));
    return EffectiveRows(local);
}

std::string AvailableItemsSql(const std::string &formName)
{
    return "select FilterName, FilterType, FilterSQL, FilterDesc from FilterFieldIndex where FormName like " +
           LocalQuotedStr(formName);
}

std::string ChosenItemsSql(const std::string &operatorName, const std::string &formName)
{
    return "select FilterName, FilterSQL,  FilterType, FilterDesc from G_Cfg_DBFilterField  where LogUser = " +
           QuotedStr(operatorName) + " and FormName = " + QuotedStr(formName) + " order by OrderPos ";
}

std::string DefaultChosenItemsSql(const std::string &formName)
{
    return "select FilterName, FilterSQL,  FilterType, FilterDesc from DefaultFilterField  where FormName like " +
           LocalQuotedStr(formName) + " order by OrderPos ";
}

std::vector<TFilterCatalogueItem> ReadAvailableItems(const std::string &formName)
{
    // RecID breaks ties between items with the same OrderPos, so their order stays fixed.
    LocalQueryGuard query = OpenLocal(AvailableItemsSql(formName) + " order by OrderPos, RecID");
    return CatalogueRows(query);
}

std::vector<TFilterCatalogueItem> ReadChosenItems(const std::string &operatorName, const std::string &formName)
{
    {
        // Unlike the effective items, this asks only for rows under the operator's name, so items
        // offered to everyone do not count as his choice.
        QueryGuard query = OpenSQL(ChosenItemsSql(operatorName, formName));
        std::vector<TFilterCatalogueItem> items = CatalogueRows(query);
        if (!items.empty())
            return items;
    }
    LocalQueryGuard local = OpenLocal(DefaultChosenItemsSql(formName));
    return CatalogueRows(local);
}

std::string SaveChosenItemsSql(const std::string &operatorName, const std::string &formName,
                               const std::vector<TFilterCatalogueItem> &items)
{
    // The delete comes first so the inserts start from no rows for this operator and form; both
    // travel in one string for the caller to run as one batch.
    std::string sql = "delete from G_Cfg_DBFilterField where LogUser = " + QuotedStr(operatorName) +
                      " and FormName = " + QuotedStr(formName);
    if (items.empty())
        return sql;
    std::string values;
    // Pre-incremented, so three items get OrderPos 1, 2 and 3 in vector order; filterType is an
    // integer and goes in unquoted.
    int orderPos = 0;
    for (const TFilterCatalogueItem &item : items)
        values += std::string(values.empty() ? "" : ",") + "(" + QuotedStr(operatorName) + "," + QuotedStr(formName) +
                  "," + QuotedStr(item.filterName) + "," + QuotedStr(item.filterSQL) + "," +
                  std::to_string(item.filterType) + "," + QuotedStr(item.filterDesc) + "," +
                  std::to_string(++orderPos) + ")";
    return sql + ";insert into G_Cfg_DBFilterField(LogUser,FormName,FilterName,FilterSQL,FilterType,FilterDesc,OrderPos) values " +
           values;
}

std::string ShownFilterName(const std::string &filterName, int productionWaitFieldId)
{
    int fieldId = 0;
    // Same byte length as "自定义1" and the prefix "自定义" leave exactly one last byte as the digit;
    // "自定义3" gives 19 + 3 = 22.
    if (filterName.size() == std::string("自定义1").size() && filterName.rfind("自定义", 0) == 0) {
        const char digit = filterName.back();
        if (digit >= '1' && digit <= '4')
            fieldId = 19 + (digit - '0');
    } else if (filterName == "生产等待") {
        fieldId = productionWaitFieldId;
    }
    // No field id, including a zero or negative productionWaitFieldId, returns the name without a
    // query.
    if (fieldId <= 0)
        return filterName;
    QueryGuard query = OpenSQL("select FieldCaption from G_Cfg_DefineField where FieldID = " + std::to_string(fieldId));
    Dataset &rows = query.dataset();
    // An empty result or an empty caption falls back to the item's name.
    const std::string caption = rows.IsEmpty() ? std::string() : rows.FieldByName("FieldCaption").AsString();
    return caption.empty() ? filterName : caption;
}

int CountOwnItems(const std::string &operatorName, const std::string &formName)
{
    QueryGuard query = OpenSQL("select count(*) as n from G_Cfg_DBFilterField where LogUser = " + QuotedStr(operatorName) +
                               " and FormName = " + QuotedStr(formName));
    // count(*) always yields one row, so the field is read without an emptiness check.
    return static_cast<int>(query.dataset().FieldByName("n").AsInteger());
}

std::map<std::string, std::string> ReadFilterPresets(const std::string &operatorName, const std::string &formName)
{
    // Only the operator's rows with a non-empty FilterData are read; rows for everyone never match
    // LogUser.
    QueryGuard query = OpenSQL("select FilterName, FilterData from G_Cfg_DBFilterField where LogUser = " +
                               QuotedStr(operatorName) + " and FormName = " + QuotedStr(formName) +
                               " and ifnull(FilterData,'') <> ''");
    Dataset &rows = query.dataset();
    std::map<std::string, std::string> presets;
    for (rows.First(); !rows.Eof(); rows.Next())
        presets[rows.FieldByName("FilterName").AsString()] = rows.FieldByName("FilterData").AsString();
    return presets;
}

void SaveFilterPresets(const std::string &operatorName, const std::string &formName,
                       const std::map<std::string, std::string> &presets)
{
    // All presets of the operator's rows for the form are cleared first, so an item missing from
    // the map loses its old preset; an update naming an item without such a row changes nothing.
    std::string sql = "update G_Cfg_DBFilterField set FilterData = '' where LogUser = " + QuotedStr(operatorName) +
                      " and FormName = " + QuotedStr(formName);
    for (const auto &[name, data] : presets)
        sql += ";update G_Cfg_DBFilterField set FilterData = " + QuotedStr(data) + " where LogUser = " +
               QuotedStr(operatorName) + " and FormName = " + QuotedStr(formName) + " and FilterName = " +
               QuotedStr(name);
    // The clearing and every update go to the server in one ExecSQL call.
    ExecSQL(sql);
}

} // namespace orva
