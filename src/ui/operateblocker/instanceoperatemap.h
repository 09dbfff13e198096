#pragma once

#include <map>
#include <vector>

namespace orva::OperateBlocker {

class TInstanceOperate;

// The running instance operations of a list by their form instance.
class TInstanceOperateMap
{
public:
    void Add(TInstanceOperate *operate);
    void Remove(const TInstanceOperate *operate);
    bool Busy(const void *instance) const { return m_operates.count(instance) != 0; }

private:
    std::map<const void *, std::vector<TInstanceOperate *>> m_operates;
};

} // namespace orva::OperateBlocker
