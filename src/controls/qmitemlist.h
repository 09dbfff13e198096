#pragma once

#include "controls/checkeddata.h"
#include "controls/qmtypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

// One item of an advanced combo: escaped key and text (see SpecialChar) and an optional colour.
struct TQmItem
{
    std::string Key;
    std::string Text;
    std::uint32_t Color = 0;
    int SourceRow = -1; // the dataset record the item came from, -1 when added by hand
};

// The items of an advanced combo box and which of them are checked, without any drawing:
// "key=text" lines, the checked set under MultiCheck and MaxAllowCheck, and the delimited
// key and text lists the forms store.
class TQmItemList
{
public:
    explicit TQmItemList(char delimiter = kQmDefaultDelimiter) : m_delimiter(delimiter) {}

    char Delimiter() const { return m_delimiter; }

    // "key=text"; raises "Adding item must has '=' quotechar" without the quote character.
    int Add(const std::string &line, std::uint32_t color = 0, int sourceRow = -1);
    // Inserts before index (0..Count()); raises "Insert item must has '=' quotechar" or
    // "Invalid Item Index".
    void Insert(int index, const std::string &line, std::uint32_t color = 0);
    // Raises "Invalid Item Index".
    void Delete(int index);
    void Clear();

    int Count() const { return static_cast<int>(m_items.size()); }
    const TQmItem &At(int index) const;     // raises "Invalid Item Index"
    std::string DisplayText(int index) const; // the text as the user reads it (unescaped)
    int IndexOfKey(const std::string &escapedKey) const; // -1 when absent
    std::vector<std::string> Lines() const; // "key=text" per item

    bool MultiCheck() const { return m_multiCheck; }
    void SetMultiCheck(bool on);
    int MaxAllowCheck() const { return m_maxAllowCheck; }
    void SetMaxAllowCheck(int value); // raises "最大允许勾选条数为0~1000（0不限制）"

    // Replaces the checked set. Refused (false, message in *refusal) when MaxAllowCheck would be
    // exceeded or more than one item is given without MultiCheck; the set is then unchanged.
    bool SetChecked(const std::vector<int> &indexes, std::string *refusal = nullptr);
    bool IsChecked(int index) const { return m_checked.Contains(index); }
    const TCheckedData &Checked() const { return m_checked; }
    int CheckedCount() const { return m_checked.Count(); }

    // Keys / texts of the checked items (ascending item order), escaped, joined by the delimiter.
    std::string DelimitedKey() const;
    std::string DelimitedText() const;
    // Checks the items whose keys appear in the delimited value; same refusal rules as SetChecked.
    bool SetDelimitedKey(const std::string &value, std::string *refusal = nullptr);

private:
    static bool SplitLine(const std::string &line, std::string &key, std::string &text);
    void CheckIndex(int index) const;

    char m_delimiter;
    std::vector<TQmItem> m_items;
    TCheckedData m_checked;
    bool m_multiCheck = false;
    int m_maxAllowCheck = 0;
};

} // namespace orva
