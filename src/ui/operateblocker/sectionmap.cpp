/*
 * Maps section keys to the operation occupying each section. Find returns null for a free section.
 */
#include "ui/operateblocker/sectionmap.h"

namespace orva::OperateBlocker {

TOperate *TSectionMap::Find(const std::string &sectionKey) const
{
    const auto found = m_operates.find(sectionKey);
    return found == m_operates.end() ? nullptr : found->second;
}

void TSectionMap::Add(const std::string &sectionKey, TOperate *operate) { m_operates[sectionKey] = operate; }

void TSectionMap::Remove(const std::string &sectionKey, const TOperate *operate)
{
    const auto found = m_operates.find(sectionKey);
    // Removal checks the owner, so removing an operation that does not hold the section leaves the
    // other operation's entry intact.
    if (found != m_operates.end() && found->second == operate)
        m_operates.erase(found);
}

} // namespace orva::OperateBlocker
