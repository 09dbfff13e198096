/*
 * Builds and runs the SQL for other business units (G_Cfg_bTypeList) and their classes
 * (G_Cfg_bTypeClass) as plain statement texts. Text values go through QuotedStr, and numbers
 * through std::to_string. Reads go through OpenSQL, and writes through ExecSQL or a server
 * function. Every member is static and keeps no state between calls. Class changes refresh the
 * host's table cache right after they are written.
 */
#include "partners/btypeliststore.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <charconv>
#include <set>

namespace orva {

namespace {

std::string Num(long long value)
{
    return std::to_string(value);
}

// Example: {3, 7, 12} gives "3,7,12". An empty list gives "", so callers only pass a non-empty
// list into an "in (...)" clause.
std::string IdList(const std::vector<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + Num(id);
    return text;
}

// The whole text must be a decimal number. "", "12 " or "x" raise OrvaError with the text
// included.
long long ToNumber(const std::string &text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw OrvaError("服务器返回的编号无效：" + text);
    return value;
}

// Returns the ids of the list that the given money table books under customertype 5. The table
// name is spliced in unquoted, so only the fixed names in Delete reach it. ids must not be empty.
std::set<long long> BookedIn(const char *table, const std::string &ids)
{
    QueryGuard query = OpenSQL(std::string("SELECT DISTINCT customerid FROM ") + table + " WHERE customertype = "
                               + Num(BTypeListStore::kMoneyCustomerType) + " AND customerid in (" + ids + ")");
    Dataset &ds = query.dataset();
    std::set<long long> booked;
    for (ds.First(); !ds.Eof(); ds.Next())
        booked.insert(ds.FieldByName("customerid").AsInteger());
    return booked;
}

} // namespace

std::string BTypeDeleteResult::ReportText() const
{
    std::string text;
    for (const std::string &line : report)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// Starts from "1=1" so that every later clause can begin with " and". Example: class 4 with
// showBlocked false gives "1=1 and (ClassID=4) and bBlockUp=0". Unclassified matches both 0 and
// NULL, and All adds no class clause.
std::string BTypeListStore::ListCondition(const BTypeClassNode &node, bool showBlocked)
{
    std::string condition = "1=1";
    if (node.kind == BTypeClassNode::Unclassified)
        condition += " and (ClassID=0 or ClassID is NULL)";
    else if (node.kind == BTypeClassNode::Class)
        condition += " and (ClassID=" + Num(node.classId) + ")";
    if (!showBlocked)
        condition += " and bBlockUp=0";
    return condition;
}

// p matches the keyword anywhere in a field, while k has no wildcards and matches the whole field.
// That is why Fuzzy tests LinkMan, Tel and Adr both ways. All, and any mode not listed, return "".
std::string BTypeListStore::SearchClause(BTypeSearchMode mode, const std::string &keyword)
{
    const std::string p = QuotedLikeContaining(keyword);
    // The alternatives for the stored form of contact data compare the keyword as a whole; here
    // contact data is stored as typed, so that form is the keyword itself, quoted like any value.
    const std::string k = QuotedStr(EscapeLikePattern(keyword));
    switch (mode) {
    case BTypeSearchMode::NameOrCode:
        return " (Name like " + p + " or PyCode like " + p + ")";
    case BTypeSearchMode::Remark:
        return " Remark like " + p;
    case BTypeSearchMode::Fuzzy:
        return "(Fax like " + p + " or Name like " + p + " or Remark like " + p + " or Adr like " + p + " or Tel like " + p
               + " or QQ like " + p + " or LinkMan like " + p + " or WebSite like " + p + " or LinkMan like " + k
               + " or Tel like " + k + " or Adr like " + k + ")";
    case BTypeSearchMode::All:
        break;
    }
    return std::string();
}

// condition is inserted unquoted; it is expected to come from ListCondition and SearchClause.
long long BTypeListStore::CountRows(const std::string &condition)
{
    QueryGuard query = OpenSQL("select count(*) as nCount from G_Cfg_bTypeList where " + condition);
    return query.dataset().FieldByName("nCount").AsInteger();
}

// No row gives nullopt. blockUp is true only when bBlockUp is exactly 1.
std::optional<BTypeUnit> BTypeListStore::Find(long long bTypeId)
{
    QueryGuard query = OpenSQL("select * from G_Cfg_bTypeList \t\twhere bTypeID=" + Num(bTypeId));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return std::nullopt;
    BTypeUnit unit;
    unit.bTypeId = ds.FieldByName("bTypeID").AsInteger();
    unit.name = ds.FieldByName("Name").AsString();
    unit.linkMan = ds.FieldByName("LinkMan").AsString();
    unit.tel = ds.FieldByName("Tel").AsString();
    unit.qq = ds.FieldByName("QQ").AsString();
    unit.im = ds.FieldByName("IM").AsString();
    unit.webSite = ds.FieldByName("WebSite").AsString();
    unit.fax = ds.FieldByName("Fax").AsString();
    unit.adr = ds.FieldByName("Adr").AsString();
    unit.zip = ds.FieldByName("Zip").AsString();
    unit.email = ds.FieldByName("Email").AsString();
    unit.classId = ds.FieldByName("ClassID").AsInteger();
    unit.blockUp = ds.FieldByName("bBlockUp").AsInteger() == 1;
    unit.pyCode = ds.FieldByName("PyCode").AsString();
    unit.orderPos = ds.FieldByName("OrderPos").AsInteger();
    unit.remark = ds.FieldByName("Remark").AsString();
    return unit;
}

// With exceptId 0 every row counts, which is the check for a unit not saved yet. When editing, the
// unit's own row is left out.
bool BTypeListStore::NameTaken(const std::string &name, long long exceptId)
{
    std::string sql = "select count(*) as nCount from G_Cfg_bTypeList where Name=" + QuotedStr(name);
    if (exceptId)
        sql += " and bTypeID<>" + Num(exceptId);
    QueryGuard query = OpenSQL(sql);
    return query.dataset().FieldByName("nCount").AsInteger() > 0;
}

// One past the table's highest OrderPos, computed by MaxID.
long long BTypeListStore::NextOrderPos()
{
    return MaxID("OrderPos", "G_Cfg_bTypeList") + 1;
}

// The key is taken from u as given; Insert sets it first. The tabs inside the text are plain SQL
// whitespace.
std::string BTypeListStore::InsertSql(const BTypeUnit &u)
{
    return "insert into G_Cfg_bTypeList\t\t\t(bTypeID,Name,LinkMan,ClassID,\t\t\tTel,QQ,IM,WebSite,Zip,Email,\t\t\tFax,Adr,"
           "Remark,bBlockUp,PyCode,OrderPos)\t\t\tvalues("
           + Num(u.bTypeId) + "," + QuotedStr(u.name) + "," + QuotedStr(u.linkMan) + "," + Num(u.classId) + ","
           + QuotedStr(u.tel) + "," + QuotedStr(u.qq) + "," + QuotedStr(u.im) + "," + QuotedStr(u.webSite) + ","
           + QuotedStr(u.zip) + "," + QuotedStr(u.email) + "," + QuotedStr(u.fax) + "," + QuotedStr(u.adr) + ","
           + QuotedStr(u.remark) + "," + (u.blockUp ? "1" : "0") + "," + QuotedStr(u.pyCode) + "," + Num(u.orderPos) + ")";
}

std::string BTypeListStore::UpdateSql(const BTypeUnit &u)
{
    return "update G_Cfg_bTypeList set Name=" + QuotedStr(u.name) + ",LinkMan=" + QuotedStr(u.linkMan)
           + ",ClassID=" + Num(u.classId) + ",Tel=" + QuotedStr(u.tel) + ",QQ=" + QuotedStr(u.qq) + ",IM="
           + QuotedStr(u.im) + ",WebSite=" + QuotedStr(u.webSite) + ",Zip=" + QuotedStr(u.zip) + ",Email="
           + QuotedStr(u.email) + ",Fax=" + QuotedStr(u.fax) + ",Adr=" + QuotedStr(u.adr) + ",Remark="
           + QuotedStr(u.remark) + ",bBlockUp=" + (u.blockUp ? "1" : "0") + ",PyCode=" + QuotedStr(u.pyCode)
           + ",OrderPos=" + Num(u.orderPos) + " where bTypeID=" + Num(u.bTypeId);
}

// The unit is taken by value, so the caller's copy keeps bTypeId 0. If the server's key is not a
// number, ToNumber throws before anything is inserted.
long long BTypeListStore::Insert(BTypeUnit unit)
{
    unit.bTypeId = ToNumber(CreateIDByName("G_Cfg_bTypeList", "bTypeID"));
    ExecSQL(InsertSql(unit));
    return unit.bTypeId;
}

void BTypeListStore::Update(const BTypeUnit &unit)
{
    ExecSQL(UpdateSql(unit));
}

std::string BTypeListStore::RefusalLine(const std::string &name, const std::string &reason)
{
    return "其它往来单位【" + name + "】有关联账款业务(" + reason + ")，不能删除！若不再使用该单位，可做停用处理！";
}

// Units are classified in order. g_money_inout is checked before g_money_due, so a unit booked in
// both gets the first reason. Each deleted unit adds one key-log tuple with NOW() and the
// session's operator, so the tuples line up with result.deleted. When nothing is deletable, no
// statement runs and only the report is filled.
BTypeDeleteResult BTypeListStore::Delete(const std::vector<BTypeUnit> &units)
{
    BTypeDeleteResult result;
    if (units.empty())
        return result;
    std::vector<long long> ids;
    for (const BTypeUnit &unit : units)
        ids.push_back(unit.bTypeId);
    const std::string idText = IdList(ids);
    const std::set<long long> inout = BookedIn("g_money_inout", idText);
    const std::set<long long> due = BookedIn("g_money_due", idText);
    std::string logValues;
    const std::string op = QuotedStr(HostSession().operatorName);
    for (const BTypeUnit &unit : units) {
        if (inout.count(unit.bTypeId)) {
            result.report.push_back(RefusalLine(unit.name, "收支审核或现金银行"));
        } else if (due.count(unit.bTypeId)) {
            result.report.push_back(RefusalLine(unit.name, "明细账或已核账款"));
        } else {
            logValues += std::string(logValues.empty() ? "" : ",") + "(NOW()," + QuotedStr("删除其它往来单位：" + unit.name)
                         + "," + op + ")";
            result.deleted.push_back(unit.bTypeId);
        }
    }
    // The deletions and their key-log lines as two statements of one batch, whatever the count.
    if (!result.deleted.empty())
        ExecSQL("delete from G_Cfg_bTypeList where bTypeID in (" + IdList(result.deleted)
                + ");insert into G_Sys_Keylog(CreateTime,event,Operator) values " + logValues);
    return result;
}

std::string BTypeListStore::MoveSql(long long classId, const std::vector<long long> &bTypeIds)
{
    return "update G_Cfg_bTypeList set                 ClassID=" + Num(classId) + " where bTypeID in (" + IdList(bTypeIds)
           + ")";
}

// Skipped for an empty list, since MoveSql would otherwise produce "in ()".
void BTypeListStore::Move(long long classId, const std::vector<long long> &bTypeIds)
{
    if (!bTypeIds.empty())
        ExecSQL(MoveSql(classId, bTypeIds));
}

// nullopt when the class row no longer exists.
std::optional<long long> BTypeListStore::ClassOrderPos(long long classId)
{
    QueryGuard query = OpenSQL("select OrderPos from \t\tG_Cfg_bTypeClass where ClassID=" + Num(classId));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return std::nullopt;
    return ds.FieldByName("OrderPos").AsInteger();
}

long long BTypeListStore::ClassUnitCount(long long classId)
{
    QueryGuard query = OpenSQL("Select count(*) as ccount from G_Cfg_bTypeList where ClassID = " + Num(classId));
    return query.dataset().FieldByName("ccount").AsInteger();
}

// The name is cut to 20 characters and escaped as a Func argument. The cache is refreshed before
// the returned id is parsed, so an unparsable id throws only after the server call has run.
long long BTypeListStore::SaveClass(const std::string &name, long long classId, long long orderPos)
{
    const std::string id = CallServerFunction("Func(InsertOrUpdatebTypeClass," + EscapeFuncArg(CutToChars(name, 20)) + ","
                                              + Num(classId) + "," + Num(orderPos) + ")");
    HostCache().Refresh("G_Cfg_bTypeClass");
    return ToNumber(id);
}

// Removes only the class row. Units that still carry this ClassID are left as they are here.
void BTypeListStore::DeleteClass(long long classId)
{
    ExecSQL("delete from G_Cfg_bTypeClass where \t\tClassID=" + Num(classId));
    HostCache().Refresh("G_Cfg_bTypeClass");
}

} // namespace orva
