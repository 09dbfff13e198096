/*
 * Reads and writes the custom statistic items and their column layouts through OpenSQL and
 * ExecSQL, building each statement from numeric keys rendered by Id and texts passed through
 * QuotedStr. LoadItems reads every right name once into a map and joins them in memory, while
 * LoadItem asks RightName for its single item. CheckItemName runs the character check before the
 * database lookup, and DeleteItem and SaveColumnLayout send several statements as one
 * semicolon-joined batch. TMyStaRunState keeps the last successful run so that SaveRefusal can
 * tell whether the editor text may be stored.
 */
#include "staff/mystaitems.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <map>

namespace orva::mysta {

namespace {

std::string Id(long long id)
{
    return std::to_string(id);
}

std::map<long long, std::string> RightNames()
{
    std::map<long long, std::string> names;
    // All rights are read in one query, so LoadItems needs no query per item.
    QueryGuard query = OpenSQL("select RightID,RightName from g_cfg_rightlist");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        names[data.FieldByName("RightID").AsInteger()] = data.FieldByName("RightName").AsString();
    return names;
}

// Reads the dataset's current row; the caller positions it.
MyStaItem ReadItem(const Dataset &data)
{
    MyStaItem item;
    item.itemId = data.FieldByName("ItemID").AsInteger();
    item.itemName = data.FieldByName("ItemName").AsString();
    item.rightId = data.FieldByName("RightID").AsInteger();
    item.blockUp = data.FieldByName("bBlockUp").AsBoolean();
    item.sql = data.FieldByName("sSQL").AsString();
    return item;
}

} // namespace

std::vector<MyStaItem> LoadItems()
{
    const std::map<long long, std::string> names = RightNames();
    std::vector<MyStaItem> items;
    QueryGuard query = OpenSQL("select ItemID,ItemName,RightID,bBlockUp,RecordCount,\t\t\t\t\t\t\t\t\t\t\tsSQL from "
                               "G_Cfg_MySta where isParamIn = 0 order by ItemID");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        MyStaItem item = ReadItem(data);
        // A right key of 0, or one missing from g_cfg_rightlist, leaves rightName empty.
        if (const auto found = names.find(item.rightId); item.rightId > 0 && found != names.end())
            item.rightName = found->second;
        items.push_back(std::move(item));
    }
    return items;
}

bool LoadItem(long long itemId, MyStaItem &item)
{
    QueryGuard query =
        OpenSQL("select ItemID,ItemName,RightID,bBlockUp,RecordCount,sSQL from G_Cfg_MySta where ItemID=" + Id(itemId));
    Dataset &data = query.dataset();
    // With no row for that key the caller's item is left untouched.
    if (data.IsEmpty())
        return false;
    data.First();
    item = ReadItem(data);
    item.rightName = item.rightId > 0 ? RightName(item.rightId) : std::string();
    return true;
}

std::string RightName(long long rightId)
{
    QueryGuard query = OpenSQL("select RightName from g_cfg_rightlist where RightID=" + Id(rightId));
    Dataset &data = query.dataset();
    return data.IsEmpty() ? std::string() : data.FieldByName("RightName").AsString();
}

std::string NodeText(const MyStaItem &item)
{
    std::string text = item.itemName;
    // E.g. an item named Sales, bound to a right named Admin and disabled, shows as
    // "Sales(Admin)【已禁用】"; a bound right with no known name gives "Sales()".
    if (item.rightId > 0)
        text += "(" + item.rightName + ")";
    if (item.blockUp)
        text += "【已禁用】";
    return text;
}

std::string ForbiddenNameMessage(const std::string &name)
{
    // The double quote is appended as a char; any one of the nine characters anywhere in the name
    // triggers the message.
    static const std::string forbidden = std::string("/:*?") + '"' + "<>|\\";
    if (name.find_first_of(forbidden) == std::string::npos)
        return {};
    return std::string("名称不能包含：/ : * ?  \\ < > | ") + '"' + "，请重新输入！";
}

bool NameExists(const std::string &name, long long exceptId)
{
    std::string sql = "select count(1) as nCount from G_Cfg_MySta where ItemName=" + QuotedStr(name);
    // Without the exclusion, renaming an item to its own current name would count as a clash.
    if (exceptId > 0)
        sql += " and ItemID<>" + Id(exceptId);
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();
    return !data.IsEmpty() && data.FieldByName("nCount").AsInteger() > 0;
}

std::string CheckItemName(const std::string &name, long long exceptId)
{
    // The character check comes first, so a name it rejects never reaches the database.
    if (std::string forbidden = ForbiddenNameMessage(name); !forbidden.empty())
        return forbidden;
    if (NameExists(name, exceptId))
        return kNameExistsMessage;
    return {};
}

long long CreateItem(const std::string &name)
{
    const std::string id = CreateIDByName("G_Cfg_MySta", "ItemID");
    long long itemId = 0;
    try {
        std::size_t used = 0;
        // The key text must parse as a whole positive number: trailing non-digits leave used short
        // of the size, and text stoll cannot read or that overflows throws; each ends in an
        // OrvaError naming the text.
        itemId = std::stoll(id, &used);
        if (used != id.size())
            itemId = 0;
    } catch (const std::exception &) {
        itemId = 0;
    }
    if (itemId <= 0)
        throw OrvaError("无法生成自定义统计项目编号：" + id);
    // Only key, name and RecordCount 30 are written; every other column takes the table's own
    // value.
    ExecSQL("insert into G_Cfg_MySta(ItemID,ItemName,RecordCount) \t\t\t\t\t\t\t\t\t  values(" + Id(itemId) + "," +
            QuotedStr(name) + ",30)");
    return itemId;
}

void RenameItem(long long itemId, const std::string &name)
{
    ExecSQL("update G_Cfg_MySta set ItemName=" + QuotedStr(name) + " where ItemID=" + Id(itemId));
}

void SetBlockUp(long long itemId, bool blockUp)
{
    ExecSQL(std::string("update G_Cfg_MySta set bBlockUp=") + (blockUp ? "1" : "0") + " where ItemID=" + Id(itemId));
}

void BindRight(long long itemId, long long rightId)
{
    ExecSQL("update G_Cfg_MySta set RightID=" + Id(rightId) + " where ItemID=" + Id(itemId));
}

long long ItemRightId(long long itemId)
{
    QueryGuard query = OpenSQL("select rightid from G_Cfg_MySta where ItemID = " + Id(itemId));
    Dataset &data = query.dataset();
    return data.IsEmpty() ? 0 : data.FieldByName("rightid").AsInteger();
}

void UnbindRight(long long itemId)
{
    ExecSQL("update G_Cfg_MySta set rightid = 0 where ItemID = " + Id(itemId));
}

void DeleteItem(long long itemId)
{
    // One ExecSQL call removes the item row and every layout row for its key.
    ExecSQL("delete from G_Cfg_MySta where ItemID=" + Id(itemId) + ";delete from G_Cfg_MyStaColCfg where ItemID=" +
            Id(itemId));
}

void SaveItemSql(long long itemId, const std::string &sql)
{
    // QuotedStr escapes every backslash itself, so the statement is stored as typed; doubling the
    // backslashes first as well would store each one twice.
    ExecSQL("update G_Cfg_MySta set sSQL=" + QuotedStr(sql) + " where ItemID=" + Id(itemId));
}

void SaveColumnLayout(long long itemId, const std::vector<ColumnLayout> &columns)
{
    // The old layout is deleted first and the columns are inserted in vector order; an empty
    // vector only deletes.
    std::string batch = "delete from G_Cfg_MyStaColCfg where ItemID=" + Id(itemId);
    for (const ColumnLayout &column : columns) {
        batch += ";insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(" + Id(itemId) + "," +
                 QuotedStr(column.fieldName) + "," + std::to_string(column.width) + ")";
    }
    ExecSQL(batch);
}

std::vector<ColumnLayout> LoadColumnLayout(long long itemId)
{
    std::vector<ColumnLayout> columns;
    QueryGuard query =
        OpenSQL("select FieldName,ColWidth from G_Cfg_MyStaColCfg where ItemID=" + Id(itemId) + " order by RecID");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        columns.push_back({data.FieldByName("FieldName").AsString(), static_cast<int>(data.FieldByName("ColWidth").AsInteger())});
    return columns;
}

void TMyStaRunState::RecordSuccess(const std::string &statement, const std::string &editorText)
{
    m_hasRun = true;
    m_statement = statement;
    m_editorText = editorText;
}

void TMyStaRunState::Clear()
{
    m_hasRun = false;
    m_statement.clear();
    m_editorText.clear();
}

std::string TMyStaRunState::SaveRefusal(const std::string &editorText) const
{
    // The checks run in this order: blank editor, no successful run yet, editor text differing
    // from what ran. The comparison is exact, so even added whitespace asks for a new run.
    if (IsBlank(editorText))
        return kEmptySqlMessage;
    if (!m_hasRun)
        return kNeverRanMessage;
    if (editorText != m_editorText)
        return kChangedMessage;
    return {};
}

bool IsBlank(const std::string &text)
{
    // An empty string counts as blank too, since there is no character to find.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace orva::mysta
