#pragma once

#include <vector>

namespace orva {

// The checked set of the drop-down form: item indexes in the order they were checked, with a
// sorted copy for lookups. Between BeginUpdate and EndUpdate the sorted copy is rebuilt once.
class TCheckedData
{
public:
    void BeginUpdate();
    void EndUpdate();

    bool Add(int index);    // false when already checked
    bool Remove(int index); // false when not checked
    bool Contains(int index) const;
    void Clear();
    void Assign(const std::vector<int> &indexes);
    // An item was removed from the list: drop it and move the later indexes down.
    void ItemDeleted(int index);
    // An item was inserted before `index`: move that index and the later ones up.
    void ItemInserted(int index);

    int Count() const { return static_cast<int>(m_items.size()); }
    const std::vector<int> &Items() const { return m_items; }  // in check order
    std::vector<int> SortedItems() const;                      // ascending

private:
    void Resort();

    std::vector<int> m_items;
    std::vector<int> m_sorted;
    int m_updating = 0;
};

} // namespace orva
