#pragma once

// Custom statistic items (G_Cfg_MySta) and their saved column layouts (G_Cfg_MyStaColCfg): the
// reads and writes of the configuration window, kept apart from the widgets so that tests can call
// them directly. Every text reaches SQL through QuotedStr; every key is a number.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orva::mysta {

// The right that creating, disabling/enabling and deleting items need.
inline constexpr std::int32_t kItemRight = 189;

struct MyStaItem
{
    long long itemId = 0;
    std::string itemName;
    long long rightId = 0;
    bool blockUp = false;
    std::string sql;
    std::string rightName; // from g_cfg_rightlist; empty when the right is unknown or unset
};

// The items the configuration window lists (isParamIn = 0), in ItemID order, with right names.
std::vector<MyStaItem> LoadItems();
// One item by key (any isParamIn); false when there is none.
bool LoadItem(long long itemId, MyStaItem &item);
// The tree text: name, "(" right name ")" when bound, "【已禁用】" when disabled.
std::string NodeText(const MyStaItem &item);
// The display name of a right, empty when unknown.
std::string RightName(long long rightId);

// The message for a name holding one of the nine forbidden characters, or "" when it is clean.
std::string ForbiddenNameMessage(const std::string &name);
// Whether another item already has this name (the database collation decides equality);
// exceptId excludes the item being renamed (0: none).
bool NameExists(const std::string &name, long long exceptId = 0);
inline constexpr const char *kNameExistsMessage = "该名称已经存在或跟系统其它统计名称重名！";

// The name checks in their order: "" when the name may be used, otherwise the message to show.
std::string CheckItemName(const std::string &name, long long exceptId = 0);

// Writes. They do no checks of their own beyond those named; the screen checks name and right.
long long CreateItem(const std::string &name); // allocates the key; returns it
void RenameItem(long long itemId, const std::string &name);
void SetBlockUp(long long itemId, bool blockUp);
void BindRight(long long itemId, long long rightId);
long long ItemRightId(long long itemId);
void UnbindRight(long long itemId);
// The item and its column layout, in one batch.
void DeleteItem(long long itemId);
// Stores the statement exactly as typed (the quoting function escapes what needs escaping).
void SaveItemSql(long long itemId, const std::string &sql);

struct ColumnLayout
{
    std::string fieldName;
    int width = 80;
};
// Replaces the item's layout by these columns (display order), in one batch.
void SaveColumnLayout(long long itemId, const std::vector<ColumnLayout> &columns);
std::vector<ColumnLayout> LoadColumnLayout(long long itemId);

// What the editor last ran successfully, so that only a statement that ran unchanged is saved.
class TMyStaRunState
{
public:
    // A successful run of `statement`, the editor holding `editorText` at that moment.
    void RecordSuccess(const std::string &statement, const std::string &editorText);
    void Clear();
    bool HasRun() const { return m_hasRun; }
    const std::string &Statement() const { return m_statement; }
    // "" when the editor text may be saved now, otherwise the refusal to show.
    std::string SaveRefusal(const std::string &editorText) const;

private:
    bool m_hasRun = false;
    std::string m_statement;
    std::string m_editorText;
};

inline constexpr const char *kEmptySqlMessage = "请输入SQL语句！";
inline constexpr const char *kNeverRanMessage = "执行成功过的语句才允许保存！";
inline constexpr const char *kChangedMessage = "SQL语句已变更，请先执行再保存！";
inline constexpr const char *kNoColumnsMessage = "当前显示列不存在，请输入SQL语句运行后再保存！";

// True when the text is empty or only blanks, tabs and line breaks.
bool IsBlank(const std::string &text);

} // namespace orva::mysta
