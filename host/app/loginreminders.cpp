/*
 * Finds the login reminders due for a staff member, joins them into one text, shows them through
 * the module and records the show-once reminders as read. ShowDueLoginReminders runs these steps
 * in order and returns how many reminders it showed. When nothing is due it shows nothing and
 * writes nothing.
 */
#include "host/app/loginreminders.h"

#include "host/db/queryutil.h"

#include "core/sqlquote.h"
#include "orva/basiccfgmodule.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"

namespace orva::host {

std::vector<DueLoginReminder> DueLoginReminders(DataService &service, std::int32_t staffId, const std::string &at)
{
    const std::string id = std::to_string(staffId);
    // An empty time compares against the database's now(); any other time is compared as a quoted
    // literal.
    const std::string now = at.empty() ? std::string("now()") : QuotedStr(at);
    // A reminder is due when it is not blocked and the time lies within its window. It must also
    // target all staff, this staff member (ReceiverType 2) or the member's department
    // (ReceiverType 1). A show-once reminder this member has already read is left out. Results are
    // ordered by begin time, then id.
    Dataset rows = QueryRows(
        service,
        "select m.MsgID,m.Title,m.Content,m.bOnce from G_Cfg_LoginMsg m where m.bBlockUp = 0 and " + now
            + " between m.BeginTime and m.EndTime and (m.bAllStaff = 1 or exists (select 1 from G_Cfg_LoginMsg_Receiver r "
              "where r.MsgID = m.MsgID and ((r.ReceiverType = 2 and r.ReceiverID = " + id
            + ") or (r.ReceiverType = 1 and r.ReceiverID in (select DeptID from G_Cfg_StaffList where StaffID = " + id
            + "))))) and not (m.bOnce = 1 and exists (select 1 from G_Cfg_LoginMsg_Read x where x.MsgID = m.MsgID and "
              "x.StaffID = " + id + ")) order by m.BeginTime, m.MsgID");
    std::vector<DueLoginReminder> due;
    for (rows.First(); !rows.Eof(); rows.Next())
        due.push_back({rows.FieldByName("MsgID").AsInteger(), rows.FieldByName("Title").AsString(),
                       rows.FieldByName("Content").AsString(), rows.FieldByName("bOnce").AsInteger() == 1});
    return due;
}

std::string LoginReminderText(const std::vector<DueLoginReminder> &reminders)
{
    std::string text;
    // Entries are separated by a blank CRLF line: two reminders give "【A】\r\nx\r\n\r\n【B】\r\ny".
    for (const DueLoginReminder &reminder : reminders)
        text += (text.empty() ? "" : "\r\n\r\n") + ("【" + reminder.title + "】\r\n" + reminder.content);
    return text;
}

void MarkLoginRemindersRead(DataService &service, std::int32_t staffId, const std::vector<DueLoginReminder> &reminders)
{
    std::string sql;
    // Only show-once reminders are recorded. insert ignore skips rows that collide on a key rather
    // than failing, and all the inserts run as one batch.
    for (const DueLoginReminder &reminder : reminders)
        if (reminder.once)
            sql += "insert ignore into G_Cfg_LoginMsg_Read(MsgID,StaffID,ReadTime) values(" + std::to_string(reminder.msgId)
                   + "," + std::to_string(staffId) + ",now());";
    if (!sql.empty())
        service.ExecSQL(sql, 0, 0);
}

int ShowDueLoginReminders(DataService &service, BasicCfgModule &module, Application &application, std::int32_t staffId,
                          const std::string &at)
{
    const std::vector<DueLoginReminder> due = DueLoginReminders(service, staffId, at);
    if (due.empty())
        return 0;
    module.ShowLoginMsg(&application, LoginReminderText(due));
    // Reminders are marked read only after ShowLoginMsg returns, so if showing throws, nothing is
    // marked.
    MarkLoginRemindersRead(service, staffId, due);
    return static_cast<int>(due.size());
}

} // namespace orva::host
