#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {
class Application;
class BasicCfgModule;
class DataService;
} // namespace orva

namespace orva::host {

// A login reminder due for an operator.
struct DueLoginReminder
{
    long long msgId = 0;
    std::string title;
    std::string content;
    bool once = true;
};

// The reminders due for a staff member at the given time ("yyyy-mm-dd hh:nn:ss"; empty = the
// server's now): enabled, inside their period, meant for everyone, the member's department or the
// member, and — when shown only once — not read by the member yet. Oldest first.
std::vector<DueLoginReminder> DueLoginReminders(DataService &service, std::int32_t staffId,
                                                const std::string &at = std::string());

// The text the reminder window shows: "【<title>】" and the text of each, a blank line between.
std::string LoginReminderText(const std::vector<DueLoginReminder> &reminders);

// Records the once-only reminders as read by the member.
void MarkLoginRemindersRead(DataService &service, std::int32_t staffId, const std::vector<DueLoginReminder> &reminders);

// After log-in: passes the member's due reminders to the module's reminder window (operation 22)
// and marks the once-only ones read. Returns how many were shown.
int ShowDueLoginReminders(DataService &service, BasicCfgModule &module, Application &application, std::int32_t staffId,
                          const std::string &at = std::string());

} // namespace orva::host
