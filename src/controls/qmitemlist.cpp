/*
 * Holds an advanced combo's items as escaped key/text pairs together with the set of checked
 * indexes, and keeps the two in step. Lines arrive as "key=text", are split at the first '=' and
 * escaped with SpecialChar, so every later comparison or join uses the escaped form. SetChecked
 * validates a new checked set against MultiCheck and MaxAllowCheck, and SetDelimitedKey resolves
 * keys to indexes and goes through it. SetMultiCheck trims the set on its own, and Insert, Delete
 * and Clear tell m_checked about moved or removed items.
 */
#include "controls/qmitemlist.h"

#include "orva/error.h"

#include <set>

namespace orva {

bool TQmItemList::SplitLine(const std::string &line, std::string &key, std::string &text)
{
    // Only the first '=' splits, so the text may hold more: "a=b=c" gives key "a" and text "b=c".
    const std::size_t eq = line.find(kQmQuoteChar);
    if (eq == std::string::npos)
        return false;
    key = line.substr(0, eq);
    text = line.substr(eq + 1);
    return true;
}

void TQmItemList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw OrvaError("Invalid Item Index");
}

int TQmItemList::Add(const std::string &line, std::uint32_t color, int sourceRow)
{
    std::string key, text;
    if (!SplitLine(line, key, text))
        throw OrvaError("Adding item must has '=' quotechar");
    // Appending moves no existing index, so m_checked needs no notice here.
    m_items.push_back({SpecialChar(key, m_delimiter), SpecialChar(text, m_delimiter), color, sourceRow});
    return Count() - 1;
}

void TQmItemList::Insert(int index, const std::string &line, std::uint32_t color)
{
    std::string key, text;
    if (!SplitLine(line, key, text))
        throw OrvaError("Insert item must has '=' quotechar");
    // index == Count() is accepted and appends at the end.
    if (index < 0 || index > Count())
        throw OrvaError("Invalid Item Index");
    m_items.insert(m_items.begin() + index, {SpecialChar(key, m_delimiter), SpecialChar(text, m_delimiter), color, -1});
    // Lets m_checked adjust its indexes to the items that moved down.
    m_checked.ItemInserted(index);
}

void TQmItemList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
    m_checked.ItemDeleted(index);
}

void TQmItemList::Clear()
{
    m_items.clear();
    m_checked.Clear();
}

const TQmItem &TQmItemList::At(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)];
}

std::string TQmItemList::DisplayText(int index) const
{
    // Undoes the escaping for display, e.g. stored "a[_KG_]b" shows as "a b".
    return UnSpecialChar(At(index).Text, m_delimiter);
}

// Compares against stored keys, so the key must be given escaped; a raw key containing a blank or
// the delimiter will not match.
int TQmItemList::IndexOfKey(const std::string &escapedKey) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<std::size_t>(i)].Key == escapedKey)
            return i;
    return -1;
}

std::vector<std::string> TQmItemList::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(m_items.size());
    for (const TQmItem &item : m_items)
        lines.push_back(item.Key + kQmQuoteChar + item.Text);
    return lines;
}

void TQmItemList::SetMultiCheck(bool on)
{
    m_multiCheck = on;
    // Leaving multi-check keeps only the lowest checked index, e.g. {2, 5, 7} becomes {2}.
    if (!on && m_checked.Count() > 1) {
        const int first = m_checked.SortedItems().front();
        m_checked.Assign({first});
    }
}

void TQmItemList::SetMaxAllowCheck(int value)
{
    // Validation throws before the store, so a bad value leaves the old limit in place.
    ValidateMaxAllowCheck(value);
    m_maxAllowCheck = value;
}

bool TQmItemList::SetChecked(const std::vector<int> &indexes, std::string *refusal)
{
    // Every index is validated first, so an invalid one throws before anything changes; duplicates
    // count once, so {3, 3} passes a single-check list.
    std::set<int> unique;
    for (int index : indexes) {
        CheckIndex(index);
        unique.insert(index);
    }
    if (!m_multiCheck && unique.size() > 1) {
        if (refusal)
            *refusal = MaxAllowCheckMessage(1);
        return false;
    }
    // A limit of 0 accepts any count; with limit 2, three distinct indexes are refused and the set
    // is left as it was.
    if (m_multiCheck && !WithinMaxAllowCheck(m_maxAllowCheck, unique.size())) {
        if (refusal)
            *refusal = MaxAllowCheckMessage(m_maxAllowCheck);
        return false;
    }
    m_checked.Assign(indexes);
    return true;
}

std::string TQmItemList::DelimitedKey() const
{
    std::vector<std::string> keys;
    // SortedItems gives ascending indexes, so the list follows item order rather than check order;
    // nothing checked gives an empty string.
    for (int index : m_checked.SortedItems())
        keys.push_back(m_items[static_cast<std::size_t>(index)].Key);
    return JoinDelimited(keys, m_delimiter);
}

std::string TQmItemList::DelimitedText() const
{
    std::vector<std::string> texts;
    for (int index : m_checked.SortedItems())
        texts.push_back(m_items[static_cast<std::size_t>(index)].Text);
    return JoinDelimited(texts, m_delimiter);
}

bool TQmItemList::SetDelimitedKey(const std::string &value, std::string *refusal)
{
    // Whole keys only: "1" does not match inside "11" (the ",%s," lookup of the stored lists).
    const std::vector<std::string> parts = SplitDelimited(value, m_delimiter);
    // Parts with no matching key are ignored, and every item whose key is in the set is checked,
    // so two items sharing a key are both checked.
    const std::set<std::string> wanted(parts.begin(), parts.end());
    std::vector<int> indexes;
    for (int i = 0; i < Count(); ++i)
        if (wanted.count(m_items[static_cast<std::size_t>(i)].Key))
            indexes.push_back(i);
    return SetChecked(indexes, refusal);
}

} // namespace orva
