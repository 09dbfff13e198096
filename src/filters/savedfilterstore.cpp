/*
 * Saves a form's filter as one header row in G_Cfg_FilterSQL with one G_Cfg_FilterDetail row per
 * item, and reads both back. An item's inputs travel as one JSON text in FilterData; value lists
 * longer than kInlineFilterValues go to g_cfg_businessidinfo under a generated numeric MainID that
 * the detail keeps in filterKey. ReadFilterDetails undoes this, replacing the values of each
 * detail that has a numeric key with the stored list.
 */
#include "filters/savedfilterstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orva {

// Guards ids that are pasted into SQL without quotes, as MainID is in ReadFilterDetails.
bool IsDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string FilterDataText(const TFilterState &state, bool withValues)
{
    QJsonObject object;
    // Data that isn't a JSON object becomes an empty object here rather than an error.
    object.insert("data", QJsonDocument::fromJson(QByteArray::fromStdString(state.data)).object());
    if (withValues) {
        QJsonArray values;
        for (const std::string &value : state.values)
            values.append(QString::fromStdString(value));
        object.insert("values", values);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

TFilterState FilterStateFromText(const std::string &text)
{
    // A text without a "values" array yields an empty value list, which ReadFilterDetails fills
    // for long lists.
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    TFilterState state;
    state.data = QJsonDocument(object.value("data").toObject()).toJson(QJsonDocument::Compact).toStdString();
    for (const QJsonValue &value : object.value("values").toArray())
        state.values.push_back(value.toString().toStdString());
    return state;
}

long long SaveFilter(const std::string &formName, const std::string &owner, const std::string &name,
                     const std::string &conditionSql, const std::vector<TSavedFilterDetail> &details)
{
    // Picks the owner's filter of this name and form; only Type 0 rows are replaced.
    const std::string own = " where LoginName = " + QuotedStr(owner) + " and FormName = " + QuotedStr(formName) +
                            " and FilterName = " + QuotedStr(name) + " and Type = 0";
    // Deletes run children first: the value lists are found through the old details and the
    // details through the old header, so another order would leave rows behind. The new header's
    // id is kept in @orva_filter for the detail rows and the final select.
    std::string sql = "delete from g_cfg_businessidinfo where UseType = " + std::to_string(kFilterValueUseType) +
                      " and MainID in (select filterKey from G_Cfg_FilterDetail where filterKey <> '' and BillID in "
                      "(select RecID from G_Cfg_FilterSQL" + own + "));"
                      "delete from G_Cfg_FilterDetail where BillID in (select RecID from G_Cfg_FilterSQL" + own + ");"
                      "delete from G_Cfg_FilterSQL" + own + ";"
                      "insert into G_Cfg_FilterSQL(LoginName,FormName,FilterName,FilterSQL,New,OrderPos,Type,fromType) values (" +
                      QuotedStr(owner) + "," + QuotedStr(formName) + "," + QuotedStr(name) + "," + QuotedStr(conditionSql) +
                      ",1,0,0,0);set @orva_filter = LAST_INSERT_ID()";
    std::string values;
    std::string lists;
    int orderPos = 0;
    for (const TSavedFilterDetail &detail : details) {
        std::string key;
        // With 20 kept inline, a list of 21 values goes to g_cfg_businessidinfo and FilterData
        // keeps only the data part.
        const bool longList = detail.state.values.size() > kInlineFilterValues;
        if (longList) {
            key = CreateIDByName("g_cfg_businessidinfo", "MainID");
            // The key is written unquoted later, so anything but digits stops the save before any
            // SQL runs.
            if (!IsDigits(key))
                throw OrvaError("无法生成自定义过滤的编号：" + key);
            long long id = 0;
            // Values get IDs 1, 2, 3… in list order, which ReadFilterDetails uses to restore that
            // order.
            for (const std::string &value : detail.state.values)
                lists += std::string(lists.empty() ? "" : ",") + "(" + key + "," + std::to_string(++id) + "," +
                         QuotedStr(value) + "," + std::to_string(kFilterValueUseType) + ")";
        }
        // OrderPos counts from 1 across the details in the given order; key stays empty for inline
        // lists.
        values += std::string(values.empty() ? "" : ",") + "(@orva_filter," + std::to_string(detail.filterType) + "," +
                  QuotedStr(FilterDataText(detail.state, !longList)) + "," + QuotedStr(detail.filterSQL) + "," +
                  QuotedStr(detail.filterDesc) + "," + QuotedStr(detail.filterName) + "," + std::to_string(++orderPos) +
                  "," + QuotedStr(detail.sqlValue) + "," + QuotedStr(key) + ")";
    }
    // With no details only the header is written.
    if (!values.empty())
        sql += ";insert into G_Cfg_FilterDetail(BillID,FilterType,FilterData,FilterSQL,FilterDesc,FilterName,OrderPos,"
               "FilterSQLValue,filterKey) values " + values;
    if (!lists.empty())
        sql += ";insert into g_cfg_businessidinfo(MainID,ID,StrValue,UseType) values " + lists;
    sql += ";select @orva_filter as RecID";
    // The batch's final select returns the id remembered after the header insert.
    QueryGuard query = OpenSQL(sql);
    return query.dataset().FieldByName("RecID").AsInteger();
}

std::vector<TSavedFilter> ListOwnFilters(const std::string &formName, const std::string &owner)
{
    QueryGuard query = OpenSQL("select RecID, LoginName, FilterName, shareTime, Type, fromType from G_Cfg_FilterSQL "
                               "where FormName = " + QuotedStr(formName) + " and LoginName = " + QuotedStr(owner) +
                               " and Type = 0 order by OrderPos, RecID");
    Dataset &rows = query.dataset();
    std::vector<TSavedFilter> filters;
    for (rows.First(); !rows.Eof(); rows.Next())
        filters.push_back({rows.FieldByName("RecID").AsInteger(), rows.FieldByName("LoginName").AsString(),
                           rows.FieldByName("FilterName").AsString(), rows.FieldByName("shareTime").AsString(),
                           static_cast<int>(rows.FieldByName("Type").AsInteger()),
                           static_cast<int>(rows.FieldByName("fromType").AsInteger())});
    return filters;
}

std::vector<TSavedFilterDetail> ReadFilterDetails(long long recId)
{
    std::vector<TSavedFilterDetail> details;
    std::vector<std::string> keys;
    {
        QueryGuard query = OpenSQL("select FilterType, FilterData, FilterSQL, FilterDesc, FilterName, FilterSQLValue, "
                                   "filterKey from G_Cfg_FilterDetail where BillID = " + std::to_string(recId) +
                                   " order by OrderPos, RecID");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TSavedFilterDetail detail;
            detail.filterType = static_cast<int>(rows.FieldByName("FilterType").AsInteger());
            detail.filterName = rows.FieldByName("FilterName").AsString();
            detail.filterSQL = rows.FieldByName("FilterSQL").AsString();
            detail.filterDesc = rows.FieldByName("FilterDesc").AsString();
            detail.sqlValue = rows.FieldByName("FilterSQLValue").AsString();
            detail.state = FilterStateFromText(rows.FieldByName("FilterData").AsString());
            details.push_back(std::move(detail));
            // keys runs parallel to details by index.
            keys.push_back(rows.FieldByName("filterKey").AsString());
        }
    }
    for (std::size_t i = 0; i < details.size(); ++i) {
        // An empty or non-numeric key marks an inline list, which keeps the values read from
        // FilterData.
        if (!IsDigits(keys[i]))
            continue;
        QueryGuard query = OpenSQL("select StrValue from g_cfg_businessidinfo where MainID = " + keys[i] +
                                   " and UseType = " + std::to_string(kFilterValueUseType) + " order by ID");
        Dataset &rows = query.dataset();
        // The stored list replaces whatever FilterData held.
        details[i].state.values.clear();
        for (rows.First(); !rows.Eof(); rows.Next())
            details[i].state.values.push_back(rows.FieldByName("StrValue").AsString());
    }
    return details;
}

} // namespace orva
