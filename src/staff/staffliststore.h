#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

// One row of G_Cfg_StaffList as the directory edits it.
struct StaffRecord
{
    long long staffId = 0; // 0 for a member not saved yet
    std::string name;
    std::string pyCode;
    std::string jobNo;
    std::string idCardNo;
    std::string tel;
    std::string adr;
    std::string remark;
    long long deptId = 0;
    bool blockUp = false; // left the company
    long long orderPos = 0;
};

struct StaffLogLine
{
    std::string logTime; // "yyyy-mm-dd hh:nn:ss"
    std::string operatorName;
    std::string detail;
};

// The search fields of the directory, in the order of its search-field box.
enum class StaffSearchField { NameOrCode = 0, Remark = 1, Combined = 2 };

// The staff directory's queries and batches. Store accounts (bStore = 1) are never listed.
class StaffListStore
{
public:
    // The list condition: the department (deptId < 0 = every department), no store accounts,
    // and no departed staff unless they are shown.
    static std::string ListCondition(long long deptId, bool showDeparted);
    // The search condition for a trimmed, non-empty keyword: the field's alternatives, each value
    // quoted and taken literally (a "%" or "_" in the keyword matches only itself).
    static std::string SearchCondition(StaffSearchField field, const std::string &keyword, bool showDeparted);
    static long long CountRows(const std::string &condition);

    static std::optional<StaffRecord> Find(long long staffId);
    // Whether another member than exceptId already bears the name.
    static bool NameTaken(const std::string &name, long long exceptId);
    static long long NextOrderPos();
    // Saves a member with one log line per changed field ("新建员工：<name>" for a new one) in one
    // batch; returns the member's id.
    static long long Save(const StaffRecord &record);
    static std::vector<std::string> ChangeLines(const std::optional<StaffRecord> &before, const StaffRecord &after);

    // Deletes members with their logs in one batch. A distributor's Seller is cleared only when no
    // remaining member bears the name, and each deletion leaves "删除员工：<name>" in the key log.
    static std::string DeleteSql(const std::vector<StaffRecord> &members);
    static void Delete(const std::vector<StaffRecord> &members);

    // Moves members to a department, with a log line each.
    static std::string MoveSql(long long deptId, const std::vector<long long> &staffIds);
    static void Move(long long deptId, const std::vector<long long> &staffIds);

    static std::vector<StaffLogLine> Log(long long staffId);

    // Departments: members of any kind (departed ones too) keep a department from deletion.
    static long long DeptStaffCount(long long deptId);
    static std::string DeptName(long long deptId); // "" when gone
    static void DeleteDept(long long deptId);
    // Adds (deptId 0) or renames a department through the server and returns its id.
    static long long SaveDept(const std::string &name, long long deptId);
    static void RefreshCaches();
};

} // namespace orva
