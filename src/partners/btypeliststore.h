#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

// One other business unit (G_Cfg_bTypeList).
struct BTypeUnit
{
    long long bTypeId = 0; // 0 for a unit not saved yet
    std::string name;
    std::string linkMan;
    std::string tel;
    std::string qq;
    std::string im;
    std::string webSite;
    std::string fax;
    std::string adr;
    std::string zip;
    std::string email;
    long long classId = 0; // 0 = unclassified
    bool blockUp = false;
    std::string pyCode;
    long long orderPos = 0;
    std::string remark;
};

// The search modes of the unit list, in the order of its search-mode box.
enum class BTypeSearchMode { NameOrCode = 0, Remark = 1, Fuzzy = 2, All = 3 };

// The class node a list shows: every unit, the unclassified ones, or one class.
struct BTypeClassNode
{
    enum Kind { All, Unclassified, Class } kind = All;
    long long classId = 0;
};

// What deleting a selection of units did: the units deleted and one report line per refused unit.
struct BTypeDeleteResult
{
    std::vector<long long> deleted;
    std::vector<std::string> report;
    std::string ReportText() const; // the lines joined by "\r\n"
};

// The other business units' queries and batches.
class BTypeListStore
{
public:
    static constexpr int kMoneyCustomerType = 5; // money books: customertype of an other business unit

    static std::string ListCondition(const BTypeClassNode &node, bool showBlocked);
    // The search clause of a mode for a trimmed keyword ("" for "显示全部"): every value quoted,
    // the keyword taken literally.
    static std::string SearchClause(BTypeSearchMode mode, const std::string &keyword);
    static long long CountRows(const std::string &condition);

    static std::optional<BTypeUnit> Find(long long bTypeId);
    // Whether another unit than exceptId (0 = none) bears the name, under the column's collation.
    static bool NameTaken(const std::string &name, long long exceptId);
    static long long NextOrderPos();
    static std::string InsertSql(const BTypeUnit &unit);
    static std::string UpdateSql(const BTypeUnit &unit);
    // Inserts with a key from the server's id allocation; returns the key.
    static long long Insert(BTypeUnit unit);
    static void Update(const BTypeUnit &unit);

    // Decides each unit alone: one booked in g_money_inout or g_money_due is kept and reported, the
    // others are deleted in one batch with a key-log line each. Two queries answer for the whole
    // selection, whatever its size.
    static BTypeDeleteResult Delete(const std::vector<BTypeUnit> &units);
    static std::string RefusalLine(const std::string &name, const std::string &reason);

    static std::string MoveSql(long long classId, const std::vector<long long> &bTypeIds);
    static void Move(long long classId, const std::vector<long long> &bTypeIds);

    // Classes.
    static std::optional<long long> ClassOrderPos(long long classId); // nullopt when gone
    static long long ClassUnitCount(long long classId);
    // Adds (classId 0) or updates a class through the server; returns its id.
    static long long SaveClass(const std::string &name, long long classId, long long orderPos);
    static void DeleteClass(long long classId);
};

} // namespace orva
