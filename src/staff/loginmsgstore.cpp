/*
 * Reads and writes login reminders in G_Cfg_LoginMsg and their receivers in
 * G_Cfg_LoginMsg_Receiver, where ReceiverType 1 marks a department id and 2 a staff id. Reads go
 * row by row through OpenSQL into LoginMsg values. Each write is built as one multi-statement
 * string ending in KeyLogSql, so the change and its log line are sent together. Save validates
 * with Check first. SetBlockUp and Delete read the title first, which throws when the record is
 * gone.
 */
#include "staff/loginmsgstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QDateTime>

#include <charconv>

namespace orva {

namespace {

std::string Num(long long value)
{
    return std::to_string(value);
}

bool IsDateTime(const std::string &text)
{
    // True only when the whole text matches yyyy-MM-dd HH:mm:ss; for example, a value without
    // seconds fails.
    return QDateTime::fromString(QString::fromStdString(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// Returns the receiver ids of one type for one message, in ascending order.
std::vector<long long> Receivers(long long msgId, int type)
{
    QueryGuard query = OpenSQL("select ReceiverID from G_Cfg_LoginMsg_Receiver where MsgID = " + Num(msgId)
                               + " and ReceiverType = " + Num(type) + " order by ReceiverID");
    Dataset &ds = query.dataset();
    std::vector<long long> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids.push_back(ds.FieldByName("ReceiverID").AsInteger());
    return ids;
}

// Reads the current row; each flag is true only when its column holds exactly 1. The receiver
// lists are left empty.
LoginMsg ReadMsg(Dataset &ds)
{
    LoginMsg msg;
    msg.msgId = ds.FieldByName("MsgID").AsInteger();
    msg.title = ds.FieldByName("Title").AsString();
    msg.content = ds.FieldByName("Content").AsString();
    msg.beginTime = ds.FieldByName("BeginTime").AsString();
    msg.endTime = ds.FieldByName("EndTime").AsString();
    msg.allStaff = ds.FieldByName("bAllStaff").AsInteger() == 1;
    msg.once = ds.FieldByName("bOnce").AsInteger() == 1;
    msg.blockUp = ds.FieldByName("bBlockUp").AsInteger() == 1;
    return msg;
}

// Builds one insert per id, all using the same SQL expression for MsgID (the @msgid variable). The
// insert ignore form skips rows the table rejects as duplicates instead of failing the batch. No
// ids give an empty string.
std::string ReceiverRows(const std::string &idSql, int type, const std::vector<long long> &ids)
{
    std::string sql;
    for (long long id : ids)
        sql += "insert ignore into G_Cfg_LoginMsg_Receiver(MsgID,ReceiverType,ReceiverID) values(" + idSql + "," + Num(type)
               + "," + Num(id) + ");";
    return sql;
}

// Throws OrvaError when the record is missing, so the callers stop before writing anything.
std::string TitleOf(long long msgId)
{
    const std::optional<LoginMsg> msg = LoginMsgStore::Find(msgId);
    if (!msg)
        throw OrvaError("记录可能被删除，定位失败！");
    return msg->title;
}

} // namespace

std::vector<LoginMsg> LoginMsgStore::List()
{
    // Newest first by id, and without receivers; Find loads those.
    QueryGuard query = OpenSQL("select MsgID,Title,Content,BeginTime,EndTime,bAllStaff,bOnce,bBlockUp from G_Cfg_LoginMsg "
                               "order by MsgID desc");
    Dataset &ds = query.dataset();
    std::vector<LoginMsg> list;
    for (ds.First(); !ds.Eof(); ds.Next())
        list.push_back(ReadMsg(ds));
    return list;
}

std::optional<LoginMsg> LoginMsgStore::Find(long long msgId)
{
    QueryGuard query = OpenSQL("select MsgID,Title,Content,BeginTime,EndTime,bAllStaff,bOnce,bBlockUp from G_Cfg_LoginMsg "
                               "where MsgID = " + Num(msgId));
    Dataset &ds = query.dataset();
    // Returns nullopt when no row matches; otherwise two more queries load the department and
    // staff receivers.
    if (ds.IsEmpty())
        return std::nullopt;
    LoginMsg msg = ReadMsg(ds);
    msg.deptIds = Receivers(msgId, 1);
    msg.staffIds = Receivers(msgId, 2);
    return msg;
}

std::string LoginMsgStore::Check(const LoginMsg &msg)
{
    if (msg.title.empty())
        return "提醒标题不能为空！";
    if (msg.content.empty())
        return "提醒内容不能为空！";
    if (!IsDateTime(msg.beginTime) || !IsDateTime(msg.endTime))
        return "请输入有效的提醒时间！";
    // Times are compared as strings, which matches time order because the format is fixed and
    // zero-padded: "… 09:00:00" sorts before "… 10:00:00".
    if (msg.endTime < msg.beginTime)
        return "结束时间不能早于开始时间！";
    // Only the chosen mode needs at least one department or staff id.
    if (!msg.allStaff && msg.deptIds.empty() && msg.staffIds.empty())
        return "请选择提醒的部门或员工！";
    return {};
}

std::string LoginMsgStore::SaveSql(const LoginMsg &msg)
{
    const std::string values = "Title=" + QuotedStr(msg.title) + ",Content=" + QuotedStr(msg.content) + ",BeginTime="
                               + QuotedStr(msg.beginTime) + ",EndTime=" + QuotedStr(msg.endTime) + ",bAllStaff="
                               + (msg.allStaff ? "1" : "0") + ",bOnce=" + (msg.once ? "1" : "0");
    std::string sql;
    // For an existing id the batch updates the fields, sets @msgid to that id and deletes all its
    // receiver rows so that the ticked ones added below replace them. For a new record it inserts
    // with operator and creation time and takes @msgid from LAST_INSERT_ID.
    if (msg.msgId) {
        sql = "update G_Cfg_LoginMsg set " + values + " where MsgID = " + Num(msg.msgId) + ";set @msgid = " + Num(msg.msgId)
              + ";delete from G_Cfg_LoginMsg_Receiver where MsgID = @msgid;"
              + KeyLogSql("修改登录提醒：" + msg.title);
    } else {
        sql = "insert into G_Cfg_LoginMsg set " + values + ",Operator=" + QuotedStr(HostSession().operatorName)
              + ",CreateTime=now();set @msgid = LAST_INSERT_ID();" + KeyLogSql("新建登录提醒：" + msg.title);
    }
    // With allStaff set no receiver rows are written; for an update the old ones were already
    // deleted above.
    if (!msg.allStaff)
        sql += ReceiverRows("@msgid", 1, msg.deptIds) + ReceiverRows("@msgid", 2, msg.staffIds);
    // The closing select returns the id as a one-row result, which Save reads.
    return sql + "select @msgid as MsgID";
}

long long LoginMsgStore::Save(const LoginMsg &msg)
{
    const std::string problem = Check(msg);
    if (!problem.empty())
        throw OrvaError(problem);
    QueryGuard query = OpenSQL(SaveSql(msg));
    // The id is read as text and parsed with from_chars; if it is not a number, value stays 0.
    const std::string id = query.dataset().FieldByName("MsgID").AsString();
    long long value = 0;
    std::from_chars(id.data(), id.data() + id.size(), value);
    return value;
}

void LoginMsgStore::SetBlockUp(long long msgId, bool blockUp)
{
    // TitleOf runs first, so a missing record throws before any write, and the log line can name
    // the reminder.
    const std::string title = TitleOf(msgId);
    ExecSQL("update G_Cfg_LoginMsg set bBlockUp = " + std::string(blockUp ? "1" : "0") + " where MsgID = " + Num(msgId)
            + ";" + KeyLogSql(std::string(blockUp ? "停用" : "启用") + "登录提醒：" + title));
}

void LoginMsgStore::Delete(long long msgId)
{
    const std::string title = TitleOf(msgId);
    // Receivers and read records are deleted before the reminder itself, all in one batch together
    // with the log line.
    ExecSQL("delete from G_Cfg_LoginMsg_Receiver where MsgID = " + Num(msgId) + ";delete from G_Cfg_LoginMsg_Read where MsgID = "
            + Num(msgId) + ";delete from G_Cfg_LoginMsg where MsgID = " + Num(msgId) + ";"
            + KeyLogSql("删除登录提醒：" + title));
}

} // namespace orva
