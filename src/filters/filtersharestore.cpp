/*
 * Builds and runs the SQL behind shared filters. A filter is a G_Cfg_FilterSQL header with
 * G_Cfg_FilterDetail rows whose filterKey may name a value list in g_cfg_businessidinfo. Sharing
 * inserts a Type 1 copy of a header; copying to one's own inserts a Type 0 row with fromType 1
 * named "name(owner)". Both append DetailCopySql in the same batch so details and value lists are
 * duplicated too, and deletion removes value lists, details and headers. ShareFilter,
 * CopySharedFilters when it writes, and DeleteSharedFilters refresh the cached G_Cfg_FilterSQL
 * table afterwards.
 */
#include "filters/filtersharestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"

#include <set>

namespace orva {

namespace {

// The Type values used in G_Cfg_FilterSQL: 1 marks a shared row, 0 an operator's own row.
constexpr int kSharedType = 1;
constexpr int kOwnType = 0;

std::string Join(const std::vector<std::string> &texts, const std::string &separator)
{
    std::string joined;
    for (const std::string &text : texts)
        joined += (joined.empty() ? "" : separator) + text;
    return joined;
}

// The details' copy under the header just inserted (@orva_filter), each value list copied under a
// fresh MainID and its detail pointed at it.
std::string DetailCopySql(long long sourceId)
{
    const std::string source = std::to_string(sourceId);
    // The text begins with ";" so it can follow a header insert in the same batch.
    // LAST_INSERT_ID() then gives that header's id, which is kept in @orva_filter for the later
    // statements.
    std::string sql = ";set @orva_filter = LAST_INSERT_ID();"
                      "insert into G_Cfg_FilterDetail(BillID,FilterType,FilterData,FilterSQL,FilterDesc,FilterName,OrderPos,"
                      "FilterSQLValue,filterKey) select @orva_filter,FilterType,FilterData,FilterSQL,FilterDesc,FilterName,"
                      "OrderPos,FilterSQLValue,filterKey from G_Cfg_FilterDetail where BillID = " + source;
    std::vector<std::string> keys;
    {
        // Keys are read from the source's details while the batch is being built, before anything
        // is run; empty keys are excluded.
        QueryGuard query = OpenSQL("select distinct filterKey from G_Cfg_FilterDetail where BillID = " + source +
                                   " and filterKey <> ''");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            keys.push_back(rows.FieldByName("filterKey").AsString());
    }
    for (const std::string &key : keys) {
        // A key that is not all digits gets no copy, so its copied detail keeps the original key.
        if (!IsDigits(key))
            continue;
        // A fresh MainID is taken for each key now, while the text is built, rather than when the
        // batch runs.
        const std::string fresh = CreateIDByName("g_cfg_businessidinfo", "MainID");
        if (!IsDigits(fresh))
            throw OrvaError("无法生成自定义过滤的编号：" + fresh);
        // For example, key "57" with fresh id "90" copies the value rows of MainID 57 under 90,
        // then changes the new header's details from FilterKey '57' to '90'.
        sql += ";insert into g_cfg_businessidinfo(MainID,ID,StrValue,UseType) select " + fresh +
               ",ID,StrValue,UseType from g_cfg_businessidinfo where MainID = " + key +
               " and UseType = " + std::to_string(kFilterValueUseType) +
               ";Update G_Cfg_FilterDetail set FilterKey = " + QuotedStr(fresh) +
               " where BillID = @orva_filter and FilterKey = " + QuotedStr(key);
    }
    return sql;
}

void RefreshFilterCache()
{
    HostCache().Refresh("G_Cfg_FilterSQL");
}

} // namespace

std::string SharedFiltersSql(const std::string &formName, const std::string &namePart)
{
    std::string sql = "SELECT RecID,FilterName,shareTime,LoginName,OrderPos FROM G_Cfg_FilterSQL where "
                      " FormName = " + QuotedStr(formName) + " and Type = 1";
    // The LIKE test is added only for a non-empty name part; an empty one lists every shared
    // filter of the form.
    if (!namePart.empty())
        sql += " AND FilterName LIKE " + QuotedLikeContaining(namePart);
    // Newest shares come first because rows are ordered by RecID descending.
    return sql + " order by RecID desc";
}

std::vector<TSavedFilter> ListSharedFilters(const std::string &formName, const std::string &namePart)
{
    QueryGuard query = OpenSQL(SharedFiltersSql(formName, namePart));
    Dataset &rows = query.dataset();
    std::vector<TSavedFilter> filters;
    for (rows.First(); !rows.Eof(); rows.Next())
        filters.push_back({rows.FieldByName("RecID").AsInteger(), rows.FieldByName("LoginName").AsString(),
                           rows.FieldByName("FilterName").AsString(), rows.FieldByName("shareTime").AsString(),
                           kSharedType, 0});
    return filters;
}

void ShareFilter(long long recId)
{
    const std::string id = std::to_string(recId);
    // The source header stays as it is. The copy gets Type 1 and the current time as its share
    // time, and DetailCopySql is appended to copy its details in the same batch.
    ExecSQL("insert into G_Cfg_FilterSQL(LoginName,FormName,FilterName,FilterSQL,New,OrderPos,Type,shareTime) select "
            "LoginName,FormName,FilterName,FilterSQL,New,OrderPos," + std::to_string(kSharedType) +
            ",now() from G_Cfg_FilterSQL where RecId =" + id + DetailCopySql(recId));
    RefreshFilterCache();
}

TShareCopyResult CopySharedFilters(const std::string &formName, const std::string &operatorName,
                                   const std::vector<TSavedFilter> &chosen)
{
    TShareCopyResult result;
    // An empty choice returns only the prompt and copies nothing.
    if (chosen.empty()) {
        result.messages.push_back("请先选择需要复制使用的自定义过滤项！");
        return result;
    }
    std::vector<std::string> ownNames;
    std::vector<TSavedFilter> others;
    for (const TSavedFilter &filter : chosen)
        (filter.loginName == operatorName ? ownNames.push_back(filter.filterName) : others.push_back(filter));
    if (!ownNames.empty())
        result.messages.push_back("(" + Join(ownNames, "、") + ")" + "为本账号共享的自定义过滤条件，不允许复制！");
    if (others.empty())
        return result;

    // A copy is named after its owner: look for those names among the operator's copies.
    std::vector<std::string> copyNames;
    for (const TSavedFilter &filter : others)
        copyNames.push_back(QuotedStr(filter.filterName + "(" + filter.loginName + ")"));
    std::set<std::string> copied;
    {
        // Only the operator's earlier copies on this form (Type 0, fromType 1) count as already
        // copied.
        QueryGuard query = OpenSQL("SELECT FilterName FROM G_Cfg_FilterSQL WHERE FormName = " + QuotedStr(formName) +
                                   " AND LoginName = " + QuotedStr(operatorName) + " AND FilterName IN (" +
                                   Join(copyNames, ",") + ") AND TYPE = 0 AND fromType = 1;");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            copied.insert(rows.FieldByName("FilterName").AsString());
    }
    std::vector<std::string> repeated;
    std::string sql;
    int toCopy = 0;
    try {
        for (const TSavedFilter &filter : others) {
            const std::string copyName = filter.filterName + "(" + filter.loginName + ")";
            // A filter already copied is skipped and named in the "请勿重复操作" message.
            if (copied.count(copyName)) {
                repeated.push_back(copyName);
                continue;
            }
            // Each copy block is a header insert immediately followed by its own DetailCopySql, so
            // each LAST_INSERT_ID() refers to the header just before it.
            sql += std::string(sql.empty() ? "" : ";") +
                   "insert into G_Cfg_FilterSQL(LoginName,FormName,FilterName,FilterSQL,New,Type,fromType) select " +
                   QuotedStr(operatorName) + ",FormName,CONCAT(FilterName,'(',LoginName,')'),FilterSQL,New," +
                   std::to_string(kOwnType) + ",1 from G_Cfg_FilterSQL where RecId =" + std::to_string(filter.recId) +
                   DetailCopySql(filter.recId);
            ++toCopy;
        }
        if (!repeated.empty())
            result.messages.push_back(Join(repeated, "、") + "已成功复制到本账号，请勿重复操作！");
        // When every chosen filter was already copied, only the messages are returned and no SQL
        // runs.
        if (toCopy == 0)
            return result;
        ExecSQL(sql);
    } catch (const OrvaError &) {
        result.messages.push_back("数据保存异常，请重试！");
        return result;
    }
    result.copied = toCopy;
    result.messages.push_back("复制成功！");
    RefreshFilterCache();
    return result;
}

std::string DeleteRefusal(const std::string &operatorName, bool administrator, const std::vector<TSavedFilter> &chosen)
{
    if (chosen.empty())
        return "请先选择需要删除的自定义过滤项！";
    // An administrator may delete any shared filter. Anyone else may delete only when every chosen
    // filter is theirs. An empty result means the deletion is allowed.
    if (administrator)
        return std::string();
    for (const TSavedFilter &filter : chosen)
        if (filter.loginName != operatorName)
            return "仅支持共享账号或者管理员删除共享的自定义过滤条件！";
    return std::string();
}

void DeleteSharedFilters(const std::vector<TSavedFilter> &chosen)
{
    std::vector<std::string> ids;
    for (const TSavedFilter &filter : chosen)
        ids.push_back(std::to_string(filter.recId));
    const std::string list = Join(ids, ",");
    // Value lists are deleted first because their subquery reads filterKey from the detail rows
    // that the next statement removes; headers go last.
    ExecSQL("delete from g_cfg_businessidinfo where UseType = " + std::to_string(kFilterValueUseType) +
            " and MainID in (select filterKey from G_Cfg_FilterDetail where filterKey <> '' and BillID in (" + list +
            "));Delete From G_Cfg_FilterDetail where BillID in (" + list + ");Delete From G_Cfg_FilterSQL where RecID in (" +
            list + ");");
    RefreshFilterCache();
}

} // namespace orva
