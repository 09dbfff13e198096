/*
 * Wraps a TQmItemList and keeps the edit's text in step with its checked set. Most methods that
 * change the checks capture KeyValue first, change the list, call RefreshText, and raise the
 * virtual Changed (which calls OnChange) only when the delimited key differs. While AllowNewAdd is
 * on, the "新增…" entry with key kQmNewAddKey sits at index 0. Choosing that entry in ApplyChecked
 * raises OnNewAdd instead of changing the checks.
 */
#include "controls/qmadvancedkeycomboboxex.h"

#include "ui/interaction.h"

#include <algorithm>

namespace orva {

TQmAdvancedKeyComboBoxEx::TQmAdvancedKeyComboBoxEx(QWidget *parent) : TQmAdvancedCustomComboEx(parent) {}

// Add neither refreshes the text nor raises Changed, so a loop can add many lines cheaply.
void TQmAdvancedKeyComboBoxEx::Add(const std::string &line, std::uint32_t color)
{
    m_items.Add(line, color);
}

// Insert refreshes the text but never raises Changed.
void TQmAdvancedKeyComboBoxEx::Insert(int index, const std::string &line, std::uint32_t color)
{
    m_items.Insert(index, line, color);
    RefreshText();
}

void TQmAdvancedKeyComboBoxEx::Delete(int index)
{
    const std::string before = KeyValue();
    m_items.Delete(index);
    RefreshText();
    if (KeyValue() != before)
        Changed();
}

void TQmAdvancedKeyComboBoxEx::Clear()
{
    m_items.Clear();
    // The list was emptied, so the "新增…" entry is put back at the front.
    if (m_allowNewAdd)
        m_items.Insert(0, std::string(kQmNewAddKey) + "=新增…");
    RefreshText();
}

void TQmAdvancedKeyComboBoxEx::SetMultiCheck(bool on)
{
    m_items.SetMultiCheck(on);
    RefreshText();
}

void TQmAdvancedKeyComboBoxEx::SetMaxAllowCheck(int value)
{
    m_items.SetMaxAllowCheck(value);
}

void TQmAdvancedKeyComboBoxEx::SetAllowNewAdd(bool on)
{
    // Returning early on an unchanged flag keeps a second "新增…" entry from being inserted.
    if (on == m_allowNewAdd)
        return;
    m_allowNewAdd = on;
    // The entry is found by its key rather than assumed to be at index 0.
    const int existing = m_items.IndexOfKey(kQmNewAddKey);
    if (on && existing < 0)
        m_items.Insert(0, std::string(kQmNewAddKey) + "=新增…");
    else if (!on && existing >= 0)
        m_items.Delete(existing);
    RefreshText();
}

bool TQmAdvancedKeyComboBoxEx::SetKeyValue(const std::string &value)
{
    const std::string before = KeyValue();
    std::string refusal;
    // On refusal the list's own message is shown, and the checks and text stay as they were.
    if (!m_items.SetDelimitedKey(value, &refusal)) {
        ShowMessage(refusal, "提示", MessageIcon::Information, this);
        return false;
    }
    RefreshText();
    if (KeyValue() != before)
        Changed();
    return true;
}

int TQmAdvancedKeyComboBoxEx::ItemIndex() const
{
    // The lowest checked index wins: with items 4 and 2 checked, this returns 2.
    const std::vector<int> checked = m_items.Checked().SortedItems();
    return checked.empty() ? -1 : checked.front();
}

void TQmAdvancedKeyComboBoxEx::SetItemIndex(int index)
{
    const std::string before = KeyValue();
    if (index < 0)
        m_items.SetChecked({});
    else
        m_items.SetChecked({index}); // raises "Invalid Item Index"
    RefreshText();
    if (KeyValue() != before)
        Changed();
}

std::string TQmAdvancedKeyComboBoxEx::GetCurrKeyID() const
{
    const int index = ItemIndex();
    // Keys are stored escaped, so the delimiter escaping is undone here.
    return index < 0 ? std::string() : UnSpecialChar(m_items.At(index).Key);
}

std::string TQmAdvancedKeyComboBoxEx::SpecialChar(const std::string &text) const
{
    return orva::SpecialChar(text, m_items.Delimiter());
}

std::string TQmAdvancedKeyComboBoxEx::UnSpecialChar(const std::string &text) const
{
    return orva::UnSpecialChar(text, m_items.Delimiter());
}

bool TQmAdvancedKeyComboBoxEx::ApplyChecked(const std::vector<int> &indexes)
{
    std::vector<int> chosen = indexes;
    const int newAdd = m_items.IndexOfKey(kQmNewAddKey);
    // The entry counts only while AllowNewAdd is on and the entry is still in the list.
    const bool wantsNew = m_allowNewAdd && newAdd >= 0
                          && std::find(chosen.begin(), chosen.end(), newAdd) != chosen.end();
    if (wantsNew) {
        chosen.erase(std::remove(chosen.begin(), chosen.end(), newAdd), chosen.end());
        if (OnNewAdd)
            OnNewAdd();
        return true; // the new item is added by the handler; the choice stays as it was
    }
    const std::string before = KeyValue();
    std::string refusal;
    // A refused set shows the message and returns false, which ShowDataForm passes on.
    if (!m_items.SetChecked(chosen, &refusal)) {
        ShowMessage(refusal, "提示", MessageIcon::Information, this);
        return false;
    }
    RefreshText();
    if (KeyValue() != before)
        Changed();
    return true;
}

void TQmAdvancedKeyComboBoxEx::DoClear()
{
    const std::string before = KeyValue();
    m_items.SetChecked({});
    RefreshText();
    if (KeyValue() != before)
        Changed();
}

void TQmAdvancedKeyComboBoxEx::RefreshText()
{
    std::vector<std::string> texts;
    // Texts follow index order, not the order they were checked: with items 3 and 1 checked, the
    // text of 1 comes first, joined by the list's delimiter.
    for (int index : m_items.Checked().SortedItems())
        texts.push_back(m_items.DisplayText(index));
    SetShownText(QString::fromStdString(JoinDelimited(texts, m_items.Delimiter())));
}

void TQmAdvancedKeyComboBoxEx::Changed()
{
    // Subclasses override Changed to watch every key change before OnChange runs.
    if (OnChange)
        OnChange();
}

} // namespace orva
