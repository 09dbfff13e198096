#pragma once

#include "controls/qmadvancedcustomcomboex.h"
#include "controls/qmitemlist.h"

#include <string>
#include <vector>

namespace orva {

// An advanced combo whose items carry keys ("key=text" lines, stored escaped). Single choice by
// default; with MultiCheck the keys and texts of the checked items are delimited lists.
class TQmAdvancedKeyComboBoxEx : public TQmAdvancedCustomComboEx
{
    Q_OBJECT
public:
    explicit TQmAdvancedKeyComboBoxEx(QWidget *parent = nullptr);

    void Add(const std::string &line, std::uint32_t color = 0);
    void Insert(int index, const std::string &line, std::uint32_t color = 0);
    void Delete(int index);
    void Clear(); // removes every item (the "新增…" item stays while AllowNewAdd)

    const TQmItemList &Items() const { return m_items; }
    std::vector<std::string> ItemList() const { return m_items.Lines(); }
    int Count() const { return m_items.Count(); }

    bool MultiCheck() const { return m_items.MultiCheck(); }
    void SetMultiCheck(bool on);
    int MaxAllowCheck() const { return m_items.MaxAllowCheck(); }
    void SetMaxAllowCheck(int value); // raises "最大允许勾选条数为0~1000（0不限制）"
    bool AllowNewAdd() const { return m_allowNewAdd; }
    void SetAllowNewAdd(bool on);     // the item "新增…" with key -999999 first in the list

    // The checked keys (delimited, escaped); setting checks the items with those keys. A value
    // over MaxAllowCheck is refused with the limit message and changes nothing.
    std::string KeyValue() const { return m_items.DelimitedKey(); }
    bool SetKeyValue(const std::string &value);
    std::string DelimitedKey() const { return m_items.DelimitedKey(); }
    std::string DelimitedText() const { return m_items.DelimitedText(); }
    int ItemIndex() const; // first checked item, -1 when none
    void SetItemIndex(int index);
    std::string GetCurrKeyID() const; // the key of ItemIndex unescaped, "" when none
    int CheckedCount() const { return m_items.CheckedCount(); }
    std::vector<int> CheckedList() const { return m_items.Checked().SortedItems(); }

    std::string SpecialChar(const std::string &text) const;
    std::string UnSpecialChar(const std::string &text) const;

protected:
    TQmItemList &MutableItems() { return m_items; }
    // Applies a checked set chosen by the user; the "新增…" item raises OnNewAdd instead.
    bool ApplyChecked(const std::vector<int> &indexes);
    void DoClear() override;
    void RefreshText();
    virtual void Changed();

private:
    TQmItemList m_items;
    bool m_allowNewAdd = false;
};

} // namespace orva
