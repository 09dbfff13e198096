/*
 * Keeps the checked item indexes twice: m_items in check order and m_sorted for binary-search
 * lookups. While m_updating is above zero the sorted copy is left stale and lookups scan m_items.
 * The EndUpdate that brings the count back to zero rebuilds the sorted copy once.
 */
#include "controls/checkeddata.h"

#include <algorithm>

namespace orva {

void TCheckedData::BeginUpdate()
{
    ++m_updating;
}

void TCheckedData::EndUpdate()
{
    // The guard keeps an unbalanced EndUpdate from driving the count below zero.
    if (m_updating > 0 && --m_updating == 0)
        Resort();
}

void TCheckedData::Resort()
{
    if (m_updating > 0)
        return;
    m_sorted = m_items;
    std::sort(m_sorted.begin(), m_sorted.end());
}

bool TCheckedData::Contains(int index) const
{
    if (m_updating > 0)
        return std::find(m_items.begin(), m_items.end(), index) != m_items.end();
    return std::binary_search(m_sorted.begin(), m_sorted.end(), index);
}

bool TCheckedData::Add(int index)
{
    if (Contains(index))
        return false;
    m_items.push_back(index);
    if (m_updating == 0)
        m_sorted.insert(std::lower_bound(m_sorted.begin(), m_sorted.end(), index), index);
    return true;
}

bool TCheckedData::Remove(int index)
{
    const auto it = std::find(m_items.begin(), m_items.end(), index);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    if (m_updating == 0) {
        const auto s = std::lower_bound(m_sorted.begin(), m_sorted.end(), index);
        if (s != m_sorted.end() && *s == index)
            m_sorted.erase(s);
    }
    return true;
}

void TCheckedData::Clear()
{
    m_items.clear();
    m_sorted.clear();
}

void TCheckedData::Assign(const std::vector<int> &indexes)
{
    BeginUpdate();
    Clear();
    // Duplicates in the input are kept once, at their first position.
    for (int index : indexes)
        if (std::find(m_items.begin(), m_items.end(), index) == m_items.end())
            m_items.push_back(index);
    EndUpdate();
}

void TCheckedData::ItemDeleted(int index)
{
    std::vector<int> kept;
    kept.reserve(m_items.size());
    for (int i : m_items) {
        if (i == index)
            continue;
        // Example: items {5, 2, 7} with index 5 deleted: 5 is dropped, 7 becomes 6 and 2 stays,
        // giving {2, 6}.
        kept.push_back(i > index ? i - 1 : i);
    }
    m_items = std::move(kept);
    Resort();
}

void TCheckedData::ItemInserted(int index)
{
    for (int &i : m_items)
        if (i >= index)
            ++i;
    Resort();
}

std::vector<int> TCheckedData::SortedItems() const
{
    std::vector<int> sorted = m_items;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace orva
