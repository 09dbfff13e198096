/*
 * Loads, checks and saves the assignment of interface libraries to enabled partner companies, and
 * builds the queries around that screen. LoadLogisticIntMapper reads the shop categories, the
 * interface catalogue and every mapper row, then gives each enabled company the mapper rows that
 * carry its id. A save runs CheckLogisticIntMapper first. LogisticIntMapperSaveBatch then turns
 * each changed company into a delete, an insert and a handle-log row. The remaining functions
 * choose the company to focus, build the condition of the interface picker and build the log query
 * of one library.
 */
#include "logistics/logisticintmapperstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "orva/dataset.h"

namespace orva {

namespace {

// Joins the interface ids with commas in assignment order, for the event text only; with no
// assignments the result is "".
std::string JoinIds(const std::vector<LogisticIntAssignment> &assignments)
{
    std::string ids;
    for (const LogisticIntAssignment &assignment : assignments) {
        if (!ids.empty())
            ids += ",";
        ids += std::to_string(assignment.intId);
    }
    return ids;
}

} // namespace

LogisticIntMapperData LoadLogisticIntMapper()
{
    LogisticIntMapperData data;
    {
        QueryGuard query = OpenSQL("SELECT DictKey FROM g_cfg_dict WHERE  dictType='Lgc_cfg_shoptype' ORDER BY OrderPos");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            data.shopTypes.push_back(rows.FieldByName("DictKey").AsString());
    }
    {
        QueryGuard query = OpenSQL("select RecID,DLLName,DLLDesc,HelpLink,IntType,PlatCode from g_cfg_logisticint");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            data.catalogue.push_back({rows.FieldByName("RecID").AsInteger(), rows.FieldByName("DLLName").AsString(),
                                      rows.FieldByName("DLLDesc").AsString(), rows.FieldByName("HelpLink").AsString(),
                                      rows.FieldByName("IntType").AsString(), rows.FieldByName("PlatCode").AsString()});
        }
    }
    // The mapper rows are kept in memory so that each company picks its own with a linear scan;
    // rows of stopped or unlisted companies are read but never attached.
    struct Row
    {
        long long logisticId;
        LogisticIntAssignment assignment;
    };
    std::vector<Row> mapped;
    {
        QueryGuard query = OpenSQL("select LogisticID,LogisticIntID,ShopTypeList from g_cfg_logisticintmapper");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            mapped.push_back({rows.FieldByName("LogisticID").AsInteger(),
                              {rows.FieldByName("LogisticIntID").AsInteger(), rows.FieldByName("ShopTypeList").AsString()}});
        }
    }
    // Only enabled companies are listed, in OrderPos order, so assignments of stopped companies
    // stay in the table untouched by the screen.
    QueryGuard query = OpenSQL("select * from G_Cfg_LogisticList where bBlockUp=0 order by OrderPos");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        LogisticIntCompany company;
        company.logisticId = rows.FieldByName("LogisticID").AsInteger();
        company.name = rows.FieldByName("Name").AsString();
        for (const Row &row : mapped) {
            if (row.logisticId == company.logisticId)
                company.assignments.push_back(row.assignment);
        }
        data.companies.push_back(std::move(company));
    }
    return data;
}

std::string CheckLogisticIntMapper(const std::vector<LogisticIntCompany> &companies)
{
    for (const LogisticIntCompany &company : companies) {
        // Unchanged companies are not re-checked, and a single assignment may always leave its
        // category list blank.
        if (!company.changed || company.assignments.size() < 2)
            continue;
        int withoutCategory = 0;
        for (const LogisticIntAssignment &assignment : company.assignments) {
            if (assignment.shopTypeList.empty())
                ++withoutCategory;
        }
        // For example, three assignments of which two have an empty list give withoutCategory 2,
        // and the message reports "2个"; the first such company stops the check.
        if (withoutCategory > 1) {
            return "合作物流公司“" + company.name + "”存在" + std::to_string(withoutCategory) +
                   "个未设置店铺类别的物流接口，不能同时存在两个或以上物流接口店铺类别为空！";
        }
    }
    return {};
}

std::string LogisticIntMapperSql(const LogisticIntCompany &company)
{
    const std::string id = std::to_string(company.logisticId);
    // The delete comes first so that the company's rows are replaced as a whole; with no
    // assignments only the delete remains, which clears the company.
    std::string sql = "DELETE FROM g_cfg_logisticintmapper WHERE LogisticID=" + id + ";";
    if (company.assignments.empty())
        return sql;
    sql += "INSERT INTO g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) VALUES";
    for (std::size_t i = 0; i < company.assignments.size(); ++i) {
        const LogisticIntAssignment &assignment = company.assignments[i];
        // The ids are numbers written as they are, and only the category list goes through
        // QuotedStr; company 7 with interfaces 3 and 5 gives "VALUES(7,3,…),(7,5,…);".
        sql += (i ? "," : "") + std::string("(") + id + "," + std::to_string(assignment.intId) + "," +
               QuotedStr(assignment.shopTypeList) + ")";
    }
    return sql + ";";
}

std::string LogisticIntMapperEvent(const LogisticIntCompany &company)
{
    return "物流接口设置，物流方式ID：" + std::to_string(company.logisticId) + "，接口ID：" + JoinIds(company.assignments);
}

std::string LogisticIntMapperSaveBatch(const std::vector<LogisticIntCompany> &companies)
{
    std::string batch;
    for (const LogisticIntCompany &company : companies) {
        if (!company.changed)
            continue;
        const std::string sql = LogisticIntMapperSql(company);
        // Each changed company adds its statements, then the log statement that carries those same
        // statements, then a ";"; with no changed company the batch is "".
        batch += sql + HandleLogSql(LogisticIntMapperEvent(company), sql) + ";";
    }
    return batch;
}

long long LogisticIntFocusCompany()
{
    {
        // Because the DllDesc test sits in WHERE, only companies that really have the named
        // template assigned pass, despite the left joins.
        QueryGuard query = OpenSQL(
            "SELECT a.LogisticID FROM g_cfg_logisticlist a LEFT JOIN g_cfg_logisticintmapper b ON a.logisticid = b.logisticid "
            "Left join g_cfg_logisticint c on b.logisticIntID = c.RecID WHERE a.bBlockUP = 0 and a.logisticcode IN('SF','SFSY') "
            "AND c.DllDesc = '菜鸟统一模板' order by a.OrderPos limit 1");
        Dataset &rows = query.dataset();
        if (!rows.IsEmpty())
            return rows.FieldByName("LogisticID").AsInteger();
    }
    // Used only when no SF/SFSY company has that template; a missing company yields 0.
    QueryGuard query = OpenSQL(
        "select logisticID from g_cfg_logisticlist where bBlockUP = 0 and logisticcode IN('SF','SFSY') order by OrderPos limit 1");
    Dataset &rows = query.dataset();
    return rows.IsEmpty() ? 0 : rows.FieldByName("logisticID").AsInteger();
}

std::string SelLogisticIntCondition(const std::vector<long long> &assignedIds, const std::string &searchText)
{
    // The surrounding spaces let the later " and …" clauses be appended directly.
    std::string condition = " bBlockUp = 0 ";
    // Interfaces already assigned to the company are left out, so the same one cannot be picked
    // twice.
    if (!assignedIds.empty()) {
        std::string ids;
        for (long long id : assignedIds)
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        condition += " and RecID not in (" + ids + ")";
    }
    if (!searchText.empty())
        condition += " and  DLLDesc like " + QuotedLikeContaining(searchText);
    return condition;
}

std::string LogisticIntLogSql(const std::string &dllName)
{
    // Only rows of bType 0 are listed, newest first by RecID.
    return "select CreateTime as LogTime,Operator,LogEvent as LogDetail from g_cfg_configlog where LogDll = " +
           QuotedStr(dllName) + " and bType = 0 order by RecID desc";
}

} // namespace orva
