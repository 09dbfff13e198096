#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

// One return reason class of g_Sellback_reasonclass. ClassID encodes the path: a top class is a
// number ("10000"), a child its parent's id + "." + a number ("10000.10000"); ids are texts and
// are always quoted, since "10000.10000" compared as a number would equal other ids.
struct SellBackReasonClass
{
    std::string classId;
    std::string fatherId; // "" for top classes
    int classLevel = 0;   // 0 at the top, at most kMaxClassLevel
    std::string className;
    long long orderPos = 0;
    std::string fullClassName; // the names from the top down joined by ">>"
};

// The reason classes' queries and batches. Every write is one batch, so a failing statement
// leaves classes and bills as they were.
class SellBackReasonStore
{
public:
    static constexpr int kMaxClassLevel = 3;
    static constexpr const char *kTable = "g_Sellback_reasonclass";

    // The classes under a parent ("" for the top classes) in their order: id and name only.
    static std::vector<SellBackReasonClass> Children(const std::string &fatherId);
    static std::optional<SellBackReasonClass> Find(const std::string &classId);
    // Classes whose name contains the text (taken literally), by id, level and order.
    static std::vector<SellBackReasonClass> Search(const std::string &text);

    static bool HasChildren(const std::string &classId);
    // Whether a current or history return bill refers to the class.
    static bool HasBills(const std::string &classId);
    // Whether another class than exceptId already bears the name.
    static bool NameTaken(const std::string &name, const std::string &exceptId);
    // The order position proposed for a new class under the parent: the siblings' largest + 1.
    static long long ProposedOrderPos(const std::string &fatherId);

    // Adds a class under the parent ("" for a top class) and returns its id. The id is taken
    // inside the insert from the numeric maximum of the parent's children (10000 for the first),
    // so two operators adding under one parent never share an id: the primary key refuses a
    // collision instead of overwriting.
    static std::string Insert(const std::string &fatherId, const std::string &name, long long orderPos);
    static std::string InsertSql(const std::optional<SellBackReasonClass> &father, const std::string &name,
                                 long long orderPos);

    // Renames a class (and sets its order) in one batch: the class, the full names of its whole
    // subtree rebuilt from the names, and the reason text of every current and history bill of
    // the subtree rewritten from the rebuilt full names.
    static void Update(const SellBackReasonClass &current, const std::string &name, long long orderPos);
    static std::string UpdateSql(const SellBackReasonClass &current, const std::string &name, long long orderPos);

    // Deletes a class with its key-log line, in one batch (the checks are the caller's).
    static void Delete(const SellBackReasonClass &current);
    static std::string DeleteSql(const SellBackReasonClass &current);

    // Reloads the host's cached copy of the class table.
    static void RefreshCache();
};

} // namespace orva
