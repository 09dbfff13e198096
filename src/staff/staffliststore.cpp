/*
 * Builds and runs the SQL of the staff directory through OpenSQL and ExecSQL, with text values
 * wrapped by QuotedStr. Reads go through V_StaffList and G_Cfg_Dept. Writes go to G_Cfg_StaffList
 * as single batches that carry their log rows in G_Cfg_StaffList_Log or the key log. Save first
 * reads the stored row with Find so that ChangeLines can log only the fields that differ.
 * Department writes refresh the G_Cfg_Dept table cache right away.
 */
#include "staff/staffliststore.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <charconv>

namespace orva {

namespace {

std::string Num(long long value)
{
    return std::to_string(value);
}

// Joins ids with commas, e.g. {3, 7} gives "3,7". An empty vector gives "", which is why Move
// skips empty input.
std::string IdList(const std::vector<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + Num(id);
    return text;
}

std::string OperatorName()
{
    return HostSession().operatorName;
}

// The from_chars result is not checked: parsing stops at the first non-digit, and text with no
// leading digits yields 0.
long long ToNumber(const std::string &text)
{
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Reads the current row and needs all eleven columns that Find selects. Only a bBlockUp of exactly
// 1 counts as departed.
StaffRecord ReadRecord(Dataset &ds)
{
    StaffRecord record;
    record.staffId = ds.FieldByName("StaffID").AsInteger();
    record.name = ds.FieldByName("Name").AsString();
    record.pyCode = ds.FieldByName("PyCode").AsString();
    record.jobNo = ds.FieldByName("JobNO").AsString();
    record.idCardNo = ds.FieldByName("IDCardNO").AsString();
    record.tel = ds.FieldByName("Tel").AsString();
    record.adr = ds.FieldByName("Adr").AsString();
    record.remark = ds.FieldByName("Remark").AsString();
    record.deptId = ds.FieldByName("DeptID").AsInteger();
    record.blockUp = ds.FieldByName("bBlockUp").AsInteger() == 1;
    record.orderPos = ds.FieldByName("OrderPos").AsInteger();
    return record;
}

// staffIdSql is inserted without quoting, so it can be a SQL variable such as "@staffid". The
// trailing ";" lets several of these chain in one batch.
std::string LogInsert(const std::string &staffIdSql, const std::string &line)
{
    return "insert into G_Cfg_StaffList_Log(StaffID,Operator,LogDetail,LogTime) values(" + staffIdSql + ","
           + QuotedStr(OperatorName()) + "," + QuotedStr(line) + ",now());";
}

} // namespace

std::string StaffListStore::ListCondition(long long deptId, bool showDeparted)
{
    // deptId -1 gives " bStore = 0  and bBlockUp=0", and deptId 5 gives "DeptID=5 and  bStore = 0
    // and bBlockUp=0".
    std::string condition = deptId >= 0 ? "DeptID=" + Num(deptId) + " and " : std::string();
    condition += " bStore = 0 ";
    if (!showDeparted)
        condition += " and bBlockUp=0";
    return condition;
}

std::string StaffListStore::SearchCondition(StaffSearchField field, const std::string &keyword, bool showDeparted)
{
    // p matches the keyword anywhere in a column, and k matches the column's whole value.
    const std::string p = QuotedLikeContaining(keyword);
    // The exact-value alternatives match the keyword as a whole, still taken literally.
    const std::string k = QuotedStr(EscapeLikePattern(keyword));
    std::string condition;
    switch (field) {
    case StaffSearchField::NameOrCode:
        condition = " ( Name like " + p + " or PyCode like " + p + " or Name like " + k + ")";
        break;
    case StaffSearchField::Remark:
        condition = " ( Remark like " + p + ")";
        break;
    case StaffSearchField::Combined:
        condition = " ( IDCardNO like " + p + " or Name like " + p + " or Remark like " + p + " or Adr like " + p
                    + " or Tel like " + p + " or JobNO like " + p + " or Name like " + k + " or IDCardNO like " + k
                    + " or Tel like " + k + " or Adr like " + k + ")";
        break;
    }
    // The result starts with a parenthesised group, so it can follow "where" directly, as
    // CountRows does.
    condition += " and bStore = 0 ";
    if (!showDeparted)
        condition += " and bBlockUp=0";
    return condition;
}

long long StaffListStore::CountRows(const std::string &condition)
{
    // The condition is pasted after "where" as is, so it must be one built by ListCondition or
    // SearchCondition.
    QueryGuard query = OpenSQL("select count(*) as nCount from V_StaffList where " + condition);
    return query.dataset().FieldByName("nCount").AsInteger();
}

std::optional<StaffRecord> StaffListStore::Find(long long staffId)
{
    QueryGuard query = OpenSQL("select StaffID,Name,PyCode,JobNO,IDCardNO,Tel,Adr,Remark,DeptID,bBlockUp,OrderPos "
                               "from V_StaffList \twhere StaffID=" + Num(staffId));
    Dataset &ds = query.dataset();
    // An empty result becomes nullopt. Save uses this to detect a member that was deleted
    // meanwhile.
    if (ds.IsEmpty())
        return std::nullopt;
    return ReadRecord(ds);
}

bool StaffListStore::NameTaken(const std::string &name, long long exceptId)
{
    // Passing the member's own id lets an unchanged name pass. Passing 0 for a new member checks
    // every row.
    QueryGuard query = OpenSQL("select count(*) as nCount from G_Cfg_StaffList where Name=" + QuotedStr(name)
                               + " and StaffID<>" + Num(exceptId));
    return query.dataset().FieldByName("nCount").AsInteger() > 0;
}

long long StaffListStore::NextOrderPos()
{
    // One past the current maximum, e.g. 13 when the largest OrderPos is 12.
    return MaxID("OrderPos", "G_Cfg_StaffList") + 1;
}

std::vector<std::string> StaffListStore::ChangeLines(const std::optional<StaffRecord> &before, const StaffRecord &after)
{
    // A new member gets this single line, with no per-field lines.
    if (!before)
        return {"新建员工：" + after.name};
    std::vector<std::string> lines;
    // Only fields whose values differ add a line, in the form caption：old→new.
    auto compare = [&](const char *caption, const std::string &was, const std::string &now) {
        if (was != now)
            lines.push_back(std::string(caption) + "：" + was + "→" + now);
    };
    compare("姓名", before->name, after.name);
    compare("助记码", before->pyCode, after.pyCode);
    compare("工号", before->jobNo, after.jobNo);
    compare("身份证号", before->idCardNo, after.idCardNo);
    compare("电话", before->tel, after.tel);
    compare("地址", before->adr, after.adr);
    compare("备注", before->remark, after.remark);
    // Department names are looked up only when the ids differ, which saves two queries for an
    // unchanged department.
    if (before->deptId != after.deptId)
        compare("部门", DeptName(before->deptId), DeptName(after.deptId));
    compare("离职", before->blockUp ? "是" : "否", after.blockUp ? "是" : "否");
    compare("排序", Num(before->orderPos), Num(after.orderPos));
    return lines;
}

long long StaffListStore::Save(const StaffRecord &record)
{
    // staffId 0 means insert. A non-zero id must still exist; otherwise Save throws instead of
    // inserting a new row.
    const std::optional<StaffRecord> before = record.staffId ? Find(record.staffId) : std::nullopt;
    if (record.staffId && !before)
        throw OrvaError("记录可能被删除，定位失败！");
    // Used only by the insert branch. The update writes each column by name.
    const std::string values = QuotedStr(record.name) + "," + QuotedStr(record.pyCode) + "," + QuotedStr(record.jobNo)
                               + "," + QuotedStr(record.idCardNo) + "," + QuotedStr(record.tel) + ","
                               + QuotedStr(record.adr) + "," + QuotedStr(record.remark) + "," + Num(record.deptId) + ","
                               + (record.blockUp ? "1" : "0") + "," + Num(record.orderPos);
    std::string sql;
    // Both branches set @staffid, so the log inserts and the final select work the same for an
    // update and an insert.
    if (before) {
        sql = "update G_Cfg_StaffList set Name=" + QuotedStr(record.name) + ",PyCode=" + QuotedStr(record.pyCode)
              + ",JobNO=" + QuotedStr(record.jobNo) + ",IDCardNO=" + QuotedStr(record.idCardNo) + ",Tel="
              + QuotedStr(record.tel) + ",Adr=" + QuotedStr(record.adr) + ",Remark=" + QuotedStr(record.remark)
              + ",DeptID=" + Num(record.deptId) + ",bBlockUp=" + (record.blockUp ? "1" : "0") + ",OrderPos="
              + Num(record.orderPos) + " where StaffID=" + Num(record.staffId) + ";set @staffid = "
              + Num(record.staffId) + ";";
    } else {
        sql = "insert into G_Cfg_StaffList(Name,PyCode,JobNO,IDCardNO,Tel,Adr,Remark,DeptID,bBlockUp,OrderPos) values("
              + values + ");set @staffid = LAST_INSERT_ID();";
    }
    // The lines compare against the row read at the start of Save, so they describe what this
    // batch replaces.
    for (const std::string &line : ChangeLines(before, record))
        sql += LogInsert("@staffid", line);
    sql += "select @staffid as StaffID";
    QueryGuard query = OpenSQL(sql);
    // The session variable comes back as text and is parsed with ToNumber.
    return ToNumber(query.dataset().FieldByName("StaffID").AsString());
}

// Emits four statements per member: clear Seller, delete the member, delete their log, and write a
// key-log entry. A batch for several members repeats this block for each one.
std::string StaffListStore::DeleteSql(const std::vector<StaffRecord> &members)
{
    std::string sql;
    for (const StaffRecord &member : members) {
        const std::string id = Num(member.staffId);
        const std::string name = QuotedStr(member.name);
        // A namesake who stays keeps the distributors that name them.
        sql += "update g_customer_fenxiao_list set Seller = '' where Seller = " + name
               + " and not exists (select 1 from G_Cfg_StaffList b where b.Name = " + name + " and b.StaffID <> " + id
               + ");delete from G_Cfg_StaffList where StaffID = " + id
               + ";delete from G_Cfg_StaffList_Log where StaffID = " + id + ";" + KeyLogSql("删除员工：" + member.name);
    }
    return sql;
}

void StaffListStore::Delete(const std::vector<StaffRecord> &members)
{
    // An empty list sends nothing to the server.
    if (!members.empty())
        ExecSQL(DeleteSql(members));
}

std::string StaffListStore::MoveSql(long long deptId, const std::vector<long long> &staffIds)
{
    const std::string ids = IdList(staffIds);
    // The log rows are selected from G_Cfg_StaffList, so only ids that exist get a line. The
    // department name is read once, when the SQL is built.
    return "update G_Cfg_StaffList set DeptID=" + Num(deptId) + " where StaffID in (" + ids
           + ");insert into G_Cfg_StaffList_Log(StaffID,Operator,LogDetail,LogTime) select StaffID,"
           + QuotedStr(OperatorName()) + "," + QuotedStr("调整部门：" + DeptName(deptId))
           + ",now() from G_Cfg_StaffList where StaffID in (" + ids + ")";
}

void StaffListStore::Move(long long deptId, const std::vector<long long> &staffIds)
{
    if (!staffIds.empty())
        ExecSQL(MoveSql(deptId, staffIds));
}

std::vector<StaffLogLine> StaffListStore::Log(long long staffId)
{
    // Newest entries come first, ordered by recid rather than LogTime.
    QueryGuard query = OpenSQL("select LogTime,Operator,LogDetail from g_cfg_stafflist_log where StaffID = "
                               + Num(staffId) + " order by recid desc");
    Dataset &ds = query.dataset();
    std::vector<StaffLogLine> lines;
    for (ds.First(); !ds.Eof(); ds.Next())
        lines.push_back({ds.FieldByName("LogTime").AsString(), ds.FieldByName("Operator").AsString(),
                         ds.FieldByName("LogDetail").AsString()});
    return lines;
}

long long StaffListStore::DeptStaffCount(long long deptId)
{
    // Counts G_Cfg_StaffList directly, not V_StaffList, so store accounts and departed members
    // count too.
    QueryGuard query = OpenSQL("select count(*) as nCount from \tG_Cfg_StaffList where DeptID=" + Num(deptId));
    return query.dataset().FieldByName("nCount").AsInteger();
}

std::string StaffListStore::DeptName(long long deptId)
{
    QueryGuard query = OpenSQL("select DeptName from G_Cfg_Dept where DeptID=" + Num(deptId));
    Dataset &ds = query.dataset();
    return ds.IsEmpty() ? std::string() : ds.FieldByName("DeptName").AsString();
}

void StaffListStore::DeleteDept(long long deptId)
{
    // The name is read before the delete so that the key log can still name the department.
    const std::string name = DeptName(deptId);
    ExecSQL("delete from G_Cfg_Dept where DeptID=" + Num(deptId) + ";" + KeyLogSql("删除部门：" + name));
    HostCache().Refresh("G_Cfg_Dept");
}

long long StaffListStore::SaveDept(const std::string &name, long long deptId)
{
    // The name is cut to 50 characters and escaped as a function argument. The server function
    // returns the department's id as text.
    const std::string id =
        CallServerFunction("Fun(InsertOrUpdateDept," + EscapeFuncArg(CutToChars(name, 50)) + "," + Num(deptId) + ")");
    HostCache().Refresh("G_Cfg_Dept");
    return ToNumber(id);
}

void StaffListStore::RefreshCaches()
{
    HostCache().Refresh("G_Cfg_StaffList");
    HostCache().Refresh("G_Cfg_Dept");
}

} // namespace orva
