/*
 * Groups instance operations by form instance so Busy is one map lookup. An instance keeps an
 * entry only while it has an operation listed.
 */
#include "ui/operateblocker/instanceoperatemap.h"

#include "ui/operateblocker/instanceoperate.h"

#include <algorithm>

namespace orva::OperateBlocker {

void TInstanceOperateMap::Add(TInstanceOperate *operate) { m_operates[operate->Instance()].push_back(operate); }

void TInstanceOperateMap::Remove(const TInstanceOperate *operate)
{
    const auto found = m_operates.find(operate->Instance());
    if (found == m_operates.end())
        return;
    auto &list = found->second;
    list.erase(std::remove(list.begin(), list.end(), operate), list.end());
    // Dropping the emptied entry is what makes Busy turn false once the instance's last operation
    // leaves.
    if (list.empty())
        m_operates.erase(found);
}

} // namespace orva::OperateBlocker
