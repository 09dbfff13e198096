#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

// One login reminder (G_Cfg_LoginMsg) with its receivers when it is not meant for everyone.
struct LoginMsg
{
    long long msgId = 0; // 0 for one not saved yet
    std::string title;
    std::string content;
    std::string beginTime; // "yyyy-mm-dd hh:nn:ss"
    std::string endTime;
    bool allStaff = true;
    bool once = true;      // shown until read once; otherwise at every login
    bool blockUp = false;
    std::vector<long long> deptIds;  // receivers when not allStaff
    std::vector<long long> staffIds;
};

// The login reminders' queries and batches. Every change is one batch with its key-log line.
class LoginMsgStore
{
public:
    static std::vector<LoginMsg> List();
    static std::optional<LoginMsg> Find(long long msgId);
    // The first problem of a reminder, "" when it may be saved.
    static std::string Check(const LoginMsg &msg);
    static long long Save(const LoginMsg &msg);
    static void SetBlockUp(long long msgId, bool blockUp);
    static void Delete(long long msgId);
    static std::string SaveSql(const LoginMsg &msg);
};

} // namespace orva
