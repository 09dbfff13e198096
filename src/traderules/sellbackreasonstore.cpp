/*
 * Reads and writes the tree of return reason classes in g_Sellback_reasonclass and keeps the
 * reason texts stored on return bills in line with it. Every value, ids included, enters SQL
 * through QuotedStr. Reads go through ReadAll, which maps whatever columns a query selected onto
 * SellBackReasonClass. Insert derives the new id and full name from the parent that Find returns,
 * and Update pushes a renamed full name down the subtree and into both bill tables. The
 * HasChildren, HasBills and NameTaken checks are separate queries outside the write batches, and
 * none of the writes calls RefreshCache.
 */
#include "traderules/sellbackreasonstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"

#include <string>

namespace orva {

namespace {

// A top class's full name is its own name; a child appends to the parent's stored full name, so
// "A>>B" with "C" gives "A>>B>>C".
std::string FatherFull(const std::optional<SellBackReasonClass> &father, const std::string &name)
{
    return father ? father->fullClassName + ">>" + name : name;
}

// The class itself and every class below it: ids of descendants start with the id and a dot.
std::string SubtreeCondition(const std::string &alias, const std::string &classId)
{
    // The ".%" pattern needs the dot, so "10000" matches "10000.10001" but not "100001"; the id
    // passes through EscapeLikePattern before the pattern is added.
    return "(" + alias + ".ClassID = " + QuotedStr(classId) + " or " + alias + ".ClassID like "
           + QuotedStr(EscapeLikePattern(classId) + ".%") + ")";
}

SellBackReasonClass ReadClass(Dataset &ds)
{
    SellBackReasonClass item;
    item.classId = ds.FieldByName("ClassID").AsString();
    item.className = ds.FieldByName("ClassName").AsString();
    // Columns a query did not select keep their defaults, so Children and Search results carry no
    // full name, and Children results have no FatherID or ClassLevel.
    if (ds.HasField("FatherID"))
        item.fatherId = ds.FieldByName("FatherID").AsString();
    if (ds.HasField("ClassLevel"))
        item.classLevel = static_cast<int>(ds.FieldByName("ClassLevel").AsInteger());
    if (ds.HasField("OrderPos"))
        item.orderPos = ds.FieldByName("OrderPos").AsInteger();
    if (ds.HasField("FullClassName"))
        item.fullClassName = ds.FieldByName("FullClassName").AsString();
    return item;
}

std::vector<SellBackReasonClass> ReadAll(const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    std::vector<SellBackReasonClass> items;
    for (ds.First(); !ds.Eof(); ds.Next())
        items.push_back(ReadClass(ds));
    return items;
}

bool Exists(const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    return !query.dataset().IsEmpty();
}

} // namespace

std::vector<SellBackReasonClass> SellBackReasonStore::Children(const std::string &fatherId)
{
    // An empty parent means the top classes, which are selected by level 0 rather than by an empty
    // FatherID.
    const std::string condition = fatherId.empty() ? "ClassLevel = 0" : "FatherID = " + QuotedStr(fatherId);
    return ReadAll("select ClassID,ClassName from g_Sellback_reasonclass where " + condition + " order by OrderPos");
}

std::optional<SellBackReasonClass> SellBackReasonStore::Find(const std::string &classId)
{
    std::vector<SellBackReasonClass> items =
        ReadAll("select ClassID,FatherID,ClassLevel,ClassName,OrderPos,FullClassName from g_Sellback_reasonclass "
                "where ClassID = " + QuotedStr(classId));
    if (items.empty())
        return std::nullopt;
    return items.front();
}

std::vector<SellBackReasonClass> SellBackReasonStore::Search(const std::string &text)
{
    // The text is matched as a substring through QuotedLikeContaining. Ids sort as text, so a
    // child such as "10000.10000" comes right after "10000" and before "10001".
    return ReadAll("select ClassID,ClassName,FatherID,ClassLevel from g_Sellback_reasonclass         where ClassName like "
                   + QuotedLikeContaining(text) + " order by ClassID,ClassLevel,OrderPos ");
}

bool SellBackReasonStore::HasChildren(const std::string &classId)
{
    return Exists("select 1 from g_Sellback_reasonclass where FatherID = " + QuotedStr(classId) + " limit 1");
}

bool SellBackReasonStore::HasBills(const std::string &classId)
{
    // The history table is queried only when the current table has no bill for the class.
    return Exists("select 1 from G_SellBack_List where CauseID = " + QuotedStr(classId) + " limit 1")
           || Exists("select 1 from G_SellBack_List_his where CauseID = " + QuotedStr(classId) + " limit 1");
}

bool SellBackReasonStore::NameTaken(const std::string &name, const std::string &exceptId)
{
    // Passing the class's own id lets a rename keep its unchanged name.
    return Exists("select 1 from g_Sellback_reasonclass Where ClassName = " + QuotedStr(name)
                  + " and ClassID != " + QuotedStr(exceptId));
}

long long SellBackReasonStore::ProposedOrderPos(const std::string &fatherId)
{
    // An aggregate returns one row even when the parent has no children, so the field read never
    // meets an empty dataset, and IFNULL makes the first child's position 1.
    QueryGuard query = OpenSQL("select IFNULL(Max(OrderPos),0) + 1 as OrderPos from g_Sellback_reasonclass Where FatherID = "
                               + QuotedStr(fatherId));
    return query.dataset().FieldByName("OrderPos").AsInteger();
}

// The insert-select reads the siblings in the same statement, and its aggregate yields exactly one
// row. With no siblings MAX is NULL and the id becomes prefix + "10000"; siblings ending in 10000
// and 10007 give prefix + "10008".
std::string SellBackReasonStore::InsertSql(const std::optional<SellBackReasonClass> &father, const std::string &name,
                                           long long orderPos)
{
    const std::string fatherId = father ? father->classId : std::string();
    const int level = father ? father->classLevel + 1 : 0;
    const std::string prefix = father ? father->classId + "." : std::string();
    // The last part of every sibling's id compared as a number, so "100000" follows "99999".
    return "insert into g_Sellback_reasonclass(ClassName,FatherID,ClassLevel,OrderPos,ClassID,FullClassName) select "
           + QuotedStr(name) + "," + QuotedStr(fatherId) + "," + std::to_string(level) + "," + std::to_string(orderPos)
           + ",CONCAT(" + QuotedStr(prefix)
           + ",IFNULL(MAX(CAST(SUBSTRING_INDEX(ClassID,'.',-1) AS UNSIGNED)) + 1,10000)),"
           + QuotedStr(FatherFull(father, name)) + " from g_Sellback_reasonclass where FatherID = " + QuotedStr(fatherId);
}

std::string SellBackReasonStore::Insert(const std::string &fatherId, const std::string &name, long long orderPos)
{
    std::optional<SellBackReasonClass> father;
    if (!fatherId.empty()) {
        // A missing parent, or a parent already at kMaxClassLevel, is refused, so levels stay
        // within 0..3, which matches the four levels UpdateSql's joins rebuild.
        father = Find(fatherId);
        if (!father)
            throw OrvaError("请选择有效的父类！");
        if (father->classLevel >= kMaxClassLevel)
            throw OrvaError("退换原因分类最多允许4级分类！");
    }
    ExecSQL(InsertSql(father, name, orderPos));
    // The name is unique over the table: it finds the row just written.
    QueryGuard query = OpenSQL("select ClassID from g_Sellback_reasonclass where ClassName = " + QuotedStr(name));
    return query.dataset().FieldByName("ClassID").AsString();
}

std::string SellBackReasonStore::UpdateSql(const SellBackReasonClass &current, const std::string &name,
                                           long long orderPos)
{
    // Only the last segment of the stored full name is replaced, so "A>>B" renamed to "C" gives
    // "A>>C"; a top class has no separator and takes just the new name.
    const std::size_t cut = current.fullClassName.rfind(">>");
    const std::string full = cut == std::string::npos ? name : current.fullClassName.substr(0, cut + 2) + name;
    // The statements run in order: the class row first, so the rebuild reads the new name, then
    // the subtree's full names, so the bill updates copy the rebuilt texts. The "<>" conditions
    // leave rows that already match untouched.
    std::string sql = "update g_Sellback_reasonclass set ClassName = " + QuotedStr(name) + ",OrderPos = "
                      + std::to_string(orderPos) + ",FullClassName = " + QuotedStr(full)
                      + " where ClassID = " + QuotedStr(current.classId) + ";";
    // Every full name of the subtree rebuilt from the names up to four levels.
    sql += "UPDATE g_Sellback_reasonclass aa JOIN ("
           " SELECT a.ClassID,CONCAT(IFNULL(CONCAT(d.ClassName,'>>'),''),IFNULL(CONCAT(c.ClassName,'>>'),''),"
           " IFNULL(CONCAT(b.ClassName,'>>'),''),IFNULL(a.ClassName,'')) AS FullClassName"
           " FROM g_Sellback_reasonclass a"
           " LEFT JOIN g_Sellback_reasonclass b ON a.FatherID = b.ClassID"
           " LEFT JOIN g_Sellback_reasonclass c ON b.FatherID = c.ClassID"
           " LEFT JOIN g_Sellback_reasonclass d ON c.FatherID = d.ClassID"
           " WHERE " + SubtreeCondition("a", current.classId) + " ) bb"
           " ON aa.ClassID = bb.ClassID SET aa.FullClassName = bb.FullClassName"
           " where aa.FullClassName <> bb.FullClassName;";
    // The bills of the whole subtree take the rebuilt texts.
    for (const char *bills : {"G_SellBack_List", "G_SellBack_List_his"})
        sql += std::string("update ") + bills + " s join g_Sellback_reasonclass r on r.ClassID = s.CauseID"
               " set s.theCause = r.FullClassName where " + SubtreeCondition("r", current.classId)
               + " and s.theCause <> r.FullClassName;";
    return sql;
}

void SellBackReasonStore::Update(const SellBackReasonClass &current, const std::string &name, long long orderPos)
{
    ExecSQL(UpdateSql(current, name, orderPos));
}

std::string SellBackReasonStore::DeleteSql(const SellBackReasonClass &current)
{
    // Only the exact class row is deleted, not its subclasses, and the log text names the class
    // and id as they were.
    return "delete from g_Sellback_reasonclass where ClassID = " + QuotedStr(current.classId) + ";"
           + KeyLogSql("删除退换原因类别：" + current.className + "-" + current.classId);
}

void SellBackReasonStore::Delete(const SellBackReasonClass &current)
{
    ExecSQL(DeleteSql(current));
}

void SellBackReasonStore::RefreshCache()
{
    HostCache().Refresh(kTable);
}

} // namespace orva
